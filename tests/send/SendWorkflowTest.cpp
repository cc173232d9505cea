// The send workflow with scripted answers in place of the windows, the
// history database of the data folder and a simulated sign on a
// pseudo-terminal.
#include "send/SendWorkflow.h"
#include "SendFixture.h"
#include "history/HistorySql.h"
#include "programs/ProgramFile.h"
#include "send/RunDisplays.h"
#include "send/SendHistory.h"
#include "settings/DataFolder.h"
#include "settings/Localization.h"
#include "settings/SettingsKeys.h"
#include "support/ScriptedDesk.h"

#include <QDir>
#include <QFileInfo>

using namespace cross;
using crosstest::TestProgram;

namespace {

// The user, scripted (the run's scripted user), noting every step.
struct ScriptedWindows : crosstest::ScriptedUser {
    // Each finished step is appended in order, so a test can check per step whether it succeeded.
    QList<SendStep> steps;
    void stepEnds(const SendStep& s) override { steps << s; }
};

class WorkflowTest : public crosstest::SendFixture {
  protected:
    // Must run before the workflow is used: the workflow is built on the link that startSign
    // creates, and it keeps references to the displays, the link and the windows.
    void start(SimulatorOptions options = {}, int fast = 0) {
        // The messages checked below ("status Please wait...", "not recorded", "has no valid
        // serial number") are the English texts loaded here.
        Messages::load("ENGLISH");
        startSign(options, fast);
        workflow = std::make_unique<SendWorkflow>(program.model, displays, *link, windows);
        workflow->setEntryWriter(HistoryEntryWriter(db, &names));
        // A fixed local time, so every entry the workflow records is the same on every run.
        workflow->setLocalTime([] { return QDateTime(QDate(2021, 1, 3), QTime(9, 5, 7)); });
    }
    static HistoryNames names() {
        return {"SET TIME",         "Luminosite",         "Heures d'ouverture",
                "Programme normal", "Programme de garde", "Jours speciaux"};
    }
    void knownDisplays(const QStringList& files) {
        // Each known display is a Regedit file whose using key is 0; ticking a display in the
        // selection rewrites it to 1.
        for (const QString& f : files)
            data.write("Regedit/" + f + ".ini", "[system]\nusing=0\n");
    }
    QList<QVariantList> entries() const {
        // No entry has been written yet, so there is no file to read.
        if (!QFileInfo::exists(data.path("history.db")))
            return {};
        // A second connection sees only what the workflow's history has committed.
        crosstest::OtherConnection look(data.path("history.db"));
        return look.rows("SELECT Bianhao, ID, Name FROM List ORDER BY Bianhao");
    }
    QStringList recordedDisplays(qint64 id) const {
        crosstest::OtherConnection look(data.path("history.db"));
        QStringList serials;
        for (const QVariantList& r : look.rows("SELECT Sn, Master FROM Sn WHERE ID = ?", {id}))
            serials << r[0].toString() + (r[1].toInt() != 0 ? "*" : "");
        return serials;
    }

