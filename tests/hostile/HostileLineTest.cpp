// Every kind of send against every hostile line, through the run's core
// object as the windows and crossctl drive it, on the fake clock. Two
// displays: LD010-0006 answers, the line turns hostile for LD010-0007.
// Each case must end in a failure told in the user's language, within its
// time-outs; say which display missed what; record nothing as sent in the
// history; and leave the line fit for the next send.
#include "HostileLine.h"
#include "history/HistoryDatabase.h"
#include "link/SendProgress.h"
#include "settings/Localization.h"
#include "shell/Desk.h"
#include "support/ScriptedDesk.h"
#include "support/TempDataFolder.h"
#include "support/TestPackages.h"
#include "upgrade/UpgradeSession.h"

#include <QJsonObject>
#include <gtest/gtest.h>

using namespace cross;
using hostile::Fault;

namespace {

const QString kHealthy = QStringLiteral("LD010-0006");
const QString kHostile = QStringLiteral("LD010-0007");

// The longest a step may take when the sign must be waited out (every
// attempt of a record, with the pacing of its bytes), and when a failing
// port waits for no answer, only for the line to go quiet after a cut frame.
constexpr qint64 kWaitedOut = kRecordAttempts * (kReplyLimitMs + kPreExchangeWaitMs) + 1000;
constexpr qint64 kAtOnce = kPreExchangeWaitMs + kCutFrameQuietMs;

// One row per fault: the reason the hostile display's line gives, and the
// longest any step of the send may take.
struct FaultRow {
    Fault fault;
    const char* name;
    std::string_view reasonKey;
    qint64 longestStepMs;
};
constexpr FaultRow kFaults[] = {
    {Fault::Silent, "Silent", "NoAnswer", kWaitedOut},
    {Fault::Garbage, "Garbage", "AnswerError", kWaitedOut},
    {Fault::ShortGarbage, "ShortGarbage", "AnswerError", kWaitedOut},
    {Fault::WriteError, "WriteError", "PortLost", kAtOnce},
    {Fault::Vanish, "Vanish", "PortLost", kAtOnce},
    {Fault::LateAnswer, "LateAnswer", "NoAnswer", kWaitedOut},
};

// One column per kind of send.
enum class Kind { Full, Clock, Brightness, OpeningHours, SpecialDays, Upgrade };
struct KindColumn {
    Kind kind;
    const char* name;
};
void PrintTo(const FaultRow& row, std::ostream* os) {
    *os << row.name;
}
void PrintTo(const KindColumn& column, std::ostream* os) {
    *os << column.name;
}

constexpr KindColumn kKinds[] = {
    {Kind::Full, "Full"},
    {Kind::Clock, "Clock"},
    {Kind::Brightness, "Brightness"},
    {Kind::OpeningHours, "OpeningHours"},
    {Kind::SpecialDays, "SpecialDays"},
    {Kind::Upgrade, "Upgrade"},
};

// The scripted user, timing every step on the fake clock.
struct TimingUser : crosstest::ScriptedUser {
    explicit TimingUser(const FakeClockWaiter& clock) : clock(clock) {}
    void stepBegins(const QString&, const QString&) override { begun = clock.now(); }
    void stepEnds(const SendStep&) override {
        longestStep = std::max(longestStep, clock.now() - begun);
    }
    const FakeClockWaiter& clock;
    qint64 begun = 0;
    qint64 longestStep = 0;
};

struct UpgradeMessages : UpgradeObserver {
    QStringList messages;
    void message(const QString& text) override { messages << text; }
};

class HostileLineTest : public ::testing::TestWithParam<std::tuple<FaultRow, KindColumn>> {
  protected:
    void SetUp() override {
        Messages::load(QStringLiteral("ENGLISH"));
        for (const QString& s : {kHealthy, kHostile})
            data.write("Regedit/" + s + ".ini", "[system]\nusing=0\n");
        link.selection().manualMode = true;
        link.selection().manualDevice = device;
        // Every display offered is ticked.
        user.onSelect = [](DisplaySelection& s) {
            for (int i = 0; i < s.rows().size(); ++i)
                if (!s.rows()[i].ticked)
                    s.Click(i);
        };
        desk.selectItem(ProgramKind::Normal, -1);
        desk.chooseType(TimeEditor);
        desk.commitItem();
    }

