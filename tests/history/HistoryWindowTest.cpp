// The history window driven offscreen over a real history file, as a view
// over the run: the list, the restore button and what follows it, clearing,
// and the texts another process sends.
#include "history/ui/HistoryWindow.h"
#include "EntryFixture.h"
#include "history/ui/HistoryDemos.h"
#include "settings/IniFile.h"
#include "settings/Localization.h"
#include "shell/ui/DesktopWindows.h"
#include "support/ScriptedDesk.h"
#include "support/WindowCheck.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

using namespace cross;

namespace {

// The command that follows each kind, as the send it starts.
std::pair<SendKind, ProgramKind> sendOf(HistoryFollowUp followUp) {
    switch (followUp) {
    case HistoryFollowUp::SetTime:
        return {SendKind::Clock, ProgramKind::Normal};
    case HistoryFollowUp::BrightnessSend:
    case HistoryFollowUp::DutyBrightnessSend: // the duty keys, sent as the menu sends
        return {SendKind::Brightness, ProgramKind::Normal};
    case HistoryFollowUp::OpeningHoursSend:
        return {SendKind::OpeningHours, ProgramKind::Normal};
    case HistoryFollowUp::SpecialDaysSend:
        return {SendKind::OpeningHours, ProgramKind::Duty};
    case HistoryFollowUp::DutySend:
        return {SendKind::Full, ProgramKind::Duty};
    default:
        return {SendKind::Full, ProgramKind::Normal};
    }
}

struct HistoryWindowTest : crosstest::EntryFixture {
    std::unique_ptr<crosstest::ScriptedDesk> run; // the run the window is a view of
    std::unique_ptr<HistoryWindow> window;
    // What the window asked and told, and the programs the run put back.
    bool answer = true;
    QStringList asked;
    QStringList told;
    QList<ProgramKind> shown;
    std::array<int, 2> sentItems{}; // the programs recorded, normal and duty

    void SetUp() override {
        Messages::load("ENGLISH");
        dir.write("Regedit/LD010-0006.ini", "[system]\nusing=1\n");
        run = std::make_unique<crosstest::ScriptedDesk>(false);
        run->user.answers[Question::DeleteAllItems] = Answer::Yes;
        // A program's follow-up stops at "Send the program now?".
        run->user.answers[Question::SendNow] = Answer::No;
        window = std::make_unique<HistoryWindow>(run->desk.history());
        ConnectHistoryWindow(*window, run->desk);
        QObject::connect(&run->desk, &Desk::restored, [this](const QList<EntryRestore>& done) {
            for (const EntryRestore& e : done)
                if (e.result.status.ok() && e.result.programLoaded)
                    shown << (e.result.openHistory.Style == HistoryKind::DutyProgram
                                  ? ProgramKind::Duty
                                  : ProgramKind::Normal);
        });
        window->setQuestion([this](const QString& q) {
            asked << q;
            return answer;
        });
        window->setMessage([this](const QString& t) { told << t; });
    }
    const ProgramModel& current() const { return run->desk.model(); }
    // Program `kind` being edited holds one time item.
    void editOneItem(ProgramKind kind) {
        Desk& desk = run->desk;
        desk.selectItem(kind, -1);
        if (current().programs[size_t(kind)].committed() > 0)
            desk.deleteAllItems(kind);
        desk.chooseType(TimeEditor);
        desk.commitItem();
    }
    QStringList offered() const {
        QStringList serials;
        for (const KnownDisplay& d : run->desk.displays().offered())
            serials << d.serial;
        return serials;
    }