    TestProgram program;
    RunDisplays displays;
    ScriptedWindows windows;
    // The history file this opens is the one entries() reads as data.path("history.db"); that is
    // what the tests rely on.
    HistoryDatabase db{historyFilePath(), snapshotFolder(), 0};
    std::unique_ptr<SendWorkflow> workflow;
};

// One known display: no selection; brightness, hours, the two questions,
// the status window, the entry, the send.
TEST_F(WorkflowTest, OneKnownDisplayGoesStraightToTheBrightnessChooser) {
    knownDisplays({"LD010-0006"});
    // With a single known display the selection window is never opened, so "select" is absent from
    // the calls.
    start();
    program.add(DateType);
    workflow->sendProgram(ProgramKind::Normal);
    EXPECT_EQ(windows.calls, (QStringList{"brightness", "opening hours", "Savehint", "Sendhint",
                                          "status Please wait...", "ended"}));
    EXPECT_TRUE(windows.told.isEmpty()) << windows.told.join("\n").toStdString();
    // The third frame is the brightness; the count covers the whole send, including
    // "Startdisplay".
    EXPECT_EQ(frameNames().size(), 8) << frameNames().join(", ").toStdString();
    EXPECT_EQ(frames()[2]["fields"].toObject()["name"], "brightness");
    const auto list = entries();
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list[0][1].toString(), "4");
    EXPECT_EQ(list[0][2].toString(), "Programme normal");
    EXPECT_EQ(recordedDisplays(list[0][0].toLongLong()), QStringList{"LD010-0006"});
    EXPECT_EQ(db.GetList(1).value.outcome, SendOutcome::Sent);
    EXPECT_TRUE(QFileInfo::exists(data.path("temp/1.db")));
    EXPECT_TRUE(workflow->finished());
    EXPECT_EQ(workflow->sendType(), SendKind::Full);
    EXPECT_TRUE(workflow->statusOk());
    // The second call returns false after the first returned true, so reading the status ok also
    // clears it.
    EXPECT_FALSE(workflow->statusOk());
}

// A send asked for while one runs (a window event meanwhile) does nothing.
TEST_F(WorkflowTest, ASecondSequenceIsRefusedWhileOneRuns) {
    knownDisplays({"LD010-0006"});
    start();
    program.add(TimeType);
    // Runs while the brightness chooser is open, and the sequence is running by then.
    windows.whileChoosing = [&] {
        EXPECT_TRUE(workflow->running());
        workflow->setClock();
        // Both the clock command and the duty send asked for here are dropped: the checks below
        // find one chooser call and the same 8 frames as a single send.
        workflow->sendProgram(ProgramKind::Duty);
    };
    workflow->sendProgram(ProgramKind::Normal);
    EXPECT_EQ(windows.calls.count("brightness"), 1);
    EXPECT_EQ(frameNames().size(), 8);
    EXPECT_EQ(entries().size(), 1);
    EXPECT_FALSE(workflow->running());
}

// The entry is in the history before the first byte, even when the sign
// never answers.
TEST_F(WorkflowTest, HistoryEntryIsWrittenBeforeTheFirstByteEvenWhenTheSignIsSilent) {
    knownDisplays({"LD010-0006"});
    SimulatorOptions o;
    o.absent = {"LD010-0006"};
    // The display never answers, and time runs 25 times faster, so each time-out passes quickly.
    start(o, 25);
    program.add(TimeType);
    int opensBeforeRecording = -1;
    qint64 bytesBeforeRecording = -1;
    std::optional<SendOutcome> whileSending;
    SendEntryWriter record = HistoryEntryWriter(db, &names);
    const auto recordEntry = record.begin;
    // Wraps the history's own begin step to take the port counters and the entry's outcome at the
    // moment the entry is written, before any port use.
    record.begin = [&](const SendPlan& plan, const SnapshotWriter& snapshot) {
        opensBeforeRecording = port.opens;
        bytesBeforeRecording = port.bytesWritten;
        const EntryBegun recorded = recordEntry(plan, snapshot);
        whileSending = db.GetList(1).value.outcome;
        return recorded;
    };
    workflow->setEntryWriter(record);
    workflow->sendProgram(ProgramKind::Normal);
    EXPECT_EQ(opensBeforeRecording, 0);
    EXPECT_EQ(bytesBeforeRecording, 0);
    EXPECT_EQ(entries().size(), 1);
    // Kept as not ended until the send has ended, then as failed.
    EXPECT_EQ(whileSending, SendOutcome::Unfinished);
    const HistoryListRow entry = db.GetList(1).value;
    EXPECT_EQ(entry.outcome, SendOutcome::Failed);
    EXPECT_TRUE(entry.outcomeDetail.startsWith("LD010-0006 sync"))
        << entry.outcomeDetail.toStdString();
    EXPECT_GT(port.bytesWritten, 0);
    for (const SendStep& s : windows.steps) // "Startdisplay" is written, never answered
        EXPECT_EQ(s.result.ok(), s.what == step::StartDisplay) << s.what.toStdString();
}