    // One send of `kind` to both displays.
    void send(Kind kind) {
        PreparedSend prepared;
        prepared.send.append(kHealthy);
        prepared.send.append(kHostile);
        prepared.send.Brightness = QByteArray::fromHex("DC30FF27");
        prepared.send.Timeness = QByteArray(112, '0');
        prepared.send.TimeStop = "2400";
        prepared.send.TimeStart = "0800";
        switch (kind) {
        case Kind::Full:
            desk.sendProgram(ProgramKind::Normal);
            return;
        case Kind::Clock:
            prepared.kind = SendKind::Clock;
            break;
        case Kind::Brightness:
            prepared.kind = SendKind::Brightness;
            break;
        case Kind::OpeningHours:
            prepared.kind = SendKind::OpeningHours;
            break;
        case Kind::SpecialDays:
            prepared.kind = SendKind::OpeningHours;
            prepared.program = ProgramKind::Duty;
            break;
        case Kind::Upgrade:
            return;
        }
        desk.sendPrepared(prepared);
    }

    // The upgrade window's three steps over the run's link; the line turns
    // hostile (when `fault` is set) once the versions are read and the
    // package opened, so the transfer meets it.
    TransferOutcome upgrade(std::optional<Fault> fault) {
        TransferOutcome outcome = TransferOutcome::Busy;
        EXPECT_TRUE(upgradetest::WriteZip(
            data.path("Cross 6.1.cross"),
            {{"bin\\LD0_main.bin", upgradetest::Firmware(2040, QByteArray::fromHex("161008"), 5)},
             {"AnimData\\7\\LD0\\7.txtbin", upgradetest::Filler(1006, 1)}}));
        desk.runExchangeWindow([&] {
            UpgradeSession session(desk.link(), &upgradeMessages);
            session.Reset({kHealthy, kHostile});
            EXPECT_TRUE(session.ReadVersions());
            for (const UpgradeRow& r : session.rows())
                EXPECT_EQ(r.displayVersion, "161008.5") << r.serial.toStdString();
            EXPECT_TRUE(session.OpenPackage(data.path("Cross 6.1.cross")));
            if (fault)
                line.turnHostile(*fault, kHostile.toLatin1());
            outcome = session.Transfer();
        });
        return outcome;
    }

    // The newest history entry and what each display of it received.
    std::pair<HistoryListRow, QList<DisplayReceipt>> newestEntry() {
        const auto rows = desk.history().ShowAllList();
        EXPECT_TRUE(rows.ok());
        HistoryListRow newest;
        for (const HistoryListRow& r : rows.value)
            if (r.Bianhao > newest.Bianhao)
                newest = r;
        return {newest, desk.history().GetDisplayResults(newest.Bianhao).value};
    }

    // The commands the sign understood for `serial`, such as "E3".
    QStringList signCommands(const QString& serial) {
        QStringList out;
        for (const QJsonObject& f : line.sign().sign().frames())
            if (f["serial"].toString() == serial)
                out << f["command"].toString();
        return out;
    }