    void show() {
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    QTableView* grid() { return window->findChild<QTableView*>("DBGrid1"); }
    QString cell(int row, int column) {
        return grid()->model()->index(row, column).data().toString();
    }
    void click(const char* button) {
        auto* b = window->findChild<QPushButton*>(button);
        ASSERT_NE(b, nullptr) << button;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    void selectRow(int row) { grid()->selectRow(row); }

    // One recorded send of each kind the window restores, oldest first:
    // clock, brightness, opening hours, normal program, duty program, special
    // days, the duty program's brightness.
    QList<qint64> recordEachKind() {
        sendTo({"LD010-0006", "LD010-0007"});
        QList<qint64> ids;
        const auto add = [&](SendEntry r) {
            const HistoryWriteResult done = AddSendEntry(db, r);
            EXPECT_TRUE(done.ok()) << done.status.detail.toStdString();
            ids << done.Bianhao;
        };
        add(recording(SendKind::Clock));
        add(recording(SendKind::Brightness));
        SendEntry hoursSent = recording(SendKind::OpeningHours);
        hoursSent.NormalTimeSnapshot = validateHours(8, false);
        add(hoursSent);
        buildProgram(ProgramKind::Normal);
        sentItems[0] = model.programs[0].size();
        SendEntry normal = recording(SendKind::Full);
        normal.NormalTimeSnapshot = hoursSent.NormalTimeSnapshot;
        add(normal);
        buildProgram(ProgramKind::Duty);
        sentItems[1] = model.programs[1].size();
        SendEntry duty = recording(SendKind::Full, ProgramKind::Duty);
        duty.SpecialTimeSnapshot = validateDays(10);
        add(duty);
        SendEntry daysSent = recording(SendKind::OpeningHours, ProgramKind::Duty);
        daysSent.SpecialTimeSnapshot = duty.SpecialTimeSnapshot;
        add(daysSent);
        SendEntry dutyBrightness = recording(SendKind::Brightness);
        dutyBrightness.brightness.program = ProgramKind::Duty;
        add(dutyBrightness);
        return ids;
    }
};

TEST_F(HistoryWindowTest, ListsTheSendsNewestFirstAcrossPages) {
    // More entries than one page holds, so the view reads several.
    const int total = HistoryListModel::kPageRows * 2 + 10;
    ASSERT_TRUE(db.beginWrite().ok());
    for (int i = 1; i <= total; ++i)
        ASSERT_TRUE(db.InsertList(HistoryKind::Clock,
                                  QDateTime(QDate(2024, 1, 1), QTime(0, 0))
                                      .addSecs(i * 60)
                                      .toString(QLatin1String(kHistoryTimeFormat)),
                                  QString("Envoi %1").arg(i))
                        .ok());
    ASSERT_TRUE(db.commit().ok());
    show();
    ASSERT_EQ(grid()->model()->rowCount(), total);
    EXPECT_EQ(grid()->model()->columnCount(), 4);
    EXPECT_EQ(grid()->model()->headerData(0, Qt::Horizontal).toString(), "Sent on");
    EXPECT_EQ(grid()->model()->headerData(1, Qt::Horizontal).toString(), "Name");
    EXPECT_EQ(grid()->model()->headerData(2, Qt::Horizontal).toString(), "Result");
    EXPECT_EQ(grid()->model()->headerData(3, Qt::Horizontal).toString(), "Signs");
    EXPECT_EQ(grid()->currentIndex().row(), 0);
    for (int row : {0, HistoryListModel::kPageRows - 1, HistoryListModel::kPageRows, total - 1}) {
        EXPECT_EQ(window->list().entry(row)->Name, QString("Envoi %1").arg(total - row)) << row;
        EXPECT_EQ(window->list().entry(row)->Bianhao, total - row) << row;
        EXPECT_EQ(cell(row, 0), QDateTime(QDate(2024, 1, 1), QTime(0, 0))
                                    .addSecs((total - row) * 60)
                                    .toString(QLatin1String(kHistoryTimeFormat)))
            << row;
    }
    EXPECT_EQ(cell(total - 1, 0), "2024-01-01 00:01:00");
    EXPECT_EQ(cell(total - 1, 1), "Set the clock"); // the kind in the language in force

    // A send recorded while the window is open does not shift the pages; it
    // appears at the next refresh, on top.
    const qint64 late = db.InsertList(HistoryKind::Clock, "2024-02-01 00:00:00", "Tard").value;
    EXPECT_EQ(window->list().entry(total - 1)->Name, "Envoi 1");
    EXPECT_TRUE(window->list().outdated());
    window->hide();
    show();
    EXPECT_EQ(window->list().entry(0)->Name, "Tard");
    EXPECT_EQ(window->list().entry(0)->Bianhao, late);
}

// Each entry shows the name of its kind in the language in force; where the
// language's file has no name for a kind, the name it was recorded under.
TEST_F(HistoryWindowTest, TheListNamesEachEntryInTheLanguageInForce) {
    recordEachKind(); // recorded under French names (no apostrophes), listed newest first
    const QStringList recorded{"Luminosite",       "Jours speciaux",    "Programme de garde",
                               "Programme normal", "Heures douverture", "Luminosite",
                               "SET TIME"};
    dir.write("language/KLINGON.ini", "[NewMessage]\nHISTORYCLOCK=tlhIngan\n");
    QStringList klingon = recorded;
    klingon.last() = "tlhIngan";
    const struct {
        const char* language;
        QStringList names;
    } cases[] = {
        {"ENGLISH",
         {"Brightness", "Special days", "Duty program", "Normal program", "Opening hours",
          "Brightness", "Set the clock"}},
        {"KLINGON", klingon},
        {"Chinese", recorded}, // no file at all
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        Messages::load(c.language); // as the language window translates the windows
        window->hide();
        show();
        QStringList names;
        for (int row = 0; row < grid()->model()->rowCount(); ++row)
            names << cell(row, 1);
        EXPECT_EQ(names.join(" | ").toStdString(), c.names.join(" | ").toStdString());
    }
    // What the database holds stays as recorded.
    EXPECT_EQ(window->list().entry(0)->Name, "Luminosite");
    // Every shipped language names every kind.
    for (const char* language : {"FRANCAIS", "ENGLISH", "NEDERLANDS", "ITALIANO"})
        for (const QString& name : HistoryKindNamesOf(translationFile(language)))
            EXPECT_FALSE(name.isEmpty()) << language;
}

// Each entry says how its send ended; a failed one says why in its tool tip.
TEST_F(HistoryWindowTest, EveryEntryShowsHowItsSendEnded) {
    sendTo({"LD010-0006"});
    QList<qint64> ids;
    for (int i = 0; i < 3; ++i)
        ids << AddSendEntry(db, recording(SendKind::Clock)).Bianhao;
    ASSERT_TRUE(db.SetSendResult(ids[0], true, {}).ok());
    ASSERT_TRUE(db.SetSendResult(ids[1], false, "LD010-0006 clock: no answer").ok());
    // An entry of a history kept before the results were.
    ASSERT_TRUE(db.InsertList(HistoryKind::Clock, "2024-01-01 00:00:00", "older").ok());
    show();
    EXPECT_EQ(cell(3, 2), "Sent");
    EXPECT_EQ(cell(2, 2), "FAILED");
    EXPECT_EQ(grid()->model()->index(2, 2).data(Qt::ToolTipRole).toString(),
              "LD010-0006 clock: no answer");
    EXPECT_EQ(cell(1, 2), "Unfinished");
    EXPECT_EQ(cell(0, 2), "");
}

// The restore button on each kind: what the main window is asked to do
// next, with the entry's displays offered.
struct RestoreCase {
    HistoryKind kind; // in the order recordEachKind() records them
    HistoryFollowUp followUp;
    std::optional<ProgramKind> shown;
};

TEST_F(HistoryWindowTest, RestoringAnEntryStartsItsFollowUp) {
    const RestoreCase cases[] = {
        {HistoryKind::Clock, HistoryFollowUp::SetTime, std::nullopt},
        {HistoryKind::Brightness, HistoryFollowUp::BrightnessSend, std::nullopt},
        {HistoryKind::OpeningHours, HistoryFollowUp::OpeningHoursSend, std::nullopt},
        {HistoryKind::NormalProgram, HistoryFollowUp::NormalSend, ProgramKind::Normal},
        {HistoryKind::DutyProgram, HistoryFollowUp::DutySend, ProgramKind::Duty},
        {HistoryKind::SpecialDays, HistoryFollowUp::SpecialDaysSend, std::nullopt},
        {HistoryKind::Brightness, HistoryFollowUp::DutyBrightnessSend, std::nullopt},
    };
    const QList<qint64> ids = recordEachKind();
    for (size_t i = 0; i < std::size(cases); ++i) {
        const RestoreCase& c = cases[i];
        SCOPED_TRACE(historyKindRow(c.kind).label);
        shown.clear();
        run->user.sends.clear();
        const std::array kept{current().programs[0].size(), current().programs[1].size()};
        show();
        selectRow(int(ids.size() - 1 - i)); // newest first
        ASSERT_EQ(window->list().entry(grid()->currentIndex().row())->Bianhao, ids[int(i)]);
        click("btn1");
        EXPECT_FALSE(window->isVisible());
        EXPECT_TRUE(told.isEmpty()) << told.join('\n').toStdString();
        EXPECT_TRUE(run->user.told.isEmpty()) << run->user.told.join('\n').toStdString();
        ASSERT_FALSE(run->user.sends.isEmpty());
        EXPECT_EQ(run->user.sends.first(), sendOf(c.followUp));
        EXPECT_EQ(offered(), (QStringList{"LD010-0006", "LD010-0007"}));
        EXPECT_EQ(run->desk.restorer().openHistory().Style, c.kind);
        if (c.shown) {
            EXPECT_EQ(shown, QList<ProgramKind>{*c.shown});
            EXPECT_EQ(current().DutyMode, *c.shown);
            const size_t p = size_t(*c.shown);
            EXPECT_EQ(current().programs[p].size(), sentItems[p]);
        } else {
            EXPECT_TRUE(shown.isEmpty());
            EXPECT_EQ(current().programs[0].size(), kept[0]);
            EXPECT_EQ(current().programs[1].size(), kept[1]);
        }
    }
}

TEST_F(HistoryWindowTest, WhatCouldNotBeRestoredIsTold) {
    sendTo({"LD010-0006"});
    buildProgram(ProgramKind::Normal);
    const HistoryWriteResult program = AddSendEntry(db, recording(SendKind::Full));
    ASSERT_TRUE(program.ok());
    const qint64 brightness =
        db.InsertList(HistoryKind::Brightness, "2024-05-02 10:00:00", "Luminosite").value;

    // A brightness entry without its brightness: the chooser still follows,
    // showing the current choice, but the user knows the entry's is lost.
    show();
    ASSERT_EQ(window->list().entry(0)->Bianhao, brightness);
    click("btn1");
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].startsWith(window->findChild<QLabel*>("lblNotRestored")->text()));
    EXPECT_TRUE(told[0].contains("brightness: the entry holds none")) << told[0].toStdString();
    ASSERT_EQ(run->user.sends.size(), 1);
    EXPECT_EQ(run->user.sends[0], sendOf(HistoryFollowUp::BrightnessSend));

