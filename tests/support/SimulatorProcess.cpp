/*
 * Runs crossctl simulate as a child process, takes the device path from its first output line, and
 * ends it in stop, which the destructor also calls.
 */
#include "support/SimulatorProcess.h"

namespace crosstest {

SimulatorProcess::~SimulatorProcess() {
    stop();
}

QString SimulatorProcess::start(const QString& dataDir, const QStringList& options) {
    m_process.start(QStringLiteral(CROSSCTL_PATH),
                    QStringList{"--data-dir", dataDir, "simulate"} + options);
    if (!m_process.waitForStarted(5000))
        return {};
    // Polls up to 50 times for 100 ms each, about five seconds, until a whole first line is
    // readable.
    for (int i = 0; i < 50 && !m_process.canReadLine(); ++i)
        m_process.waitForReadyRead(100);
    const QString device = QString::fromLocal8Bit(m_process.readLine()).trimmed();
    // Only a line beginning with /dev/ counts as a device; any other line, or no output at all,
    // yields an empty string.
    return device.startsWith(QLatin1String("/dev/")) ? device : QString();
}

int SimulatorProcess::stop() {
    // When the process has already stopped, its earlier exit is reported, and -1 after a crash.
    if (m_process.state() == QProcess::NotRunning)
        return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
    m_process.terminate();
    if (!m_process.waitForFinished(5000))
        return -1;
    return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
}

} // namespace crosstest
