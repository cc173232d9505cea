// crossctl against `crossctl simulate`, both as separate processes.
#include "support/TempDataFolder.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <gtest/gtest.h>

using crosstest::runCrossctl;

namespace {

class LinkCommandsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        sim.start(QStringLiteral(CROSSCTL_PATH), {"--data-dir", data.path(), "simulate", "--log",
                                                  data.path("sim.log"), "--version", "170101.2"});
        ASSERT_TRUE(sim.waitForStarted(5000));
        for (int i = 0; i < 50 && !sim.canReadLine(); ++i)
            sim.waitForReadyRead(100);
        device = QString::fromLocal8Bit(sim.readLine()).trimmed();
        ASSERT_TRUE(device.startsWith("/dev/")) << device.toStdString();
    }
    void TearDown() override {
        sim.terminate();
        EXPECT_TRUE(sim.waitForFinished(5000));
        EXPECT_EQ(sim.exitCode(), 0);
    }

    crosstest::RunResult run(QStringList args) {
        return runCrossctl(QStringList{"--data-dir", data.path()} + args);
    }

    QList<QJsonObject> log() const {
        QList<QJsonObject> lines;
        for (const QByteArray& l : data.read("sim.log").split('\n'))
            if (!l.isEmpty())
                lines << QJsonDocument::fromJson(l).object();
        return lines;
    }

    crosstest::TempDataFolder data;
    QProcess sim;
    QString device;
};