    // A program entry whose snapshot is gone: told, the current program
    // kept, and no send of a program other than the entry's.
    ASSERT_TRUE(QFile::remove(dir.path(QString("temp/%1.db").arg(program.Bianhao))));
    editOneItem(ProgramKind::Normal);
    told.clear();
    run->user.sends.clear();
    show();
    selectRow(1);
    click("btn1");
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].contains("program: ")) << told[0].toStdString();
    EXPECT_TRUE(run->user.sends.isEmpty());
    EXPECT_EQ(current().programs[0].size(), 1);
}

TEST_F(HistoryWindowTest, RestoringFromAnEmptyListDoesNothing) {
    show();
    click("btn1");
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(run->desk.displays().restored());
    EXPECT_TRUE(run->user.sends.isEmpty());
    EXPECT_TRUE(told.isEmpty());
}

TEST_F(HistoryWindowTest, ClearAllAsksThenEmptiesTheHistoryAndTheSnapshots) {
    const qsizetype recorded = recordEachKind().size();
    show();
    ASSERT_EQ(grid()->model()->rowCount(), recorded);
    answer = false;
    click("btnBitBtn3");
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0], window->findChild<QLabel*>("lblAskClear")->text());
    EXPECT_EQ(grid()->model()->rowCount(), recorded);
    EXPECT_EQ(look().count("List"), recorded);

    answer = true;
    click("btnBitBtn3");
    EXPECT_EQ(grid()->model()->rowCount(), 0);
    for (const char* table : {"List", "Sn", "Bright", "Bright2", "Program"})
        EXPECT_EQ(look().count(table), 0) << table;
    EXPECT_TRUE(QDir(dir.path("temp")).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(told.isEmpty());
    EXPECT_TRUE(window->isVisible());
}

