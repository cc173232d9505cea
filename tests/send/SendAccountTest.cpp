// The account of a send (what it does now, the bar, each display's result)
// and its cancel, through the real port to a simulated sign.
#include "SendFixture.h"
#include "link/CommandCatalogue.h"
#include "link/SendProgress.h"
#include "send/ProgramUpload.h"
#include "settings/Localization.h"

#include <QDateTime>

using namespace cross;
using crosstest::TestProgram;

namespace {

// Follows a send as a view does, and cancels when told to.
struct Watcher : SendStepObserver {
    std::function<bool(int index)> cancelAtItem;
    bool cancel = false;
    void itemBegins(int index, int) override {
        if (cancelAtItem && cancelAtItem(index))
            cancel = true;
    }
    bool cancelRequested() const override { return cancel; }
};

class SendAccountTest : public crosstest::SendFixture {
  protected:
    void SetUp() override {
        Messages::load(QStringLiteral("ENGLISH"));
        account.setOnChange([this] {
            bars << account.percent();
            lines << account.statusLine();
        });
    }

    PlanSendResult fullSend(TestProgram& p, const QStringList& serials,
                            const RecordContext& context = frenchHd()) {
        send = sendList(serials);
        const SendPlan plan = planFor(p.model, send, context);
        account.start(serials, PlannedSteps(plan), &watcher, &observer);
        link->setObserver(&account);
        link->setCancelCheck([this] { return account.cancelRequested(); });
        const PlanSendResult r = TransmitPlan(
            *link, plan, [] { return QDateTime(QDate(2021, 1, 3), QTime(9, 5, 7)); }, &account);
        account.finish(r.stopError);
        return r;
    }

    static bool forwardOnly(const QList<int>& bars) {
        return std::is_sorted(bars.begin(), bars.end());
    }

