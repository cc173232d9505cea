// The upgrade from end to end: the real serial port class on a
// pseudo-terminal, the simulated sign on its own thread. Pauses of 200 ms and
// more pass at once; the replies take real time.
#include "link/CommandCatalogue.h"
#include "link/PauseSkippingWaiter.h"
#include "link/Port.h"
#include "link/SignLink.h"
#include "link/SignSimulator.h"
#include "link/Waiter.h"
#include "settings/Localization.h"
#include "support/TempDataFolder.h"
#include "upgrade/UpgradeSession.h"

#include "support/TestPackages.h"

#include <QFile>
#include <QJsonObject>
#include <QThread>
#include <gtest/gtest.h>

using namespace cross;
using upgradetest::Filler;
using upgradetest::Firmware;
using upgradetest::ZipItem;

namespace {

// Records every wait asked of it.
class RecordingWaiter final : public Waiter {
  public:
    // Wraps another waiter; now() passes straight through.
    explicit RecordingWaiter(Waiter& inner) : m_inner(inner) {}
    qint64 now() const override { return m_inner.now(); }
    // Every wait goes on to the inner waiter, which decides whether time really passes; waits of
    // 1000 ms or more are recorded first.
    void wait(int ms) override {
        if (ms >= 1000)
            long_ << ms;
        m_inner.wait(ms);
    }
    // Public so tests compare it directly, e.g. {5000, 7000, 5000, 7000} when two displays are
    // upgraded.
    QList<int> long_; // the pauses of a second or more

  private:
    Waiter& m_inner;
};

// Collects everything the session reports, in order, so tests can compare whole sequences; ends
// counts endApplication calls.
struct Recorder : UpgradeObserver {
    QList<int> progressed;
    QStringList messages;
    QStringList log;
    int ends = 0;
    void progress(int p) override { progressed << p; }
    void message(const QString& t) override { messages << t; }
    void logLine(const QString& l) override { log << l; }
    void endApplication() override { ++ends; }
};

// Three bytes passed to Firmware as its date; they are the digits that open the simulator's
// default version "161008.5".
const QByteArray kDate161008 = QByteArray::fromHex("161008");

class TransferTest : public ::testing::Test {
  protected:
    // Starts a new simulator with the given version and builds a SignLink in manual mode on the
    // simulator's device path, then a session on that link; a simulator that fails to start stops
    // the test with its error.
    void startSign(const QString& version = QStringLiteral("161008.5")) {
        SimulatorOptions o;
        o.version = version;
        sim = std::make_unique<SignSimulator>(o);
        QString error;
        ASSERT_TRUE(sim->start(&error)) << error.toStdString();
        PortSelection sel;
        sel.manualMode = true;
        sel.manualDevice = sim->devicePath();
        link = std::make_unique<SignLink>(port, waiter, sel);
        session = std::make_unique<UpgradeSession>(*link, &recorder);
    }

    // LD0 firmware of 2040 bytes with animation 7; GB3 firmware of 2041
    // bytes; GB1 animations 10 and 9; a GB3 animation that no sign gets.
    QList<ZipItem> twoModels(const QByteArray& date = kDate161008) const {
        // Block sizes follow from these: 2040 bytes make two 1020-byte blocks, 2041 a third block
        // of one byte, and the 1007-byte animation two blocks of 1006 and 1.
        return {{"bin\\LD0_main.bin", Firmware(2040, date, 5)},
                {"bin\\GB3_main.bin", Firmware(2041, date, 5)},
                {"AnimData\\7\\LD0\\7.txtbin", Filler(1006, 1)},
                {"AnimData\\7\\LD0\\Config.ini", "[setting]\nStaticFrame=5\nMirrorID=200\n"},
                {"AnimData\\10\\GB1\\10.txtbin", Filler(1006, 2)},
                {"AnimData\\9\\GB1\\9.txtbin", Filler(1007, 3)},
                {"AnimData\\9\\GB3\\9.txtbin", Filler(50, 4)}};
    }

    void open(const QList<ZipItem>& items, const QStringList& serials) {
        // Every call writes the same file name, so a second open replaces the first package under
        // the same package name.
        ASSERT_TRUE(upgradetest::WriteZip(data.path("Cross 6.1.cross"), items));
        // Serials first, then the versions read from the sign, then the package that labels each
        // row with its upgrade version.
        session->Reset(serials);
        session->ReadVersions();
        ASSERT_TRUE(session->OpenPackage(data.path("Cross 6.1.cross")))
            << recorder.messages.join('\n').toStdString();
        // Drops the version queries from the simulator's record, so wire() shows only what
        // Transfer sends.
        sim->clearFrames();
    }

