// End-to-end exchanges: the real serial port class on a pseudo-terminal, the
// simulated sign on its own thread.
#include "link/CommandCatalogue.h"
#include "link/FrameCodec.h"
#include "link/Port.h"
#include "link/SendDatabase.h"
#include "link/SendSteps.h"
#include "link/SignLink.h"
#include "link/SignSimulator.h"
#include "link/Waiter.h"
#include "send/ProgramUpload.h"
#include "support/TempDataFolder.h"
#include "support/TestPrograms.h"

#include <QDateTime>
#include <QJsonObject>
#include <QTimer>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace cross;

namespace {

// The serial every exchange below addresses. The simulator logs each frame under it.
const QByteArray kSerial = QByteArrayLiteral("LD010-0006");

// Keeps what the exchanges report.
struct RecordingObserver : LinkObserver {
    // Status keys in the order they arrive; the tests read the last one.
    QStringList texts;
    int troubleshootings = 0;
    // Set only by portOpenFailed, so it stays empty while every open succeeds.
    QString failedDevice;
    void statusText(std::string_view key, StatusColour) override {
        // The key is copied with its explicit size, because a string_view need not end in a null.
        texts << QString::fromLatin1(key.data(), qsizetype(key.size()));
    }
    void progress(int p) override { progress_.append(p); }
    void troubleshooting() override { ++troubleshootings; }
    void portOpenFailed(const QString& device, const QString&) override { failedDevice = device; }
    // Progress values in the order they were reported; the retry test looks for one of them.
    QList<int> progress_;
};

// Each test starts a simulator first, then a link in manual mode on the simulator's device. link
// is declared last, so it is destroyed before sim and before the port, waiter and observer it was
// built with.
class SimulatorTest : public ::testing::Test {
  protected:
    void startSign(SimulatorOptions options = {}) {
        sim = std::make_unique<SignSimulator>(options);
        QString error;
        ASSERT_TRUE(sim->start(&error)) << error.toStdString();
        PortSelection sel;
        sel.manualMode = true;
        sel.manualDevice = sim->devicePath();
        // Manual mode with manualDevice makes the link use the simulator's pseudo-terminal path.
        link = std::make_unique<SignLink>(port, waiter, sel, &observer);
    }

    // One JSON object per frame the simulator received, with its wire bytes, its command, its
    // decoded fields and its verdict.
    QList<QJsonObject> frames() const { return sim->frames(); }