    SendDatabase send;
    Watcher watcher;
    SendProgress account;
    QList<int> bars;
    QStringList lines;
};

// Two displays, one absent: the bar never goes back, success is never shown
// for a step the sign has not acknowledged, and each display ends with its
// own line.
TEST_F(SendAccountTest, EachDisplayEndsWithItsOwnLine) {
    SimulatorOptions o;
    o.absent = {"LD010-0007"};
    startSign(o, 25);
    send = sendList({"LD010-0006", "LD010-0007"});
    const SendPlan plan = crosstest::CommandPlan(SendKind::Clock, ProgramKind::Normal, send);
    account.start({"LD010-0006", "LD010-0007"}, PlannedSteps(plan), &watcher, &observer);
    link->setObserver(&account);
    TransmitPlan(
        *link, plan, [] { return QDateTime(QDate(2021, 1, 3), QTime(9, 5, 7)); }, &account);
    account.finish();

    EXPECT_TRUE(forwardOnly(bars)) << QStringList(lines).join(" | ").toStdString();
    EXPECT_EQ(bars.last(), 100);
    EXPECT_TRUE(lines.contains("Sending to LD010-0007: clock"));
    for (const QString& line : lines.mid(0, lines.size() - 1))
        EXPECT_FALSE(line.contains(Messages::text("SendingOk"))) << line.toStdString();
    EXPECT_FALSE(account.allReceived());
    EXPECT_EQ(account.summaryLines(),
              (QStringList{"LD010-0006: everything received.",
                           "LD010-0007: did not receive clock. No answer from the sign."}));
    EXPECT_EQ(account.missedDisplays(), QStringList{"LD010-0007"});
    // The troubleshooting advice still reaches the window behind.
    EXPECT_TRUE(observer.texts.isEmpty()); // no "SendingOk" nor "AnswerError" per exchange
}

// A cancel during the first display's program stops before the next record:
// the transfer is closed without its trailer, nothing more goes out, the
// account says where, and the next send works.
TEST_F(SendAccountTest, CancelStopsAtTheNextRecordAndSaysWhere) {
    startSign();
    TestProgram p;
    p.add(DateType);
    p.add(TimeType);
    p.add(TemperatureType);
    watcher.cancelAtItem = [](int index) { return index == 1; };
    const PlanSendResult r = fullSend(p, {"LD010-0006", "LD010-0007"});

    const QStringList names = frameNames();
    EXPECT_EQ(names.filter(" record ").size(), 1) << names.join(", ").toStdString();
    EXPECT_EQ(names.filter("LD010-0007"), QStringList{"LD010-0007 sync"});
    EXPECT_FALSE(names.contains("Startdisplay"));
    EXPECT_FALSE(serial.isOpen());
    EXPECT_FALSE(SignLink::exchangeRunning());
    int cancelled = 0;
    for (const SendStep& s : r.steps)
        cancelled += s.result.error == LinkError::Cancelled;
    EXPECT_EQ(cancelled, 1 + 6 + 1); // 0006's program, 0007's six steps, the start
    EXPECT_EQ(account.stoppedAt(), "LD010-0006 program, item 2 of 3");
    EXPECT_TRUE(forwardOnly(bars));
    const QStringList summary = account.summaryLines();
    ASSERT_EQ(summary.size(), 3);
    EXPECT_EQ(summary[0], "LD010-0006: did not receive program, start command. Cancelled.");
    EXPECT_TRUE(summary[1].startsWith("LD010-0007: did not receive clock, brightness"));
    EXPECT_EQ(summary[2], "Cancelled by you during: LD010-0006 program, item 2 of 3. Nothing "
                          "more was sent.");

    // The next send starts from scratch.
    watcher.cancelAtItem = {};
    watcher.cancel = false;
    sim->clearFrames();
    fullSend(p, {"LD010-0006"});
    EXPECT_TRUE(account.allReceived()) << account.summaryLines().join("\n").toStdString();
    EXPECT_EQ(account.summaryLines(), QStringList{"LD010-0006: everything received."});
}

// The transmitter unplugged during a record: the account says so and what
// to do, and no driver-problem window is asked for.
TEST_F(SendAccountTest, ATransmitterUnpluggedMidSendIsToldAsSuch) {
    startSign();
    const QString device = sim->devicePath();
    TestProgram p;
    p.add(DateType);
    p.add(TimeType);
    struct Unplugging : crosstest::ReportingObserver {
        int portWindows = 0;
        void portOpenFailed(const QString&, const QString&) override { ++portWindows; }
    } shown;
    watcher.cancelAtItem = [this](int index) {
        if (index == 1)
            sim.reset(); // the transmitter goes
        return false;
    };
    send = sendList({"LD010-0006", "LD010-0007"});
    const SendPlan plan = planFor(p.model, send);
    account.start({"LD010-0006", "LD010-0007"}, PlannedSteps(plan), &watcher, &shown);
    link->setObserver(&account);
    TransmitPlan(
        *link, plan, [] { return QDateTime(QDate(2021, 1, 3), QTime(9, 5, 7)); }, &account);
    account.finish();

    EXPECT_EQ(account.vanishedDevice(), device);
    EXPECT_EQ(shown.portWindows, 0);
    const QStringList summary = account.summaryLines();
    ASSERT_FALSE(summary.isEmpty());
    EXPECT_EQ(summary.last(), Messages::text("PortVanished").arg(device));
    EXPECT_TRUE(summary[0].endsWith(Messages::text("PortLost"))) << summary[0].toStdString();
    EXPECT_FALSE(account.allReceived());
}

// A cancel while a silent sign is awaited ends the wait at once, without
// the failure status of an unanswered exchange.
TEST_F(SendAccountTest, CancelEndsTheWaitForAnAnswer) {
    SimulatorOptions o;
    o.absent = {"LD010-0006"};
    startSign(o);
    FakeClockWaiter clock;
    link->setWaiter(clock);
    link->setCancelCheck([&clock] { return clock.now() > 1000; });
    const LinkResult r =
        link->AckExchange(BrightnessFrame("LD010-0006", QByteArray("\xDC\x30", 2)));
    EXPECT_EQ(r.error, LinkError::Cancelled);
    EXPECT_LT(clock.now(), 1200);
    EXPECT_FALSE(observer.texts.contains("AnswerError"));
    EXPECT_FALSE(SignLink::exchangeRunning());
}

} // namespace
