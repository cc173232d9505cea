// crossctl upgrade against `crossctl simulate`, both as separate processes.
#include "support/SimulatorProcess.h"
#include "support/TempDataFolder.h"

#include "support/TestPackages.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using crosstest::runCrossctl;
using upgradetest::Filler;
using upgradetest::Firmware;

namespace {

// Runs crossctl and the simulator as separate processes sharing one temporary data folder; the
// simulator writes each frame it sees as a JSON line to sim.log.
class UpgradeCommandsTest : public ::testing::Test {
  protected:
    // Starts the simulator with version 161008.5 and its log in the data folder; options in extra,
    // such as --refuse, are appended. An empty device path means it did not start, and the test
    // stops.
    void startSign(const QStringList& extra = {}) {
        device =
            sim.start(data.path(),
                      QStringList{"--log", data.path("sim.log"), "--version", "161008.5"} + extra);
        ASSERT_FALSE(device.isEmpty());
    }
    void writePackage() {
        // Block counts follow from 1020-byte blocks: 2041 bytes make 3 blocks, 1020 and 8 bytes
        // one each; the folder "new" has no animation number.
        ASSERT_TRUE(upgradetest::WriteZip(
            data.path("Cross 9.cross"),
            {{"bin\\LD0_161008.bin", Firmware(2041, QByteArray::fromHex("161008"), 5)},
             {"bin\\GB1_160101.bin", Firmware(1020, QByteArray::fromHex("160101"), 0)},
             {"bin\\BC0_150101.bin", Firmware(8, QByteArray::fromHex("150101"), 0)},
             {"AnimData\\12\\LD0\\12.txtbin", Filler(1006)},
             {"AnimData\\12\\LD0\\Config.ini", "[setting]\nMirrorID=130\n"},
             {"AnimData\\3\\GB1\\3.txtbin", Filler(10)},
             {"AnimData\\new\\GB1\\new.txtbin", Filler(10)}}));
    }
    crosstest::RunResult run(const QStringList& args) {
        // Every run uses the test's data folder, so packages unpack under its UpGrade.
        return runCrossctl(QStringList{"--data-dir", data.path()} + args);
    }
    // "E2 1020+1020" for each block frame the sign saw.
    QStringList blocks() const {
        QStringList out;
        // Lines that do not parse as JSON, such as the empty last line, give objects without
        // "size" and are skipped.
        for (const QByteArray& l : data.read("sim.log").split('\n')) {
            const QJsonObject f = QJsonDocument::fromJson(l).object();
            const QJsonObject fields = f["fields"].toObject();
            if (fields.contains("size"))
                out << QStringLiteral("%1 %2 %3+%4")
                           .arg(f["command"].toString(), f["serial"].toString())
                           .arg(fields["offset"].toInteger())
                           .arg(fields["size"].toInt());
        }
        return out;
    }