    // "E2 GB110-0001 2040+1": command, serial, and offset+size of blocks.
    QStringList wire() const {
        QStringList out;
        // Each frame is a JSON object from the simulator: block frames carry offset and size,
        // animation frames an animation number, and a verdict starting with "refused" marks a
        // refused frame.
        for (const QJsonObject& f : sim->frames()) {
            QString line = f["command"].toString() + ' ' + f["serial"].toString();
            const QJsonObject fields = f["fields"].toObject();
            if (fields.contains("size"))
                line += QStringLiteral(" %1+%2")
                            .arg(fields["offset"].toInteger())
                            .arg(fields["size"].toInt());
            if (fields.contains("animation"))
                line += QStringLiteral(" #%1").arg(fields["animation"].toInt());
            if (f["verdict"].toString().startsWith("refused"))
                line += " refused";
            out << line;
        }
        return out;
    }

    crosstest::TempDataFolder data;
    Port port;
    SleepWaiter sleep;
    // Pauses of 200 ms and more pass at once; waiter wraps this one, so long pauses are recorded
    // yet cost no time. Members are built in declaration order, each waiter after the one it
    // refers to.
    PauseSkippingWaiter skipping{sleep, 200};
    RecordingWaiter waiter{skipping};
    Recorder recorder;
    std::unique_ptr<SignSimulator> sim;
    std::unique_ptr<SignLink> link;
    // Declared last, so destroyed first: before link and recorder it was built with, and link
    // before sim.
    std::unique_ptr<UpgradeSession> session;
};

TEST_F(TransferTest, TwoModelsFromOnePackage) {
    startSign();
    // Both displays report 161008.5, the same date as both firmwares.
    open(twoModels(), {"LD010-0006", "GB310-0001"});
    const auto& rows = session->rows();
    EXPECT_EQ(rows[0].version, "6.0.10 161008");
    EXPECT_EQ(rows[1].upgrade, "6.0.10 161008"); // equal versions are sent again
    EXPECT_TRUE(rows[1].firmwareFile.endsWith("GB3_main.bin"));

    EXPECT_EQ(session->Transfer(), TransferOutcome::Complete);
    // Per display: E1 start, E2 firmware blocks, E3 end, then E7 animation blocks, display after
    // display in serial order.
    EXPECT_EQ(wire(), (QStringList{
                          "E1 LD010-0006",
                          "E2 LD010-0006 0+1020",
                          "E2 LD010-0006 1020+1020",
                          "E3 LD010-0006",
                          "E7 LD010-0006 0+1006 #7",
                          // GB3 is addressed as GB1, with GB1's animations
                          "E1 GB110-0001",
                          "E2 GB110-0001 0+1020",
                          "E2 GB110-0001 1020+1020",
                          "E2 GB110-0001 2040+1",
                          "E3 GB110-0001",
                          "E7 GB110-0001 0+1006 #9",
                          "E7 GB110-0001 1006+1 #9",
                          "E7 GB110-0001 0+1006 #10",
                      }));
    const auto frames = sim->frames();
    // frames[4] is LD0's only animation block; its static frame and mirror id come from that
    // animation's Config.ini.
    const QJsonObject ld = frames[4]["fields"].toObject();
    EXPECT_EQ(ld["totalSize"].toInt(), 1006);
    EXPECT_EQ(ld["payloadLength"].toInt(), 1024);
    EXPECT_EQ(ld["staticFrame"].toInt(), 5);
    EXPECT_EQ(ld["mirrorId"].toInt(), 200);
    // frames[11] is the second block of GB1's animation #9; totalSize is the whole animation, 1006
    // + 1 = 1007.
    const QJsonObject gb = frames[11]["fields"].toObject();
    EXPECT_EQ(gb["totalSize"].toInt(), 1007);
    EXPECT_EQ(gb["staticFrame"].toInt(), 3); // no Config.ini: the defaults
    EXPECT_EQ(gb["mirrorId"].toInt(), 126);
    // Every frame the simulator received passed its CRC check.
    for (const QJsonObject& f : frames)
        EXPECT_TRUE(f["fields"].toObject()["crcOk"].toBool());

    // p = 25; three animation folders share each display's second quarter
    // (GB1's #9 has two blocks).
    EXPECT_EQ(recorder.progressed,
              (QList<int>{12, 25, 25, 33, 100, 58, 66, 75, 75, 79, 83, 91, 100, 100}));
    // Two long pauses per display, 5000 ms and 7000 ms, recorded though the skipping waiter let
    // them pass at once.
    EXPECT_EQ(waiter.long_, (QList<int>{5000, 7000, 5000, 7000}));
    EXPECT_EQ(recorder.messages, QStringList{upgrademsg::kComplete});
    // Two E2 frames for LD0 plus three for GB1 make 5.
    EXPECT_EQ(recorder.log.size(), 5); // one line per 0xE2 frame
    EXPECT_TRUE(recorder.log[4].startsWith(QStringLiteral("发送===>>2  7E 01 47 42 31")));
    // No Change.ini in this package, so no hand-over.
    EXPECT_FALSE(session->handOver().UpGradeRestar);
}

TEST_F(TransferTest, NewerDisplaysAndUnlabelledVersionsAreNotSent) {
    startSign(QStringLiteral("161009.0")); // one above the table
    QList<ZipItem> items = twoModels();
    items.append(ZipItem{"bin/BC0.bin", Firmware(100, QByteArray::fromHex("150101"), 0)});
    // The BC0 firmware dated 150101 gives an upgrade label of 1.1, below the display's 1.2.
    open(items, {"LD010-0006", "BC010-0001"});
    // A version above the table has no label, so the LD0 row's version is empty.
    EXPECT_EQ(session->rows()[0].version, "");
    EXPECT_EQ(session->rows()[1].version, "1.2");
    EXPECT_EQ(session->rows()[1].upgrade, "1.1"); // older: not sent
    // Neither display is sent anything: one has an unlabelled version, the other would get an
    // older one.
    EXPECT_EQ(session->Transfer(), TransferOutcome::Latest);
    EXPECT_TRUE(sim->frames().isEmpty());
    EXPECT_EQ(recorder.messages, QStringList{upgrademsg::kLatest});
    // With p = 25, row 0 reports 2 x 25 = 50 and row 1 reports 3 x 25 = 75.
    EXPECT_EQ(recorder.progressed, (QList<int>{50, 75})); // (r + 2) x p
}

TEST_F(TransferTest, AFirmwareBlockRefusedThreeTimesStopsAfterTheEndCommand) {
    startSign();
    open(twoModels(), {"LD010-0006", "GB310-0001"});
    // The first three tries of the first firmware block are refused, which ends the retries.
    sim->addRefusals(svc::FirmwareBlock, 3);
    EXPECT_EQ(session->Transfer(), TransferOutcome::Failed);
    // E3 still closes the display's upgrade after the refusals, and GB3 is never started.
    EXPECT_EQ(wire(), (QStringList{"E1 LD010-0006", "E2 LD010-0006 0+1020 refused",
                                   "E2 LD010-0006 0+1020 refused", "E2 LD010-0006 0+1020 refused",
                                   "E3 LD010-0006"}));
    EXPECT_EQ(recorder.messages, QStringList{upgrademsg::kFailed});
    // Progress is brought to 100 even on failure.
    EXPECT_EQ(recorder.progressed.last(), 100);
    // The failure came before any long pause.
    EXPECT_TRUE(waiter.long_.isEmpty());
}

TEST_F(TransferTest, TwoRefusalsAreRetriedAndARefusedStartSendsOnlyTheEnd) {
    startSign();
    open(twoModels(), {"LD010-0006"});
    // Two refusals leave a third try, so block 0 goes through and the upgrade completes.
    sim->addRefusals(svc::FirmwareBlock, 2);
    EXPECT_EQ(session->Transfer(), TransferOutcome::Complete);
    // mid(1, 4) skips E1 and takes the first four block frames.
    EXPECT_EQ(wire().mid(1, 4),
              (QStringList{"E2 LD010-0006 0+1020 refused", "E2 LD010-0006 0+1020 refused",
                           "E2 LD010-0006 0+1020", "E2 LD010-0006 1020+1020"}));

    // The same session transfers again; frames and messages are cleared so only the second run is
    // checked.
    sim->clearFrames();
    recorder.messages.clear();
    sim->addRefusals(svc::Start, 1);
    EXPECT_EQ(session->Transfer(), TransferOutcome::Failed);
    // A refused E1 skips every block, yet E3 is still sent.
    EXPECT_EQ(wire(), (QStringList{"E1 LD010-0006 refused", "E3 LD010-0006"}));
    EXPECT_EQ(recorder.messages, QStringList{upgrademsg::kFailed});
}

TEST_F(TransferTest, AnAnimationBlockRefusedThreeTimesFailsTheUpgrade) {
    startSign();
    // GB3 comes first, so the failure happens on it and LD0 is never reached.
    open(twoModels(), {"GB310-0001", "LD010-0006"});
    sim->addRefusals(svc::AnimationBlock, 3);
    EXPECT_EQ(session->Transfer(), TransferOutcome::AnimationFailed);
    const QStringList w = wire();
    // mid(4) skips E1 and the three blocks of the 2041-byte firmware, which went through; then #9
    // is refused three times.
    EXPECT_EQ(w.mid(4),
              (QStringList{"E3 GB110-0001", "E7 GB110-0001 0+1006 #9 refused",
                           "E7 GB110-0001 0+1006 #9 refused", "E7 GB110-0001 0+1006 #9 refused"}));
    EXPECT_EQ(recorder.messages, QStringList{upgrademsg::kAnimationFailed});
    EXPECT_EQ(recorder.progressed.last(), 100);
    // Only the first of a display's two long pauses was reached.
    EXPECT_EQ(waiter.long_, QList<int>{5000});
}

TEST_F(TransferTest, ADisplayWithoutFirmwareInThePackageGetsNothing) {
    startSign(QStringLiteral("140101.0")); // labelled "5.0.53", as a package without firmware
    // The 100-byte firmware makes one block; the package has no HD1 firmware.
    open({{"bin/LD0.bin", Firmware(100, kDate161008, 1)},
          {"AnimData/3/LD0/3.txtbin", Filler(10)},
          {"AnimData/x/LD0/x.txtbin", Filler(10)}},
         {"LD010-0006", "HD112-3456"});
    // The HD1 row still shows "5.0.53", though the package holds no firmware for it.
    EXPECT_EQ(session->rows()[1].upgrade, "5.0.53");
    EXPECT_EQ(session->Transfer(), TransferOutcome::Complete);
    for (const QString& line : wire())
        EXPECT_TRUE(line.contains("LD010-0006")) << line.toStdString();
    EXPECT_EQ(wire().size(), 4); // E1, E2, E3, E7 #3: folder "x" has no number
    EXPECT_EQ(recorder.messages,
              (QStringList{"THE PACKAGE HAS NO FIRMWARE FOR HD112-3456; IT IS NOT UPGRADED.",
                           upgrademsg::kComplete}));
    // The skipped folder is named in the last log line.
    EXPECT_TRUE(recorder.log.last().contains("AnimData/x")) << recorder.log.last().toStdString();
}

// A second package of the same name without the display's firmware sends
// nothing, never the firmware the first one left.
TEST_F(TransferTest, AnEarlierPackageNeverLendsItsFirmware) {
    startSign(QStringLiteral("140101.0"));
    // Both packages use the file name "Cross 6.1.cross"; the second holds only GB3 firmware.
    open(twoModels(), {"LD010-0006"});
    open({{"bin/GB3_main.bin", Firmware(100, kDate161008, 1)}}, {"LD010-0006"});
    // The LD0 row finds no firmware: the first package's LD0_main.bin is not there to be found.
    EXPECT_TRUE(session->rows()[0].firmwareFile.isEmpty());
    EXPECT_EQ(session->Transfer(), TransferOutcome::Latest);
    EXPECT_TRUE(wire().isEmpty()) << wire().join('\n').toStdString();
    EXPECT_TRUE(recorder.messages.contains(
        "THE PACKAGE HAS NO FIRMWARE FOR LD010-0006; IT IS NOT UPGRADED."));
}

// A firmware file too short for its header would read as version 0, labelled
// like an old firmware: it is refused, naming the file.
TEST_F(TransferTest, AFirmwareTooShortForItsHeaderIsRefusedNamingTheFile) {
    startSign(QStringLiteral("150701.0")); // "5.0.55": older than any labelled package
    // One byte, fewer than the 8-byte header.
    open({{"bin/LD0_A.bin", QByteArray(1, '\x16')}}, {"LD010-0006"});
    // No label at all, rather than the label of version 0.
    EXPECT_TRUE(session->rows()[0].upgrade.isEmpty());
    EXPECT_EQ(recorder.messages,
              QStringList{"THE FIRMWARE IS NOT SENT: the firmware file bin/LD0_A.bin has 1 byte, "
                          "too few to carry its 8-byte header."});
    // Refused rather than Latest: nothing is sent, and the last message says so.
    EXPECT_EQ(session->Transfer(), TransferOutcome::Refused);
    EXPECT_TRUE(wire().isEmpty()) << wire().join('\n').toStdString();
    EXPECT_EQ(recorder.messages.last(), upgrademsg::kNothingSent);
}

TEST_F(TransferTest, WillUpdateHandsThePackageOverAndEndsTheApplication) {
    startSign();
    QList<ZipItem> items = twoModels();
    // WillUpdate=1 in Change.ini turns the end of the transfer into a hand-over.
    items.append(ZipItem{"Change.ini", "[System]\nWillUpdate=1\n"});
    open(items, {"LD010-0006"});
    EXPECT_EQ(session->Transfer(), TransferOutcome::CloseForUpgrade);
    EXPECT_EQ(recorder.messages, QStringList{upgrademsg::kCloseToContinue});
    EXPECT_EQ(recorder.ends, 1);
    EXPECT_TRUE(session->handOver().UpGradeRestar);
    // Param is the package name, the file name without ".cross".
    EXPECT_EQ(session->handOver().Param, "Cross 6.1");

    // After the event loop the external program gets the package name.
    data.write("programs/UpGrade", "#!/bin/sh\necho \"$1\" > started.txt\n");
    // Owner read and execute only, enough for it to run.
    QFile(data.path("programs/UpGrade")).setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    ASSERT_TRUE(StartUpgradeProgram(session->handOver(), data.path("programs")));
    // The program runs on its own, so this polls up to 100 x 20 ms, about 2 seconds, for its
    // output.
    for (int i = 0; i < 100 && data.read("started.txt").isEmpty(); ++i)
        QThread::msleep(20);
    EXPECT_EQ(data.read("started.txt"), "Cross 6.1\n"); // run in the data folder

    // Reset clears the hand-over flag.
    session->Reset({});
    EXPECT_FALSE(session->handOver().UpGradeRestar);
}

TEST_F(TransferTest, WhenNoDisplayAnswersTheReasonIsShown) {
    startSign();
    sim->addWrong(2); // the version query is refused
    session->Reset({"LD010-0006", "GB310-0001"});
    // False when no display answered.
    EXPECT_FALSE(session->ReadVersions());
    EXPECT_TRUE(session->rows()[1].version.isEmpty());
    // The message gives the refused command and its reply byte as the reason.
    EXPECT_EQ(recorder.messages, QStringList{"NO DISPLAY ANSWERED: the sign refused command E4 "
                                             "(reply byte FF)"});
}

TEST_F(TransferTest, NoDisplayOrNoPackageSendsNothing) {
    startSign();
    // Before any Reset there are no serials, so NoDisplay is reported before the missing package.
    EXPECT_EQ(session->Transfer(), TransferOutcome::NoDisplay);
    session->Reset({"LD010-0006"});
    // Serials but no package opened: NoPackage.
    EXPECT_EQ(session->Transfer(), TransferOutcome::NoPackage);
    EXPECT_EQ(recorder.messages, (QStringList{upgrademsg::kNoDisplay, upgrademsg::kNoPackage}));
    EXPECT_TRUE(sim->frames().isEmpty());

    // In the language the windows speak; English where none is chosen.
    Messages::load("FRANCAIS");
    // Messages::load switches the language of the session's messages.
    recorder.messages.clear();
    EXPECT_EQ(session->Transfer(), TransferOutcome::NoPackage);
    EXPECT_EQ(recorder.messages,
              QStringList{QStringLiteral("CHOISISSEZ D'ABORD UN PAQUET DE MISE À JOUR.")});
    // Back to English so later tests see English messages.
    Messages::load(QString());
}

TEST_F(TransferTest, ACraftedPackageIsRefusedAndLabelsNothing) {
    startSign();
    // The bad entry comes after a valid firmware.
    ASSERT_TRUE(upgradetest::WriteZip(
        data.path("evil.cross"),
        {{"bin/LD0.bin", Firmware(100, kDate161008, 1)}, {"../../evil.bin", "x"}}));
    session->Reset({"LD010-0006"});
    session->ReadVersions();
    // OpenPackage refuses, so no row is labelled and no package name is kept.
    EXPECT_FALSE(session->OpenPackage(data.path("evil.cross")));
    EXPECT_TRUE(session->rows()[0].upgrade.isEmpty());
    EXPECT_TRUE(session->packageName().isEmpty());
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_TRUE(recorder.messages[0].contains("damaged package"))
        << recorder.messages[0].toStdString();
    // Not even the valid entry before the bad one was written.
    EXPECT_FALSE(QFile::exists(data.path("UpGrade/evil/bin/LD0.bin")));
    // With no package kept, Transfer has nothing to send.
    EXPECT_EQ(session->Transfer(), TransferOutcome::NoPackage);
}

} // namespace