    crosstest::TempDataFolder data;
    QString device = data.path("ttyHOSTILE0");
    FakeClockWaiter clock;
    hostile::HostileLine line{clock, device};
    SignLink link{line, clock};
    TimingUser user{clock};
    Desk desk{user, link, true};
    UpgradeMessages upgradeMessages;
};

TEST_P(HostileLineTest, FailsCleanlyAndLeavesTheLineFitForTheNextSend) {
    const auto& [row, column] = GetParam();
    const QString reason = MessageText(row.reasonKey);

    if (column.kind == Kind::Upgrade) {
        // The upgrade stops at the first display that fails, with the
        // design's message; the display before it got everything.
        const qint64 started = clock.now();
        const TransferOutcome outcome = upgrade(row.fault);
        const qint64 hostileTook = clock.now() - started;
        EXPECT_EQ(outcome, TransferOutcome::Failed);
        EXPECT_EQ(upgradeMessages.messages.value(0), upgrademsg::kFailed);
        EXPECT_EQ(signCommands(kHealthy).count("E3"), 1);
        EXPECT_TRUE(signCommands(kHealthy).contains("E7"));
        EXPECT_FALSE(signCommands(kHostile).contains("E7"));
        EXPECT_TRUE(desk.history().ShowAllList().value.isEmpty());

        line.heal();
        line.sign().sign().clearFrames();
        upgradeMessages.messages.clear();
        const qint64 healthyStart = clock.now();
        EXPECT_EQ(upgrade(std::nullopt), TransferOutcome::Complete)
            << upgradeMessages.messages.join("\n").toStdString();
        // Within its time-outs: the start and end of the failing display,
        // each waited out at most three times, beyond a whole healthy run.
        EXPECT_LE(hostileTook,
                  clock.now() - healthyStart + 4 * (kReplyLimitMs + kPreExchangeWaitMs));
        EXPECT_EQ(signCommands(kHostile).count("E3"), 1);
        return;
    }

    line.turnHostile(row.fault, kHostile.toLatin1());
    send(column.kind);

    // The account: the healthy display got everything addressed to it (but
    // what comes after a vanished transmitter), the hostile one missed
    // something, for the row's reason in English.
    const SendProgress& account = desk.workflow().progress();
    EXPECT_FALSE(account.allReceived());
    EXPECT_TRUE(account.missedDisplays().contains(kHostile));
    const QList<DisplayResult> results = account.results();
    ASSERT_EQ(results.size(), 2);
    EXPECT_TRUE(results[0].reached);
    for (const SendStep& s : desk.workflow().lastOutcome().steps)
        if (s.serial == kHealthy &&
            !(row.fault == Fault::Vanish && s.result.error == LinkError::PortNotOpened)) {
            EXPECT_TRUE(s.result.ok()) << s.what.toStdString();
        }
    EXPECT_FALSE(results[1].missed.isEmpty());
    EXPECT_EQ(OutcomeText(results[1].firstFailure), reason)
        << results[1].firstFailure.detail.toStdString();
    const QStringList summary = account.summaryLines();
    ASSERT_GE(summary.size(), 2);
    EXPECT_TRUE(summary[1].startsWith(kHostile) && summary[1].endsWith(reason))
        << summary.join("\n").toStdString();
    if (row.fault == Fault::Vanish) {
        EXPECT_EQ(summary.last(), MessageText("PortVanished").arg(device));
    }
    // Within its time-outs.
    EXPECT_LE(user.longestStep, row.longestStepMs);
    EXPECT_FALSE(SignLink::exchangeRunning());
    EXPECT_FALSE(line.isOpen());

    // The history: not recorded as sent, and per display what it received.
    auto [entry, receipts] = newestEntry();
    EXPECT_EQ(entry.outcome, SendOutcome::Failed);
    ASSERT_EQ(receipts.size(), 2);
    EXPECT_EQ(receipts[0].received, results[0].complete());
    EXPECT_FALSE(receipts[1].received);

    // The next send on a healthy line gets through to both.
    line.heal();
    const int opensBefore = line.opens;
    send(column.kind);
    EXPECT_TRUE(account.allReceived()) << account.summaryLines().join("\n").toStdString();
    EXPECT_GT(line.opens, opensBefore);
    EXPECT_EQ(newestEntry().first.outcome, SendOutcome::Sent);
}

std::vector<std::tuple<FaultRow, KindColumn>> AllCases() {
    std::vector<std::tuple<FaultRow, KindColumn>> cases;
    for (const FaultRow& f : kFaults)
        for (const KindColumn& k : kKinds)
            cases.emplace_back(f, k);
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryFaultAndKind, HostileLineTest, ::testing::ValuesIn(AllCases()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });

// The same failure in another language: the account and the history speak
// French.
TEST(HostileLineInFrench, TheAccountSpeaksTheUsersLanguage) {
    crosstest::TempDataFolder data;
    Messages::load(QStringLiteral("FRANCAIS"));
    FakeClockWaiter clock;
    hostile::HostileLine line{clock, data.path("ttyHOSTILE0")};
    SignLink link{line, clock};
    link.selection().manualMode = true;
    link.selection().manualDevice = data.path("ttyHOSTILE0");
    TimingUser user{clock};
    Desk desk{user, link, true};
    line.turnHostile(Fault::Silent, kHostile.toLatin1());
    PreparedSend prepared;
    prepared.kind = SendKind::Clock;
    prepared.send.append(kHealthy);
    prepared.send.append(kHostile);
    desk.sendPrepared(prepared);

    const QStringList summary = desk.workflow().progress().summaryLines();
    EXPECT_EQ(summary.value(0), "LD010-0006 : tout est reçu.");
    EXPECT_TRUE(summary.value(1).startsWith("LD010-0007 : n'a pas reçu "));
    EXPECT_TRUE(summary.value(1).endsWith("Pas de réponse de l'enseigne."))
        << summary.value(1).toStdString();
    Messages::load(QStringLiteral("ENGLISH"));
}

} // namespace
