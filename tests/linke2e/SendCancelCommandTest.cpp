// An interrupt stops a command-line send at its next record: each display's
// line, where it stopped, the exit code, the history's per-display results,
// and the resend to the display that missed it.
#include "support/SimulatorProcess.h"
#include "support/TempDataFolder.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <csignal>
#include <gtest/gtest.h>

namespace {

// The serials of the frames a simulator understood.
QStringList framesSentTo(const crosstest::TempDataFolder& data, const QString& log) {
    QStringList serials;
    for (const QByteArray& line : data.read(log).split('\n'))
        if (!line.isEmpty())
            serials << QJsonDocument::fromJson(line).object()["serial"].toString();
    return serials;
}

TEST(SendCancelCommand, AnInterruptStopsTheSendAndTheMissedDisplayGetsItLater) {
    crosstest::TempDataFolder data;
    data.write("tiaoping.ini", "[Language]\nLanguage=ENGLISH\n");
    data.write("Regedit/LD010-0006.ini", "[system]\nusing=1\n");
    data.write("Regedit/LD010-0007.ini", "[system]\nusing=1\n");
    crosstest::SimulatorProcess sim;
    const QString device = sim.start(data.path(), {"--absent", "LD010-0007"});
    ASSERT_TRUE(device.startsWith("/dev/")) << device.toStdString();

    QProcess send;
    send.start(QStringLiteral(CROSSCTL_PATH), {"--data-dir", data.path(), "clock", "--port", device,
                                               "--serial", "LD010-0006", "--serial", "LD010-0007"});
    ASSERT_TRUE(send.waitForStarted(5000));
    // Once the silent display is being waited for, Ctrl+C.
    QByteArray progress;
    QElapsedTimer clock;
    clock.start();
    while (!progress.contains("LD010-0007") && clock.elapsed() < 10000) {
        send.waitForReadyRead(50);
        progress += send.readAllStandardError();
    }
    ASSERT_TRUE(progress.contains("LD010-0007")) << progress.toStdString();
    ::kill(pid_t(send.processId()), SIGINT);
    ASSERT_TRUE(send.waitForFinished(10000));
    EXPECT_LT(clock.elapsed(), 4000); // not the reply limit of 5 s
    sim.stop();
    EXPECT_EQ(send.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(send.exitCode(), 130);
    const QString out = QString::fromUtf8(send.readAllStandardOutput());
    EXPECT_TRUE(out.endsWith("LD010-0006: everything received.\n"
                             "LD010-0007: did not receive clock. Cancelled.\n"
                             "Cancelled by you during: LD010-0007 clock. Nothing more was sent.\n"))
        << out.toStdString();

    // The history keeps what each display received.
    const auto shown = crosstest::runCrossctl({"--data-dir", data.path(), "history", "show", "1"});
    EXPECT_EQ(shown.exitCode, 0) << shown.err.toStdString();
    EXPECT_TRUE(shown.out.contains("  LD010-0006: received everything\n"))
        << shown.out.toStdString();
    EXPECT_TRUE(shown.out.contains("  LD010-0007: missed clock (")) << shown.out.toStdString();

    // Sent again to the display that missed it, and to it alone.
    crosstest::SimulatorProcess again;
    const QString second = again.start(data.path(), {"--log", data.path("again.log")});
    ASSERT_TRUE(second.startsWith("/dev/"));
    const auto resent = crosstest::runCrossctl(
        {"--data-dir", data.path(), "history", "resend", "1", "--failed", "--port", second});
    again.stop();
    EXPECT_EQ(resent.exitCode, 0) << resent.err.toStdString() << resent.out.toStdString();
    EXPECT_EQ(framesSentTo(data, "again.log"), QStringList{"LD010-0007"});
    const auto nothing = crosstest::runCrossctl(
        {"--data-dir", data.path(), "history", "resend", "2", "--failed", "--port", second});
    EXPECT_EQ(nothing.exitCode, 0);
    EXPECT_EQ(nothing.out, "every display of entry 2 received everything\n");
}

} // namespace