    crosstest::TempDataFolder data;
    crosstest::SimulatorProcess sim;
    QString device;
};

TEST_F(UpgradeCommandsTest, InspectShowsFirmwareAnimationsAndWillUpdate) {
    writePackage();
    // The serial adds a line saying whether the package has firmware for that display; this one
    // holds only LD0, GB1 and BC0 firmware.
    const auto r =
        run({"upgrade", "inspect", data.path("Cross 9.cross"), "--serial", "GB310-0001"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    // 7 entries: 2041 + 1020 + 8 + 1006 + 10 + 10 bytes plus 23 for Config.ini make 4118.
    // Animation 3 has no Config.ini and shows StaticFrame 3, MirrorID 126; animation 12 takes
    // MirrorID 130 from its Config.ini and keeps StaticFrame 3.
    EXPECT_EQ(r.out, "package Cross 9 in " + data.path("UpGrade/Cross 9") +
                         ": 7 files, 4118 bytes\n"
                         "firmware BC0_150101.bin: 8 bytes, 1 block, version 150101.0, label 1.1\n"
                         "firmware GB1_160101.bin: 1020 bytes, 1 block, version 160101.0, label "
                         "6.0.00 160101\n"
                         "firmware LD0_161008.bin: 2041 bytes, 3 blocks, version 161008.5, label "
                         "6.0.10 161008\n"
                         "GB310-0001: no firmware\n"
                         "animation 3 GB1: 10 bytes, 1 block, StaticFrame 3, MirrorID 126\n"
                         "skipped AnimData/new/GB1: not an animation number\n"
                         "animation 12 LD0: 1006 bytes, 1 block, StaticFrame 3, MirrorID 130\n"
                         "WillUpdate false\n");
}

TEST_F(UpgradeCommandsTest, RunUpgradesTwoModelsAndPrintsEachStep) {
    startSign();
    writePackage();
    const auto r = run({"upgrade", "run", data.path("Cross 9.cross"), "--port", device, "--serial",
                        "LD010-0006", "--serial", "GB110-0002", "--no-pauses"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Both displays report 161008.5; the package's GB1 firmware, 160101, is older, so only LD0 is
    // sent, its equal version sent again.
    EXPECT_EQ(r.out, "LD010-0006 version 161008.5: 6.0.10 161008\n"
                     "GB110-0002 version 161008.5: 6.0.10 161008\n"
                     "LD010-0006 package version: 6.0.10 161008 from LD0_161008.bin\n"
                     "GB110-0002 package version: 6.0.00 160101 from GB1_160101.bin\n"
                     "THE UPGRADE IS COMPLETE!\n");
    // Not a terminal: the progress is one plain line per step.
    EXPECT_EQ(r.err, "step 1 of 2: versions\nstep 2 of 2: upgrade Cross 9\n");
    // The GB1 display has the newer version: only LD0 is sent.
    EXPECT_EQ(blocks(), (QStringList{"E2 LD010-0006 0+1020", "E2 LD010-0006 1020+1020",
                                     "E2 LD010-0006 2040+1", "E7 LD010-0006 0+1006"}));

    // versions reads a display without any package; the version BC0 reports shows as label 1.2.
    const auto versions = run({"upgrade", "versions", "--port", device, "--serial", "BC010-0001"});
    EXPECT_EQ(versions.exitCode, 0) << versions.err.toStdString();
    EXPECT_EQ(versions.out, "BC010-0001 version 161008.5: 1.2\n");
}

TEST_F(UpgradeCommandsTest, ARefusedBlockFailsTheRun) {
    // --refuse E2:3 makes the simulator refuse the first three E2 frames.
    startSign({"--refuse", "E2:3"});
    writePackage();
    const auto r = run({"upgrade", "run", data.path("Cross 9.cross"), "--port", device, "--serial",
                        "LD010-0006", "--no-pauses"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.out.endsWith("\nUPGRADE FAILED. PLEASE TRY AGAIN!\n")) << r.out.toStdString();
    // The three refused tries of the first block are the only block frames: the run stops there.
    EXPECT_EQ(blocks().size(), 3);
}

// A linked "UpGrade" would carry the package out of the data folder.
TEST_F(UpgradeCommandsTest, ALinkedUpgradeFolderIsRefusedAndNothingWrittenThrough) {
    writePackage();
    QTemporaryDir outside;
    ASSERT_TRUE(QFile::link(outside.path(), data.path("UpGrade")));
    // inspect unpacks the package by itself, so the link is met without a sign.
    const auto r = run({"upgrade", "inspect", data.path("Cross 9.cross")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("UpGrade is a link")) << r.err.toStdString();
    EXPECT_TRUE(QDir(outside.path()).isEmpty());
}

TEST_F(UpgradeCommandsTest, InspectRefusesAFirmwareTooShortForItsHeader) {
    ASSERT_TRUE(upgradetest::WriteZip(data.path("short.cross"), {{"bin\\LD0_A.bin", "x"}}));
    const auto r = run({"upgrade", "inspect", data.path("short.cross")});
    // Exit code 1, with the reason on standard output in the firmware's line.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.out.contains("firmware LD0_A.bin: refused: the firmware file bin/LD0_A.bin has "
                               "1 byte, too few to carry its 8-byte header"))
        << r.out.toStdString();
}

TEST_F(UpgradeCommandsTest, ACraftedPackageIsRefused) {
    ASSERT_TRUE(upgradetest::WriteZip(data.path("evil.cross"), {{"../escaped.bin", "x"}}));
    const auto r = run({"upgrade", "inspect", data.path("evil.cross")});
    EXPECT_EQ(r.exitCode, 1);
    // The error names the entry and why it is refused, on standard error.
    EXPECT_TRUE(r.err.contains("damaged package: the entry \"../escaped.bin\" leads out of its "
                               "folder"))
        << r.err.toStdString();
    // Nothing is written where the entry pointed inside the data folder.
    EXPECT_FALSE(QFile::exists(data.path("UpGrade/escaped.bin")));
}

} // namespace