// --trace shows every byte both ways with its time; the output stays the same.
TEST_F(LinkCommandsTest, TraceShowsEveryByteBothWays) {
    const auto r = run({"--trace", "brightness", "--port", device, "--serial", "LD010-0006"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "LD010-0006 brightness: SendingOk\n");
    const QStringList lines = r.err.split('\n', Qt::SkipEmptyParts);
    QStringList events;
    for (const QString& line : lines) {
        const QRegularExpression re(
            QStringLiteral("^crossdesk\\.link\\.bytes: \\d\\d:\\d\\d:\\d\\d\\.\\d{3} (.*)$"));
        const auto m = re.match(line);
        ASSERT_TRUE(m.hasMatch()) << line.toStdString();
        events << m.captured(1);
    }
    EXPECT_EQ(events, (QStringList{"open " + device, "purge", "purge", "tx 55 FF 55",
                                   "tx FF 00 4C 44 30 31 30 2D 30 30 30 36 DC 30 FF 27", "tx FF 28",
                                   "rx AA", "close"}));
    // Off by default.
    EXPECT_TRUE(run({"brightness", "--port", device, "--serial", "LD010-0006"}).err.isEmpty());
}

TEST_F(LinkCommandsTest, BrightnessFromTheSettingsIsAcknowledged) {
    const auto r = run({"brightness", "--port", device, "--serial", "LD010-0006"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "LD010-0006 brightness: SendingOk\n");
    ASSERT_EQ(log().size(), 1);
    EXPECT_EQ(log().first()["wire"].toString(),
              "55 FF 55 FF 00 4C 44 30 31 30 2D 30 30 30 36 DC 30 FF 27 FF 28");

    data.write("tiaoping.ini", "[bright]\nSbrightauto=2\nSbright=3\n");
    const auto duty =
        run({"brightness", "--duty", "--verbose", "--port", device, "--serial", "LD010-0006"});
    EXPECT_EQ(duty.exitCode, 0) << duty.err.toStdString();
    EXPECT_EQ(duty.out, "  status SendingOk green\n  progress 100\n  status SendingOk green\n"
                        "LD010-0006 brightness: SendingOk\n");
    EXPECT_EQ(log().last()["frame"].toString(), "FF 00 4C 44 30 31 30 2D 30 30 30 36 DE 33");
}

TEST_F(LinkCommandsTest, EveryKnownDisplayIsAddressedWhenNoSerialIsGiven) {
    data.write("Regedit/LD010-0006.ini", "[system]\nusing=1\n");
    data.write("Regedit/LD010-0007.ini", "[system]\nusing=0\n");
    const auto r = run({"clock", "--port", device, "--at", "2021-01-03T09:05:07"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "LD010-0006 clock: SendingOk\nLD010-0007 clock: SendingOk\n");
    ASSERT_EQ(log().size(), 2);
    EXPECT_EQ(log()[1]["serial"].toString(), "LD010-0007");
    EXPECT_EQ(log()[1]["frame"].toString().right(38), "07 30 32 31 30 31 30 33 37 30 39 30 35");
}

TEST_F(LinkCommandsTest, VersionAndHardwareSettings) {
    auto r = run({"version", "--port", device, "--serial", "LD010-0006"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "LD010-0006 version: 170101.2\n");
    r = run({"calibrate", "-3", "--port", device, "--serial", "LD010-0006"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    r = run({"style", "1", "--port", device, "--serial", "LD010-0006"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    r = run({"hours", "--duty", "--timeness", "00A", "--port", device, "--serial", "LD010-0006"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    const auto l = log();
    ASSERT_EQ(l.size(), 4);
    EXPECT_EQ(l[1]["fields"].toObject()["calibration"].toInt(), -3);
    EXPECT_EQ(l[2]["verdict"].toString(), "answered 02");
    EXPECT_EQ(l[3]["command"].toString(), "DD");
    EXPECT_EQ(run({"calibrate", "11", "--port", device, "--serial", "LD010-0006"}).exitCode, 2);
}

TEST_F(LinkCommandsTest, StoredOpeningHoursGoOutAsTheWindowWouldValidateThem) {
    // Monday non-stop, the rest the window's defaults; switch-off 23:30 to 06:00.
    data.write("tiaoping.ini", "[time]\nnon-stop1=1\nNormalCheck=1\nNormalCloseth=23\n"
                               "NormalClosetm=30\nNormalStartth=6\nNormalStarttm=0\n");
    const auto r = run({"hours", "--port", device, "--serial", "LD010-0006"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    const auto l = log();
    ASSERT_EQ(l.size(), 3);
    EXPECT_EQ(l[0]["command"].toString(), "DB");
    EXPECT_EQ(l[1]["command"].toString(), "A5");
    EXPECT_EQ(l[2]["command"].toString(), "A6");
    EXPECT_TRUE(l[1]["frame"].toString().endsWith("A5 32 33 33 30 C8"))
        << l[1]["frame"].toString().toStdString();
    EXPECT_TRUE(l[2]["frame"].toString().endsWith("A6 30 36 30 30 C6"))
        << l[2]["frame"].toString().toStdString();
}

TEST_F(LinkCommandsTest, AMissingDeviceIsNamedAndFails) {
    const auto r =
        run({"outline", "1", "--port", "/dev/no-such-sign-port", "--serial", "LD010-0006"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("/dev/no-such-sign-port")) << r.err.toStdString();
    EXPECT_TRUE(log().isEmpty());
}

} // namespace

namespace {

TEST(LinkCommandsKilledSign, AKilledSimulatorFailsTheExchangeWithoutHanging) {
    crosstest::TempDataFolder data;
    QProcess sim;
    sim.start(QStringLiteral(CROSSCTL_PATH),
              {"--data-dir", data.path(), "simulate", "--silent", "1"});
    ASSERT_TRUE(sim.waitForStarted(5000));
    for (int i = 0; i < 50 && !sim.canReadLine(); ++i)
        sim.waitForReadyRead(100);
    const QString device = QString::fromLocal8Bit(sim.readLine()).trimmed();
    ASSERT_TRUE(device.startsWith("/dev/"));

    QProcess client;
    QElapsedTimer clock;
    clock.start();
    client.start(QStringLiteral(CROSSCTL_PATH), {"--data-dir", data.path(), "outline", "0",
                                                 "--port", device, "--serial", "LD010-0006"});
    ASSERT_TRUE(client.waitForStarted(5000));
    QThread::msleep(600);
    sim.kill();
    sim.waitForFinished(5000);
    ASSERT_TRUE(client.waitForFinished(10000));
    EXPECT_EQ(client.exitCode(), 1);
    EXPECT_LT(clock.elapsed(), 4000);
    EXPECT_TRUE(QString::fromUtf8(client.readAllStandardOutput())
                    .contains("LD010-0006 outline: AnswerError"));
}

} // namespace