// A history that cannot record does not stop the send; the user is told.
TEST_F(WorkflowTest, LockedHistoryIsReportedAndTheSendGoesOn) {
    knownDisplays({"LD010-0006"});
    start();
    program.add(TimeType);
    // Opening first creates the history file, so the other connection has one to lock.
    ASSERT_TRUE(db.open().ok());
    crosstest::OtherConnection other(data.path("history.db"));
    // The other connection holds the write lock during the whole send, so the entry cannot be
    // written.
    other.run("BEGIN IMMEDIATE");
    workflow->sendProgram(ProgramKind::Normal);
    other.run("ROLLBACK");
    ASSERT_EQ(windows.told.size(), 1);
    EXPECT_TRUE(windows.told[0].contains("not recorded")) << windows.told[0].toStdString();
    // The send still went out: the one item gives one record frame.
    EXPECT_EQ(frameNames().filter(" record ").size(), 1);
    // After the rollback the List table is empty, because nothing of the entry was committed.
    EXPECT_EQ(other.count("List"), 0);
}

// Closing a window without validating, or declining the send, sends and
// records nothing; "yes" to saving has saved all the same.
TEST_F(WorkflowTest, CancellingAnyStepSendsAndRecordsNothing) {
    knownDisplays({"LD010-0006", "LD010-0007"});
    start();
    program.add(DateType);
    struct Case {
        const char* name;
        std::function<void(ScriptedWindows&)> answer;
        QString lastCall;
    };
    const Case cases[] = {
        {"selection closed", [](ScriptedWindows& w) { w.selectOk = false; }, "select"},
        {"brightness closed", [](ScriptedWindows& w) { w.brightnessOk = false; }, "brightness"},
        {"hours closed", [](ScriptedWindows& w) { w.scheduleOk = false; }, "opening hours"},
        {"saved, not sent",
         [&](ScriptedWindows& w) {
             w.answers[Question::SaveBeforeSending] = Answer::Yes;
             w.saveFile = data.path("saved.db");
             w.answers[Question::SendNow] = Answer::No;
         },
         "Sendhint"},
    };
    for (const Case& c : cases) {
        // The workflow holds a reference to this member, so each case fills it in place with fresh
        // answers rather than pointing the workflow elsewhere.
        windows = ScriptedWindows{};
        c.answer(windows);
        workflow->sendProgram(ProgramKind::Normal);
        // The second-to-last call is the window that was closed or declined; "ended" always
        // follows.
        EXPECT_EQ(windows.calls.value(windows.calls.size() - 2), c.lastCall) << c.name;
        EXPECT_EQ(windows.calls.last(), "ended") << c.name;
        EXPECT_TRUE(workflow->finished()) << c.name;
        EXPECT_EQ(workflow->sendType(), SendKind::Full) << c.name;
    }
    EXPECT_TRUE(frames().isEmpty());
    EXPECT_TRUE(entries().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(data.path("saved.db")));
    // "Yes" to saving opened a save window in the first item's family folder before the send was
    // declined.
    EXPECT_TRUE(windows.calls.contains("save in HD")); // the first item's family folder
}