    crosstest::TempDataFolder data;
    Port port;
    SleepWaiter waiter;
    RecordingObserver observer;
    std::unique_ptr<SignSimulator> sim;
    std::unique_ptr<SignLink> link;
};

// The wire bytes are compared in full against the simulator's hex log, and the last status key
// must be SendingOk.
TEST_F(SimulatorTest, BrightnessBytesGoOutExactlyAndAreAcknowledged) {
    startSign();
    const LinkResult r =
        link->AckExchange(BrightnessFrame(kSerial, QByteArray::fromHex("DC30FF27")));
    ASSERT_TRUE(r.ok()) << r.detail.toStdString();
    ASSERT_EQ(frames().size(), 1);
    const QJsonObject f = frames().first();
    EXPECT_EQ(f["wire"].toString(),
              "55 FF 55 FF 00 4C 44 30 31 30 2D 30 30 30 36 DC 30 FF 27 FF 28");
    EXPECT_EQ(f["verdict"].toString(), "answered AA");
    EXPECT_EQ(observer.texts.last(), "SendingOk");
}

TEST_F(SimulatorTest, ClockFrameCarriesTheGivenLocalTime) {
    startSign();
    SendDatabase send;
    send.append(QString::fromLatin1(kSerial));
    const QDateTime at(QDate(2021, 1, 3), QTime(9, 5, 7));
    // TransmitPlan takes its local time from the lambda, so the frame always carries 9:05:07 on 3
    // January 2021 and its bytes can be checked exactly.
    const auto steps =
        TransmitPlan(*link, crosstest::CommandPlan(SendKind::Clock, ProgramKind::Normal, send),
                     [&] { return at; })
            .steps;
    ASSERT_EQ(steps.size(), 1);
    EXPECT_TRUE(steps.first().result.ok()) << steps.first().result.detail.toStdString();
    const QJsonObject f = frames().first();
    EXPECT_EQ(f["frame"].toString(),
              "FF 00 4C 44 30 31 30 2D 30 30 30 36 DA 07 30 32 31 30 31 30 33 "
              "37 30 39 30 35");
    EXPECT_EQ(f["fields"].toObject()["weekday"].toString(), "7");
}

TEST_F(SimulatorTest, CheckedRecordIsRetriedAfterOneWrongAnswer) {
    SimulatorOptions o;
    // The simulator answers the first checked record wrongly, once.
    o.wrong = 1;
    startSign(o);
    SendDatabase send;
    send.append(QString::fromLatin1(kSerial));
    send.Timeness = QByteArrayLiteral("0900120014001800");
    send.TimeStop = QByteArrayLiteral("2400");
    send.TimeStart = QByteArrayLiteral("0800");
    const auto steps = TransmitPlan(*link, crosstest::CommandPlan(SendKind::OpeningHours,
                                                                  ProgramKind::Normal, send))
                           .steps;
    // DB is retried within its own step. So the plan reports three steps, all ok, while the
    // simulator logs four frames.
    ASSERT_EQ(steps.size(), 3);
    for (const SendStep& s : steps)
        EXPECT_TRUE(s.result.ok()) << s.what.toStdString() << ": " << s.result.detail.toStdString();
    const auto log = frames();
    ASSERT_EQ(log.size(), 4); // DB twice, then A5, A6
    EXPECT_EQ(log[0]["command"].toString(), "DB");
    EXPECT_TRUE(log[0]["verdict"].toString().startsWith("wrong answer"));
    EXPECT_EQ(log[1]["command"].toString(), "DB");
    EXPECT_TRUE(log[1]["verdict"].toString().startsWith("answered"));
    EXPECT_EQ(log[2]["command"].toString(), "A5");
    EXPECT_EQ(log[3]["command"].toString(), "A6");
    // A6 carries TimeStart, which is "0800" here.
    EXPECT_EQ(log[3]["fields"].toObject()["data"].toString(), "0800");
    EXPECT_TRUE(observer.progress_.contains(40)); // second attempt
}

TEST_F(SimulatorTest, DutyHoursSendOnlyTheDutyPeriods) {
    startSign();
    SendDatabase send;
    send.append(QString::fromLatin1(kSerial));
    send.Timeness = QByteArrayLiteral("00A");
    const auto steps =
        TransmitPlan(*link, crosstest::CommandPlan(SendKind::OpeningHours, ProgramKind::Duty, send))
            .steps;
    ASSERT_EQ(steps.size(), 1);
    EXPECT_TRUE(steps.first().result.ok());
    ASSERT_EQ(frames().size(), 1);
    EXPECT_EQ(frames().first()["command"].toString(), "DD");
}

TEST_F(SimulatorTest, ServiceExchangesReadTheVersionAndStartATransfer) {
    SimulatorOptions o;
    o.version = QStringLiteral("161008.5");
    startSign(o);
    LinkResult r = link->ServiceExchange(VersionQueryFrame(kSerial), svc::Version);
    ASSERT_TRUE(r.ok()) << r.detail.toStdString();
    // The version comes back both as text and as the number parsed from it.
    EXPECT_EQ(r.version.value_or(QString()), "161008.5");
    EXPECT_DOUBLE_EQ(r.versionValue.value_or(0), 161008.5);
    r = link->ServiceExchange(ServiceStartFrame(kSerial), svc::Start);
    EXPECT_TRUE(r.ok()) << r.detail.toStdString();
    const auto log = frames();
    ASSERT_EQ(log.size(), 2);
    // The simulator decoded the first frame and found its CRC right.
    EXPECT_TRUE(log[0]["fields"].toObject()["crcOk"].toBool());
}

TEST_F(SimulatorTest, RefusedServiceCommandFails) {
    SimulatorOptions o;
    o.wrong = 1;
    startSign(o);
    // The refused start comes back as WrongAnswer.
    const LinkResult r = link->ServiceExchange(ServiceStartFrame(kSerial), svc::Start);
    EXPECT_EQ(r.error, LinkError::WrongAnswer);
}

TEST_F(SimulatorTest, StyleIsEchoedAndProgramRecordsAreParsed) {
    startSign();
    EXPECT_TRUE(link->EchoAckExchange(StyleFrame(kSerial, 1)).ok());
    // The date item of the program upload: item 2, answered with its checksum.
    const QByteArray record = QByteArray::fromHex("FF004C443031302D3030303602"
                                                  "000000000000000000000000000000"
                                                  "0100000000000300030521F201F2F2FF27");
    ASSERT_EQ(record.size(), 45);
    // The log holds two entries, the style frame and the record. Beginning and finishing the
    // transfer leave no entry in it.
    ASSERT_TRUE(link->BeginTransfer().ok());
    // The second argument is the answer expected for the record. The simulator's verdict shows the
    // same byte.
    EXPECT_TRUE(link->SendCheckedRecord(record, 0xF2, false).ok());
    EXPECT_TRUE(link->FinishTransfer().ok());
    const auto log = frames();
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(log[0]["verdict"].toString(), "answered 02");
    EXPECT_EQ(log[1]["kind"].toString(), "record");
    EXPECT_EQ(log[1]["fields"].toObject()["item"].toInt(), 2);
    EXPECT_EQ(log[1]["verdict"].toString(), "answered F2");
}

TEST_F(SimulatorTest, BitmapPartsOfHdSignsAreParsedByTheirLength) {
    startSign();
    const QByteArray serial = QByteArrayLiteral("HD112-3456");
    const QByteArray part(216, char(0xF0)); // every byte paced
    QByteArray record = QByteArrayLiteral("\xFF\x00") + serial + char(1) + QByteArray(15, 0) +
                        QByteArray::fromHex("010000000000FFFF030521F5 21");
    record += part + char(ByteSum(part)) + QByteArrayLiteral("\xFF\x27");
    ASSERT_TRUE(link->BeginTransfer().ok());
    // The record ends with the sum of its data and the closing bytes. The same sum is the answer
    // the link waits for.
    EXPECT_TRUE(link->SendCheckedRecord(record, ByteSum(part), false).ok());
    EXPECT_TRUE(link->FinishTransfer().ok());
    const QJsonObject f = frames().first();
    EXPECT_EQ(f["fields"].toObject()["dataLength"].toInt(), 216);
    EXPECT_EQ(f["fields"].toObject()["type"].toString(), "F5");
    EXPECT_TRUE(f["fields"].toObject()["sumOk"].toBool());
}

TEST_F(SimulatorTest, BlockFramesAndLineRateReplies) {
    SimulatorOptions o;
    o.lineRate = true;
    startSign(o);
    const QByteArray block(1020, char(0x7E)); // escaped throughout
    // 1020 bytes of 0x7E each need escaping on the wire. The simulator still reports payloadLength
    // 1024, four more than the data, with offset 1020.
    EXPECT_TRUE(
        link->ServiceExchange(FirmwareBlockFrame(kSerial, 1020, block), svc::FirmwareBlock).ok());
    EXPECT_TRUE(
        link->ServiceExchange(AnimationBlockFrame(kSerial, 7, 3, 126, 1006, 0, QByteArray(1006, 1)),
                              svc::AnimationBlock)
            .ok());
    const auto log = frames();
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(log[0]["fields"].toObject()["offset"].toInt(), 1020);
    EXPECT_EQ(log[0]["fields"].toObject()["payloadLength"].toInt(), 1024);
    EXPECT_EQ(log[1]["fields"].toObject()["animation"].toInt(), 7);
    EXPECT_EQ(log[1]["fields"].toObject()["mirrorId"].toInt(), 126);
    EXPECT_EQ(log[1]["fields"].toObject()["totalSize"].toInt(), 1006);
}

TEST_F(SimulatorTest, FloodedAnswerFailsAtOnce) {
    SimulatorOptions o;
    o.noise = true;
    startSign(o);
    const LinkResult r = link->AckExchange(OutlineFrame(kSerial, 1));
    // A flood of bytes ends the exchange with TooManyBytes, reports AnswerError and calls
    // troubleshooting exactly once.
    EXPECT_EQ(r.error, LinkError::TooManyBytes);
    EXPECT_EQ(observer.texts.last(), "AnswerError");
    EXPECT_EQ(observer.troubleshootings, 1);
}

TEST_F(SimulatorTest, ADisappearingDeviceFailsWithoutWaitingOut) {
    SimulatorOptions o;
    o.silent = 1;
    startSign(o);
    // The event-loop waiter lets the 400 ms timer stop the simulator while the exchange waits. A
    // sleeping waiter would block that timer.
    EventLoopWaiter gui;
    // Reusing link->selection() points this link at the same device.
    SignLink guiLink(port, gui, link->selection(), &observer);
    QTimer::singleShot(400, [&] { sim->stop(); });
    const qint64 start = gui.now();
    const LinkResult r = guiLink.AckExchange(OutlineFrame(kSerial, 0));
    EXPECT_EQ(r.error, LinkError::DeviceLost);
    // The lost device is reported before the reply limit runs out.
    EXPECT_LT(gui.now() - start, kReplyLimitMs);
}

// A pseudo-terminal refuses the low-latency setting; the port opens all the
// same (the exchanges above run on one).
TEST_F(SimulatorTest, LowLatencyIsRefusedByAPseudoTerminalWithoutHarm) {
    startSign();
    // The pseudo-terminal is opened directly here, outside the link.
    const int fd = ::open(qPrintable(sim->devicePath()), O_RDWR | O_NOCTTY);
    ASSERT_GE(fd, 0);
    QString why;
    // The call fails and gives a reason, yet the exchange afterwards still succeeds.
    EXPECT_FALSE(SetLowLatency(fd, &why));
    EXPECT_FALSE(why.isEmpty());
    ::close(fd);
    EXPECT_TRUE(link->AckExchange(OutlineFrame(kSerial, 0)).ok());
}

TEST_F(SimulatorTest, MissingDeviceIsNamedAndNothingIsWritten) {
    PortSelection sel;
    sel.manualMode = true;
    sel.manualDevice = QStringLiteral("/dev/does-not-exist-0");
    SignLink l(port, waiter, sel, &observer);
    const LinkResult r = l.AckExchange(OutlineFrame(kSerial, 0));
    // The error and the observer both name the missing path. No status text is sent, since the
    // port never opened.
    EXPECT_EQ(r.error, LinkError::PortNotOpened);
    EXPECT_TRUE(r.detail.contains("/dev/does-not-exist-0"));
    EXPECT_EQ(observer.failedDevice, "/dev/does-not-exist-0");
    EXPECT_TRUE(observer.texts.isEmpty());
}

} // namespace
