/*
 * Creates a temporary directory per test and hands its path to DataFolder::init as the
 * process-wide data folder. Helpers read and write files by paths relative to it. runCrossctl
 * starts the crossctl binary, feeds it optional input and collects the exit code and both output
 * streams.
 */
#include "support/TempDataFolder.h"

#include "settings/DataFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace crosstest {

TempDataFolder::TempDataFolder() {
    cross::DataFolder::init(m_dir.path());
}

QString TempDataFolder::path(const QString& relative) const {
    // An empty relative path means the folder itself.
    return relative.isEmpty() ? m_dir.path() : QDir(m_dir.path()).filePath(relative);
}

void TempDataFolder::write(const QString& relative, const QByteArray& bytes) const {
    const QString p = path(relative);
    // Missing parent folders are created first, so nested paths such as Regedit/name.ini can be
    // written.
    QDir().mkpath(QFileInfo(p).absolutePath());
    QFile f(p);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
}

QByteArray TempDataFolder::read(const QString& relative) const {
    QFile f(path(relative));
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

RunResult runCrossctl(const QStringList& args, const QByteArray& input) {
    return runCrossctl(args, input, {});
}

RunResult runCrossctl(const QStringList& args, const QByteArray& input,
                      const std::function<void()>& inChild) {
    QProcess p;
    // The modifier runs in the child before crossctl is executed, so limits or signal settings it
    // makes apply only to crossctl.
    if (inChild)
        p.setChildProcessModifier(inChild);
    p.start(QStringLiteral(CROSSCTL_PATH), args);
    p.waitForStarted();
    if (!input.isEmpty())
        p.write(input);
    // Standard input is closed even without input, so a crossctl that reads it sees end of file.
    p.closeWriteChannel();
    p.waitForFinished(60000);
    RunResult r;
    // A run that did not end normally reports -1 instead of its exit code.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

} // namespace crosstest