// Several displays: the selection fills the send list, remembers the ticks
// and the synchronisation; later sends of the run do not ask again.
TEST_F(WorkflowTest, SelectedDisplaysAreSynchronisedAndRemembered) {
    knownDisplays({"LD010-0006", "LD010-0007", "HD112-3456", "bad name"});
    start();
    program.add(TimeType);
    windows.onSelect = [](DisplaySelection& s) {
        // Every Regedit file is listed, "bad name" too.
        ASSERT_EQ(s.rows().size(), 4);
        s.Click(1); // LD010-0006
        s.Click(2); // LD010-0007
        // Answering yes to synchronisation makes the first ticked display the master of every
        // frame, as the checks on log[0] and log[1] show.
        s.setSyncAnswer(true);
    };
    ASSERT_EQ(workflow->chooseDisplays(), SendWorkflow::Choice::Settled);
    EXPECT_TRUE(displays.chosen());
    workflow->sendProgram(ProgramKind::Normal);
    // Settled by chooseDisplays beforehand, so this send does not open the selection again.
    EXPECT_EQ(windows.calls.count("select"), 1);
    const QList<QJsonObject> log = frames();
    ASSERT_GE(log.size(), 2);
    EXPECT_EQ(log[0]["serial"], "LD010-0006");
    EXPECT_EQ(log[0]["fields"].toObject()["master"], "LD010-0006");
    EXPECT_EQ(log[1]["serial"], "LD010-0007");
    EXPECT_EQ(log[1]["fields"].toObject()["master"], "LD010-0006");
    EXPECT_EQ(recordedDisplays(1), (QStringList{"LD010-0006*", "LD010-0007*"}));
    EXPECT_EQ(data.read("Regedit/LD010-0007.ini"), "[system]\nusing=1\n");
    // A display left unticked keeps using=0.
    EXPECT_EQ(data.read("Regedit/HD112-3456.ini"), "[system]\nusing=0\n");
    EXPECT_EQ(displays.family(), 2);

    // A restored entry's displays are offered again, ticked, by every send.
    QStringList offered;
    windows.onSelect = [&](DisplaySelection& s) { offered = s.ticked(); };
    // A restored entry may name a display that has no Regedit file (LD010-0008); it is offered
    // ticked and recorded all the same, without a master.
    displays.restoreEntry({"LD010-0006", "LD010-0008"});
    workflow->sendProgram(ProgramKind::Normal);
    EXPECT_EQ(windows.calls.count("select"), 2);
    EXPECT_EQ(offered, (QStringList{"LD010-0006", "LD010-0008"}));
    EXPECT_EQ(recordedDisplays(2), (QStringList{"LD010-0006", "LD010-0008"}));
}

// The menu commands: one kind of command to every display, their entries.
TEST_F(WorkflowTest, MenuCommandsSendOneKindAndRecordIt) {
    knownDisplays({"LD010-0006"});
    start();
    // No program is loaded: a menu command sends only its own frames, one kind, to every display.
    workflow->setClock();
    EXPECT_EQ(frameNames(), QStringList{"LD010-0006 clock"});
    sim->clearFrames();
    workflow->sendOpeningHours();
    EXPECT_EQ(frameNames(), (QStringList{"LD010-0006 opening hours", "LD010-0006 switch-off time",
                                         "LD010-0006 switch-on time"}));
    sim->clearFrames();
    windows.brightnessOk = false;
    workflow->sendBrightness();
    // A brightness chooser closed without validating sends nothing and records no entry, so the
    // entries below hold a single brightness entry.
    EXPECT_TRUE(frames().isEmpty());
    windows.brightnessOk = true;
    workflow->sendBrightness();
    EXPECT_EQ(frameNames(), QStringList{"LD010-0006 brightness"});
    QStringList kinds;
    for (const QVariantList& e : entries())
        kinds << e[1].toString() + " " + e[2].toString();
    // The recorded opening-hours name is expected without the apostrophe of the name given in
    // names().
    EXPECT_EQ(kinds, (QStringList{"0 SET TIME", "2 Heures douverture", "1 Luminosite"}));
    EXPECT_FALSE(windows.calls.contains("Sendhint"));
}

// Without a usable display nothing starts.
TEST_F(WorkflowTest, NoUsableDisplayEndsTheSequenceWithAMessage) {
    // "LD010-006" has one digit fewer than a valid serial, so no display is usable.
    knownDisplays({"LD010-006"});
    start();
    program.add(TimeType);
    workflow->sendProgram(ProgramKind::Normal);
    ASSERT_EQ(windows.told.size(), 1);
    EXPECT_TRUE(windows.told[0].contains("\"LD010-006\" has no valid serial number"))
        << windows.told[0].toStdString();
    // Nothing is asked: the sequence ends at once after the message.
    EXPECT_EQ(windows.calls, QStringList{"ended"});
    EXPECT_TRUE(frames().isEmpty());
}

} // namespace