// The texts another process sends, as the main window reads them: which
// programs come back and which one is cleared.
enum class After { Kept, Restored, Cleared };
struct TextCase {
    const char* text;
    bool withDuty; // the history holds a duty program entry
    QList<ProgramKind> shown;
    After normal;
    After duty;
};

TEST_F(HistoryWindowTest, TextsFromAnotherProgramPressTheHiddenButtons) {
    using enum After;
    const TextCase cases[] = {
        {"ProgramShow", true, {ProgramKind::Normal, ProgramKind::Duty}, Restored, Restored},
        {"CurrenShow0", true, {ProgramKind::Normal}, Restored, Cleared},
        {"CurrenShow1", true, {ProgramKind::Duty}, Cleared, Restored},
        {"ProgramShow", false, {ProgramKind::Normal}, Restored, Kept},
        {"CurrenShow1", false, {}, Kept, Kept},
        {"HistoryShow", true, {}, Kept, Kept},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(std::string(c.text) + (c.withDuty ? " with duty" : " without duty"));
        ASSERT_TRUE(db.ClearHistory().ok());
        sendTo({"LD010-0006"});
        buildProgram(ProgramKind::Normal);
        sentItems[0] = model.programs[0].size();
        SendEntry normal = recording(SendKind::Full);
        normal.NormalTimeSnapshot = validateHours(9, false);
        ASSERT_TRUE(AddSendEntry(db, normal).ok());
        buildProgram(ProgramKind::Duty);
        sentItems[1] = model.programs[1].size();
        if (c.withDuty) {
            SendEntry duty = recording(SendKind::Full, ProgramKind::Duty);
            duty.SpecialTimeSnapshot = validateDays(10);
            ASSERT_TRUE(AddSendEntry(db, duty).ok());
        }
        // Both programs being edited hold one item.
        for (ProgramKind k : {ProgramKind::Duty, ProgramKind::Normal})
            editOneItem(k);
        const std::array kept{current().programs[0].size(), current().programs[1].size()};
        shown.clear();
        told.clear();
        window->hide();

        run->desk.receiveText(c.text);
        const bool shownOnly = QString(c.text) == "HistoryShow";
        EXPECT_EQ(window->isVisible(), shownOnly);
        // As vectors: QList's == hands memcmp a null pointer for two empty
        // lists, which UBSan reports.
        EXPECT_EQ(std::vector<ProgramKind>(shown.begin(), shown.end()),
                  std::vector<ProgramKind>(c.shown.begin(), c.shown.end()));
        EXPECT_FALSE(run->desk.displays().restored());
        EXPECT_TRUE(run->user.sends.isEmpty());
        EXPECT_TRUE(told.isEmpty()) << told.join('\n').toStdString();
        const After after[] = {c.normal, c.duty};
        for (size_t p = 0; p < 2; ++p) {
            const int expected = after[p] == Kept      ? kept[p]
                                 : after[p] == Cleared ? 0
                                                       : sentItems[p];
            EXPECT_EQ(current().programs[p].size(), expected) << "program " << p;
        }
    }
}

TEST(HistoryWindowLook, DemoShowsEveryTextInFull) {
    crosstest::TempDataFolder data;
    crosstest::expectDemosLookRight({{"frmHistory", DemoHistory}});
}

} // namespace
