// The exchanges against a scripted sign on a fake clock: time-outs, retries
// and pacing without waiting in real time.
#include "ScriptedLine.h"

#include "link/CommandCatalogue.h"
#include "link/FrameCodec.h"
#include "link/SendDatabase.h"
#include "link/SendSteps.h"
#include "link/SignLink.h"
#include "send/ProgramUpload.h"
#include "support/TestPrograms.h"

#include <functional>
#include <gtest/gtest.h>

using namespace cross;
using linktest::kSerial;
using linktest::RecordingObserver;
using linktest::ScriptedLine;

namespace {

// Builds a manual port selection for the given device, so the link opens the scripted line and
// never searches for ports.
PortSelection manual(const QString& device = QStringLiteral("/dev/scripted")) {
    PortSelection s;
    s.manualMode = true;
    s.manualDevice = device;
    return s;
}

// A scripted line on a fake clock, so the time-outs and pacing waits pass without real time. The
// table tests below build their own clock, line and link for each case, so one case's clock and
// records cannot affect another's.
class ExchangeTest : public ::testing::Test {
  protected:
    FakeClockWaiter clock;
    ScriptedLine line{clock};
    RecordingObserver observer;
    SignLink link{line, clock, manual(), &observer};

    // Answers `reply` `delay` ms after the transfer trailer has been written.
    void answerAfterTrailer(const QByteArray& reply, int delay = 3) {
        line.onWrite = [reply, delay](ScriptedLine& l, const QByteArray& sent) {
            if (sent.endsWith(kTransferTrailer))
                l.answerIn(delay, reply);
        };
    }
};

// The brightness data holds two F0 bytes, so exactly two pacing waits are expected. The port is
// opened at kPreExchangeWaitMs on the fake clock, which means the wait comes before the open, and
// the port is closed again afterwards. Success is reported once, with progress at 100.
TEST_F(ExchangeTest, FrameGoesOutOneBytePerWriteWithAPauseBeforeEachF0) {
    answerAfterTrailer(QByteArray(1, char(kAckByte)));
    const QByteArray frame = BrightnessFrame(kSerial, QByteArray::fromHex("DCF0F027"));
    const LinkResult r = link.AckExchange(frame);
    ASSERT_TRUE(r.ok()) << r.detail.toStdString();
    EXPECT_EQ(line.written(), kTransferPreamble + frame + kTransferTrailer);
    for (const ScriptedLine::Write& w : line.writes)
        EXPECT_EQ(w.bytes.size(), 1);
    EXPECT_EQ(clock.waitsOf(kPacingWaitMs), 2);
    ASSERT_EQ(line.opens.size(), 1);
    EXPECT_EQ(line.opens.first(), kPreExchangeWaitMs);
    EXPECT_FALSE(line.isOpen());
    EXPECT_EQ(observer.texts, QStringList{"SendingOk"});
    EXPECT_EQ(observer.progressed, QList<int>{100});
}

// A service exchange that is answered correctly records no pacing wait at all.
TEST_F(ExchangeTest, ServiceFramesAreNotPaced) {
    line.onWrite = [](ScriptedLine& l, const QByteArray& sent) {
        if (sent.size() > 2 && sent.endsWith(char(kServiceFlag)))
            l.answerIn(5, QByteArray::fromHex("7E014C443031302D30303036E100010000007E"));
    };
    const LinkResult r = link.ServiceExchange(ServiceStartFrame(kSerial), svc::Start);
    EXPECT_TRUE(r.ok()) << r.detail.toStdString();
    EXPECT_EQ(clock.waitsOf(kPacingWaitMs), 0);
}

// An empty reply means the script never answers. waitsOutTheLimit says whether at least
// kReplyLimitMs must pass after the last write.
struct AckCase {
    const char* name;
    QByteArray reply; // empty: no answer
    LinkError error;
    bool waitsOutTheLimit;
};

TEST_F(ExchangeTest, AcknowledgementOutcomes) {
    // Eleven bytes that start with AA are still accepted, but twelve are rejected as TooManyBytes;
    // only silence waits out the full limit.
    const AckCase cases[] = {
        {"AA answered", QByteArray(1, char(0xAA)), LinkError::None, false},
        {"no answer", QByteArray(), LinkError::NoAnswer, true},
        {"wrong byte", QByteArray(1, char(0x55)), LinkError::WrongAnswer, false},
        {"twelve bytes, first AA", QByteArray(12, char(0xAA)), LinkError::TooManyBytes, false},
        {"eleven bytes, first AA", QByteArray(11, char(0xAA)), LinkError::None, false},
    };
    for (const AckCase& c : cases) {
        FakeClockWaiter clk;
        ScriptedLine l(clk);
        RecordingObserver obs;
        SignLink sl(l, clk, manual(), &obs);
        if (!c.reply.isEmpty())
            l.onWrite = [&c](ScriptedLine& s, const QByteArray& sent) {
                if (sent.endsWith(kTransferTrailer))
                    s.answerIn(2, c.reply);
            };
        const LinkResult r = sl.AckExchange(OutlineFrame(kSerial, 0));
        EXPECT_EQ(r.error, c.error) << c.name;
        // The time is measured from the last write, so the pre-exchange wait and the pacing do not
        // count toward the limit.
        const qint64 afterWrite = l.writes.last().at;
        EXPECT_EQ(clk.now() - afterWrite >= kReplyLimitMs, c.waitsOutTheLimit) << c.name;
        EXPECT_FALSE(l.isOpen()) << c.name;
        EXPECT_EQ(obs.texts.last(), c.error == LinkError::None ? "SendingOk" : "AnswerError")
            << c.name;
        // Each failure gives exactly one troubleshooting call, and a success gives none.
        EXPECT_EQ(obs.troubleshootings, c.error == LinkError::None ? 0 : 1) << c.name;
    }
}

// A cancel that comes when the sign has answered leaves the step made: the
// sign took it. Without the answer the step is cancelled.
TEST_F(ExchangeTest, AnAnswerThatCameWithTheCancelCounts) {
    const QByteArray hours = QByteArrayLiteral("0900120014001800");
    const struct {
        const char* name;
        std::function<LinkResult(SignLink&)> exchange;
        QByteArray reply;
    } cases[] = {
        {"acknowledged frame", [](SignLink& l) { return l.AckExchange(OutlineFrame(kSerial, 0)); },
         QByteArray(1, char(kAckByte))},
        {"checked record",
         [&](SignLink& l) { return l.UploadSchedule(kSerial, cmd::OpeningHours, hours); },
         QByteArray(1, char(ByteSum(hours)))},
    };
    for (const auto& c : cases) {
        for (const bool answered : {true, false}) {
            FakeClockWaiter clk;
            ScriptedLine l(clk);
            RecordingObserver obs;
            SignLink sl(l, clk, manual(), &obs);
            // -1 means the trailer has not been written yet. After it is written, due is 3 ms
            // later, the same moment a scripted answer arrives.
            qint64 due = -1;
            l.onWrite = [&](ScriptedLine& line, const QByteArray& sent) {
                if (due >= 0 || !sent.endsWith(kTransferTrailer))
                    return;
                due = clk.now() + 3;
                if (answered)
                    line.answerIn(3, c.reply);
            };
            // The cancel shows up exactly when the answer is due, so only whether an answer came
            // decides between None and Cancelled.
            sl.setCancelCheck([&] { return due >= 0 && clk.now() >= due; });
            EXPECT_EQ(c.exchange(sl).error, answered ? LinkError::None : LinkError::Cancelled)
                << c.name << (answered ? ", answered" : ", silent");
        }
    }
}

// The answer comes in on the first poll, but AckExchange still runs to the end of kReplyLimitMs
// and then reports success.
TEST_F(ExchangeTest, AnAckTakenByThePollStillCountsOnceTheLimitHasPassed) {
    // The answer arrives exactly when the 50-ms poll reads the line.
    answerAfterTrailer(QByteArray(1, char(kAckByte)), kAckPollIntervalMs);
    const LinkResult r = link.AckExchange(OutlineFrame(kSerial, 1));
    EXPECT_TRUE(r.ok()) << r.detail.toStdString();
    EXPECT_GE(clock.now() - line.writes.last().at, kReplyLimitMs);
}

// The same answer timing ends EchoAckExchange on the first read, well within two poll intervals.
TEST_F(ExchangeTest, WithoutThePollTheSameAnswerEndsTheWaitAtOnce) {
    answerAfterTrailer(QByteArray(1, char(kAckByte)), kAckPollIntervalMs);
    const LinkResult r =
        link.EchoAckExchange(ClockFrame(kSerial, QDateTime(QDate(2021, 1, 3), QTime(9, 5, 7))));
    EXPECT_TRUE(r.ok());
    EXPECT_LT(clock.now() - line.writes.last().at, 2 * kAckPollIntervalMs);
}

TEST_F(ExchangeTest, StyleMustBeEchoed) {
    answerAfterTrailer(QByteArray(1, char(0xAA)));
    // A style frame answered with a plain acknowledgement is a wrong answer; style 1 needs the
    // 0x02 echo.
    EXPECT_EQ(link.EchoAckExchange(StyleFrame(kSerial, 1)).error, LinkError::WrongAnswer);
    answerAfterTrailer(QByteArray(1, char(0x02)));
    EXPECT_TRUE(link.EchoAckExchange(StyleFrame(kSerial, 1)).ok());
}

// A transfer of one schedule record with a scripted sign answering each
// attempt in turn ('ok', 'bad', '-' for silence, 'flood').
struct RecordScript {
    const char* name;
    QStringList answers;
    LinkError error;
    int attempts;
};

// Each attempt adds 20 to the progress, so five attempts run to 100, and success adds one more
// 100; two attempts, for example, give 20, 40, 100. A flood stops after one attempt with no retry,
// while silence and wrong answers are retried up to five attempts.
TEST_F(ExchangeTest, CheckedRecordAttempts) {
    const QByteArray data = QByteArrayLiteral("0900120014001800");
    const uint8_t sum = ByteSum(data);
    const RecordScript scripts[] = {
        {"first attempt", {"ok"}, LinkError::None, 1},
        {"one wrong answer", {"bad", "ok"}, LinkError::None, 2},
        {"silent four times", {"-", "-", "-", "-", "ok"}, LinkError::None, 5},
        {"never answered", {"-", "-", "-", "-", "-"}, LinkError::NoAnswer, 5},
        {"always wrong", {"bad", "bad", "bad", "bad", "bad"}, LinkError::WrongAnswer, 5},
        {"flooded", {"flood", "ok"}, LinkError::TooManyBytes, 1},
    };
    for (const RecordScript& s : scripts) {
        FakeClockWaiter clk;
        ScriptedLine l(clk);
        RecordingObserver obs;
        SignLink sl(l, clk, manual(), &obs);
        int attempt = 0;
        l.onWrite = [&](ScriptedLine& line, const QByteArray& sent) {
            // Each attempt ends with the trailer after the record's checksum.
            if (!sent.endsWith(QByteArray(1, char(sum)) + kTransferTrailer))
                return;
            // Past the end of the list, value() gives an empty string, which is treated like "-":
            // silence.
            const QString a = s.answers.value(attempt++);
            if (a == "ok")
                line.answerIn(4, QByteArray(1, char(sum)));
            else if (a == "bad")
                line.answerIn(4, QByteArray(1, char(sum ^ 0xFF)));
            else if (a == "flood")
                line.answerIn(4, QByteArray(12, char(sum)));
        };
        const LinkResult r = sl.UploadSchedule(kSerial, cmd::OpeningHours, data);
        EXPECT_EQ(r.error, s.error) << s.name;
        EXPECT_EQ(attempt, s.attempts) << s.name;
        EXPECT_EQ(l.written().count(ScheduleRecord(kSerial, cmd::OpeningHours, data)), s.attempts)
            << s.name;
        QList<int> progress;
        for (int i = 1; i <= s.attempts; ++i)
            progress << 20 * i;
        if (s.error == LinkError::None)
            progress << 100;
        EXPECT_EQ(obs.progressed, progress) << s.name;
        EXPECT_EQ(obs.texts.last(), s.error == LinkError::None ? "SendingOk" : "AnswerError")
            << s.name;
        EXPECT_FALSE(l.isOpen()) << s.name;
        EXPECT_FALSE(SignLink::exchangeRunning()) << s.name;
        // On success the transfer ends with one more trailer.
        EXPECT_EQ(l.written().endsWith(kTransferTrailer + kTransferTrailer),
                  s.error == LinkError::None)
            << s.name;
    }
}

// A junk reply of the right length comes first and the real reply comes 3000 ms later. The
// exchange must discard the junk and keep reading until the valid frame arrives.
TEST_F(ExchangeTest, ServiceReplyThatIsNotAFrameIsSkipped) {
    const QByteArray junk(20, char(0x11)); // a reply's length, not a frame
    const QByteArray good =
        QByteArray::fromHex("7E014C443031302D30303036E4000416100805") + char(kServiceFlag);
    line.onWrite = [&](ScriptedLine& l, const QByteArray& sent) {
        if (sent.size() > 2 && sent.endsWith(char(kServiceFlag))) {
            l.answerIn(10, junk);
            l.answerIn(3000, good);
        }
    };
    const LinkResult r = link.ServiceExchange(VersionQueryFrame(kSerial), svc::Version);
    ASSERT_TRUE(r.ok()) << r.detail.toStdString();
    EXPECT_EQ(r.version.value_or(QString()), "161008.5");
}

// Both replies fail as WrongAnswer. A refused reply (FF) has no numeric version, while a
// non-decimal date code (1A) still has a numeric version, and it is 0.
TEST_F(ExchangeTest, RefusedVersionCarriesNoVersionButAnUnreadableOneIsZero) {
    const struct {
        const char* name;
        const char* dateCode; // reply bytes 15..18
        bool hasValue;
    } cases[] = {
        {"refused", "FF100805", false},
        {"not decimal", "1A100805", true},
    };
    for (const auto& c : cases) {
        FakeClockWaiter clk;
        ScriptedLine l(clk);
        SignLink sl(l, clk, manual());
        const QByteArray reply = QByteArray::fromHex("7E014C443031302D30303036E40004") +
                                 QByteArray::fromHex(c.dateCode) + char(kServiceFlag);
        l.onWrite = [&](ScriptedLine& s, const QByteArray& sent) {
            if (sent.size() > 2 && sent.endsWith(char(kServiceFlag)))
                s.answerIn(5, reply);
        };
        const LinkResult r = sl.ServiceExchange(VersionQueryFrame(kSerial), svc::Version);
        EXPECT_EQ(r.error, LinkError::WrongAnswer) << c.name;
        EXPECT_FALSE(r.version.has_value()) << c.name;
        EXPECT_EQ(r.versionValue.has_value(), c.hasValue) << c.name;
        EXPECT_EQ(r.versionValue.value_or(-1), c.hasValue ? 0 : -1) << c.name;
    }
}

// With no script, the sign stays silent. The exchange fails only after the pre-exchange wait and
// the full reply limit, and it leaves the port closed.
TEST_F(ExchangeTest, ServiceExchangeWithoutReplyFailsAfterTheLimit) {
    const LinkResult r = link.ServiceExchange(VersionQueryFrame(kSerial), svc::Version);
    EXPECT_EQ(r.error, LinkError::NoAnswer);
    EXPECT_FALSE(r.version.has_value());
    EXPECT_GE(clock.now(), kPreExchangeWaitMs + kReplyLimitMs);
    EXPECT_FALSE(line.isOpen());
}

// A nested exchange started from inside the outer one's write is refused as Busy and writes
// nothing. The outer exchange still succeeds, and no exchange counts as running afterwards.
TEST_F(ExchangeTest, ASecondExchangeDuringAWaitIsRefused) {
    LinkResult inner;
    bool asked = false;
    line.onWrite = [&](ScriptedLine& l, const QByteArray& sent) {
        if (sent.endsWith(kTransferTrailer) && !asked) {
            asked = true;
            const qsizetype before = l.writes.size();
            inner = link.AckExchange(OutlineFrame(kSerial, 1));
            EXPECT_EQ(l.writes.size(), before);
            l.answerIn(2, QByteArray(1, char(kAckByte)));
        }
    };
    EXPECT_TRUE(link.AckExchange(OutlineFrame(kSerial, 0)).ok());
    EXPECT_EQ(inner.error, LinkError::Busy);
    EXPECT_FALSE(SignLink::exchangeRunning());
}

TEST_F(ExchangeTest, PortThatCannotBeOpenedWritesNothing) {
    // All three kinds of exchange fail before writing anything. Each reports its device as failed
    // once, and none of them shows a sending text.
    line.refuseOpen = true;
    EXPECT_EQ(link.AckExchange(OutlineFrame(kSerial, 0)).error, LinkError::PortNotOpened);
    EXPECT_EQ(link.UploadSchedule(kSerial, cmd::StopTime, "2400").error, LinkError::PortNotOpened);
    EXPECT_EQ(link.RawWrite(kStartDisplay).error, LinkError::PortNotOpened);
    EXPECT_TRUE(line.writes.isEmpty());
    EXPECT_EQ(observer.failedDevices.size(), 3);
    EXPECT_TRUE(observer.texts.isEmpty());
    EXPECT_FALSE(SignLink::exchangeRunning());
}

// Port number 10 maps to no device, so the link never tries to open the line.
TEST_F(ExchangeTest, NoDeviceForAPortNumberAboveNine) {
    PortSelection s;
    s.manualMode = true;
    s.portNumber = 10;
    SignLink l(line, clock, s, &observer);
    const LinkResult r = l.AckExchange(OutlineFrame(kSerial, 0));
    EXPECT_EQ(r.error, LinkError::PortNotOpened);
    EXPECT_TRUE(line.opens.isEmpty());
}

// A device lost right after the trailer is written ends the exchange long before the reply limit,
// within 100 ms of the port opening.
TEST_F(ExchangeTest, LostDeviceEndsTheWaitAtOnce) {
    line.onWrite = [](ScriptedLine& l, const QByteArray& sent) {
        if (sent.endsWith(kTransferTrailer))
            l.lost = true;
    };
    const LinkResult r = link.AckExchange(OutlineFrame(kSerial, 0));
    EXPECT_EQ(r.error, LinkError::DeviceLost);
    EXPECT_LT(clock.now(), kPreExchangeWaitMs + 100);
}

TEST_F(ExchangeTest, AFailedStepStopsNothingThatFollows) {
    // The first display never answers its opening hours; everything else
    // is answered with the record's checksum.
    line.onWrite = [](ScriptedLine& l, const QByteArray& sent) {
        // Short writes and the closing double trailer are skipped, so only complete record
        // attempts get an answer.
        if (sent.size() < 20 || !sent.endsWith(kTransferTrailer) ||
            sent.endsWith(kTransferTrailer + kTransferTrailer))
            return;
        // In the record, bytes 2 to 11 are the serial and byte 12 is the command, which is how the
        // first display's opening-hours record is picked out.
        const QByteArray record = sent.mid(kTransferPreamble.size());
        const bool firstHours =
            record.mid(2, 10) == kSerial && uint8_t(record.at(12)) == cmd::OpeningHours;
        if (!firstHours)
            l.answerIn(3, QByteArray(1, sent.at(sent.size() - 3)));
    };
    SendDatabase send;
    send.append(QString::fromLatin1(kSerial));
    send.append(QStringLiteral("LD010-0007"));
    send.Timeness = QByteArray(112, '0');
    send.TimeStop = "2400";
    send.TimeStart = "0800";
    // Records the steps as they end, to show that the plan goes on after the first step fails and
    // keeps its order.
    struct Seen final : SendStepObserver {
        QStringList lines;
        void stepEnds(const SendStep& s) override { lines << s.serial + " " + s.what; }
    } seenSteps;
    const QStringList& seen = seenSteps.lines;
    const auto steps =
        TransmitPlan(link,
                     crosstest::CommandPlan(SendKind::OpeningHours, ProgramKind::Normal, send),
                     &QDateTime::currentDateTime, &seenSteps)
            .steps;
    // Three steps per display for the two displays: opening hours, switch-off time and switch-on
    // time.
    ASSERT_EQ(steps.size(), 6);
    EXPECT_EQ(steps[0].result.error, LinkError::NoAnswer);
    for (int i = 1; i < 6; ++i)
        EXPECT_TRUE(steps[i].result.ok()) << steps[i].what.toStdString();
    EXPECT_EQ(seen, (QStringList{"LD010-0006 opening hours", "LD010-0006 switch-off time",
                                 "LD010-0006 switch-on time", "LD010-0007 opening hours",
                                 "LD010-0007 switch-off time", "LD010-0007 switch-on time"}));
    // Nothing is called a success before the sign has answered.
    EXPECT_EQ(observer.texts.first(), "AnswerError");
    EXPECT_EQ(observer.texts.last(), "SendingOk");
    EXPECT_TRUE(observer.texts.contains("AnswerError"));
}

// A raw write puts out exactly its bytes, with no preamble, trailer or reply wait; the clock moves
// only by the wait before the port opens.
TEST_F(ExchangeTest, RawWriteHasNoWrapperAndNoWait) {
    EXPECT_TRUE(link.RawWrite(kStartDisplay).ok());
    EXPECT_EQ(line.written(), kStartDisplay);
    EXPECT_EQ(clock.now(), kPreExchangeWaitMs);
}

} // namespace
