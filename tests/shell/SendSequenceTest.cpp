// The desktop program's send sequence end to end: the main window's buttons
// and menus, every window of the sequence driven offscreen as a user would,
// the status window, the history, and a simulated sign on a pseudo-terminal.
#include "AnsweringUser.h"
#include "ModalDriver.h"
#include "history/HistoryListModel.h"
#include "history/HistorySql.h"
#include "history/HistoryWriter.h"
#include "history/ui/HistoryWindow.h"
#include "link/ui/PortErrorWindow.h"
#include "link/ui/StatusWindow.h"
#include "programs/ItemEditor.h"
#include "programs/ProgramCodes.h"
#include "programs/ProgramFileActions.h"
#include "send/SendFixture.h"
#include "send/SendHistory.h"
#include "settings/IniFile.h"
#include "settings/Localization.h"
#include "shell/Desk.h"
#include "shell/ui/DesktopWindows.h"
#include "shell/ui/LogWindow.h"
#include "shell/ui/MainWindow.h"
#include "support/SampleAssets.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <map>

using namespace cross;
using crosstest::clickButton;
using crosstest::ModalDriver;

namespace {

void click(QWidget* window, const char* button) {
    clickButton(window, button);
}

// The display selection: ticks every LD0 display, synchronises, "OK".
void tickBothAndSynchronise(QWidget* window) {
    auto* list = window->findChild<QListWidget*>("CheckListBox1");
    for (int row = 0; row < list->count(); ++row)
        if (list->item(row)->checkState() == Qt::Unchecked)
            list->item(row)->setCheckState(Qt::Checked); // as a click on its box
    window->findChild<QGroupBox*>("rg1")->findChildren<QRadioButton*>().first()->click();
    click(window, "Button1");
}

// The display selection: ticks every display, "OK".
void tickBoth(QWidget* window) {
    auto* list = window->findChild<QListWidget*>("CheckListBox1");
    for (int row = 0; row < list->count(); ++row)
        list->item(row)->setCheckState(Qt::Checked);
    click(window, "Button1");
}

class SendSequenceTest : public crosstest::SendFixture {
  protected:
    // The main window of a run with `displays` known, its normal program of
    // a clock and a date item and its duty program of a clock item, linked
    // to a simulated sign (none when `options` is empty).
    void open(const QStringList& displays, std::optional<SimulatorOptions> options = {},
              int fast = 0) {
        ASSERT_FALSE(crosstest::SampleAssetsFolder().isEmpty());
        for (const QString& d : displays)
            data.write("Regedit/" + d + ".ini", "[system]\nusing=0\n");
        IniFile settings(data.path("tiaoping.ini"));
        settings.writeString("Language", "Language", "FRANCAIS");
        windows.createAll("FRANCAIS");
        w = windows.tpform;
        user().onAsk = [this](Question q) {
            asked << QuestionText(q);
            exchangeOpenDuringQuestion = button("button6")->isEnabled() ||
                                         action("TimeMenu")->isEnabled() ||
                                         action("ReglerHeure1")->isEnabled();
            if (whileAsked)
                whileAsked();
            return q == Question::SaveBeforeSending ? saveAnswer : sendAnswer;
        };
        user().chosen = data.path("saved.db");
        SignLink& link = desk().link();
        link.selection().manualMode = true;
        link.selection().manualDevice = QStringLiteral("/dev/no-such-transmitter");
        if (options) {
            startSign(*options, fast);
            link.selection().manualDevice = sim->devicePath();
            link.setWaiter(fast > 0 ? static_cast<Waiter&>(*fastWaiter) : skipping);
        }
        for (const auto& [kind, types] :
             {std::pair{ProgramKind::Duty, QList<int>{TimeEditor}},
              std::pair{ProgramKind::Normal, QList<int>{TimeEditor, DateEditor}}}) {
            desk().selectItem(kind, -1);
            for (int type : types) {
                desk().chooseType(type);
                desk().commitItem();
            }
        }
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    }

    Desk& desk() { return windows.desk(); }
    crosstest::AnsweringUser& user() { return answered.user(); }
    QPushButton* button(const char* name) { return w->findChild<QPushButton*>(name); }
    QAction* action(const char* name) { return w->findChild<QAction*>(name); }
    void selectProgram(ProgramKind kind) { desk().selectItem(kind, 0); }
    int historyEntries() const {
        if (!QFileInfo::exists(data.path("history.db")))
            return 0;
        return crosstest::OtherConnection(data.path("history.db")).count("List");
    }

    // SET TIME to LD010-0006 and LD010-0007, which never answers.
    void setClockWithOneSilent() {
        SimulatorOptions o;
        o.absent = {"LD010-0007"};
        open({"LD010-0006", "LD010-0007"}, o, 25);
        driver.answers["FRegeditShow"] = tickBoth;
        action("TimeMenu")->trigger();
        ASSERT_EQ(frameNames(), (QStringList{"LD010-0006 clock", "LD010-0007 clock"}));
    }

    crosstest::AnsweredWindows answered;
    DesktopWindows& windows = answered.windows;
    MainWindow* w = nullptr;
    ModalDriver driver;
    QStringList asked;
    Answer saveAnswer = Answer::No;
    Answer sendAnswer = Answer::Yes;
    // Runs while a question of the send is asked.
    std::function<void()> whileAsked;
    // Whether a send button or an exchange's menu entry was enabled.
    bool exchangeOpenDuringQuestion = true;
};

// `button6` through the selection, the brightness chooser, the opening hours
// and both questions to the status window; the sign gets everything in
// order, the history one entry.
TEST_F(SendSequenceTest, FullSendFromButton6ThroughEveryWindow) {
    open({"LD010-0006", "LD010-0007"}, SimulatorOptions{});
    driver.answers["FRegeditShow"] = tickBothAndSynchronise;
    driver.answers["frmNewBright"] = [](QWidget* window) {
        click(window, "btn9");
        click(window, "Button1");
    };
    driver.answers["timeForm"] = [](QWidget* window) { click(window, "Button9"); };
    QTest::mouseClick(button("button6"), Qt::LeftButton);

    EXPECT_EQ(driver.shown, (QStringList{"FRegeditShow", "frmNewBright", "timeForm"}));
    EXPECT_EQ(asked, (QStringList{Messages::text("Savehint"), Messages::text("Sendhint")}));
    EXPECT_TRUE(user().told.isEmpty()) << user().told.join("\n").toStdString();
    EXPECT_FALSE(exchangeOpenDuringQuestion);
    EXPECT_TRUE(button("button6")->isEnabled());

    QStringList expected{"LD010-0006 sync", "LD010-0007 sync"};
    for (const QString serial : {"LD010-0006", "LD010-0007"})
        for (const char* step : {"clock", "brightness", "opening hours", "switch-off time",
                                 "switch-on time", "record 1 F3 01", "record 2 F2 01"})
            expected << serial + " " + step;
    expected << "Startdisplay";
    EXPECT_EQ(frameNames(), expected);
    const QList<QJsonObject> sent = frames();
    EXPECT_EQ(sent[0]["fields"].toObject()["master"], "LD010-0006");
    EXPECT_EQ(sent[3]["fields"].toObject()["level"], "2"); // "Normale"
    EXPECT_EQ(historyEntries(), 1);

    StatusWindow* status = windows.formerror;
    ASSERT_TRUE(status->isVisible());
    auto* label = status->findChild<QLabel*>("Label1");
    // One line per display, once the signs have answered.
    EXPECT_EQ(label->text(), Messages::text("SendDisplayOk").arg("LD010-0006") + "\n" +
                                 Messages::text("SendDisplayOk").arg("LD010-0007"));
    EXPECT_FALSE(status->findChild<QPushButton*>("btnCancel")->isVisible());
    EXPECT_EQ(label->palette().color(QPalette::WindowText).rgba(), kStatusGreen);
    click(status, "Button1");
    EXPECT_FALSE(status->isVisible());
}

// Several displays: starting a program chooses them for the run, and later
// sends go straight to the brightness chooser.
TEST_F(SendSequenceTest, DisplaysChosenAtStartServeEverySend) {
    open({"GB010-0003", "LD010-0006", "LD010-0007"}, SimulatorOptions{});
    driver.answers["FRegeditShow"] = [](QWidget* window) {
        auto* list = window->findChild<QListWidget*>("CheckListBox1");
        list->item(2)->setCheckState(Qt::Checked);
        click(window, "Button1");
    };
    sendAnswer = Answer::Cancel; // keep the items
    QTest::mouseClick(button("btn11"), Qt::LeftButton);
    EXPECT_EQ(driver.shown, QStringList{"FRegeditShow"});
    EXPECT_EQ(desk().model().CurrentFamily, FamilyOfSerial("LD010-0007"));

    driver.shown.clear();
    driver.answers["frmNewBright"] = [](QWidget* window) { click(window, "Button1"); };
    driver.answers["timeForm"] = [](QWidget* window) { click(window, "Button9"); };
    sendAnswer = Answer::Yes;
    selectProgram(ProgramKind::Normal);
    QTest::mouseClick(button("button6"), Qt::LeftButton);
    EXPECT_EQ(driver.shown, (QStringList{"frmNewBright", "timeForm"}));
    EXPECT_EQ(frameNames().first(), "LD010-0007 sync");
    EXPECT_EQ(frameNames().filter("LD010-0006").size(), 0);
}

// Closing a window of the sequence without validating, or declining the
// send, sends and records nothing; "yes" to saving saves all the same.
TEST_F(SendSequenceTest, CancellingAnyStepSendsAndRecordsNothing) {
    open({"LD010-0006", "LD010-0007"}, SimulatorOptions{});
    struct Case {
        const char* name;
        ProgramKind kind;
        QStringList validated; // the windows answered; the next one is closed
        bool save;
        QStringList shown;
    };
    const Case cases[] = {
        {"selection closed", ProgramKind::Normal, {}, false, {"FRegeditShow"}},
        {"brightness closed",
         ProgramKind::Normal,
         {"FRegeditShow"},
         false,
         {"FRegeditShow", "frmNewBright"}},
        {"opening hours closed",
         ProgramKind::Normal,
         {"FRegeditShow", "frmNewBright"},
         false,
         {"FRegeditShow", "frmNewBright", "timeForm"}},
        {"special days closed",
         ProgramKind::Duty,
         {"FRegeditShow", "frmNewBright"},
         false,
         {"FRegeditShow", "frmNewBright", "newTime"}},
        {"saved, not sent",
         ProgramKind::Normal,
         {"FRegeditShow", "frmNewBright", "timeForm"},
         true,
         {"FRegeditShow", "frmNewBright", "timeForm"}},
    };
    const std::map<QString, ModalDriver::Answer> validate{
        {"FRegeditShow", tickBothAndSynchronise},
        {"frmNewBright", [](QWidget* window) { click(window, "Button1"); }},
        {"timeForm", [](QWidget* window) { click(window, "Button9"); }},
    };
    for (const Case& c : cases) {
        driver.answers.clear();
        driver.shown.clear();
        for (const QString& name : c.validated)
            driver.answers[name] = validate.at(name);
        saveAnswer = c.save ? Answer::Yes : Answer::No;
        sendAnswer = Answer::No;
        selectProgram(c.kind);
        QTest::mouseClick(button(c.kind == ProgramKind::Normal ? "button6" : "cxButton5"),
                          Qt::LeftButton);
        EXPECT_EQ(driver.shown, c.shown) << c.name;
        EXPECT_FALSE(windows.formerror->isVisible()) << c.name;
        EXPECT_TRUE(button(c.kind == ProgramKind::Normal ? "button6" : "cxButton5")->isEnabled())
            << c.name;
    }
    EXPECT_TRUE(frames().isEmpty());
    EXPECT_EQ(historyEntries(), 0);
    EXPECT_TRUE(QFileInfo::exists(data.path("saved.db")));
}

// A sign that never answers: the clock command of the menu ends in red with
// the troubleshooting advice, and "OK" closes the window.
TEST_F(SendSequenceTest, SilentSignShowsAnswerErrorInRed) {
    SimulatorOptions o;
    o.absent = {"LD010-0006"};
    open({"LD010-0006"}, o, 25);
    action("TimeMenu")->trigger();
    EXPECT_TRUE(driver.shown.isEmpty());
    EXPECT_EQ(frameNames(), QStringList{"LD010-0006 clock"});
    StatusWindow* status = windows.formerror;
    ASSERT_TRUE(status->isVisible());
    auto* label = status->findChild<QLabel*>("Label1");
    EXPECT_EQ(label->text(),
              Messages::text("SendDisplayMissed")
                  .arg("LD010-0006", Messages::text("StepClock"), Messages::text("NoAnswer")));
    EXPECT_EQ(label->palette().color(QPalette::WindowText).rgba(), kStatusRed);
    EXPECT_TRUE(status->findChild<QWidget*>("Panel1")->isVisible());
    EXPECT_TRUE(status->findChild<QPushButton*>("Button1")->isEnabled());
    EXPECT_EQ(historyEntries(), 1);
}

// No transmitter: the driver-problem window instead of the status window.
TEST_F(SendSequenceTest, MissingDeviceShowsTheDriverProblem) {
    open({"LD010-0006"});
    action("TimeMenu")->trigger();
    EXPECT_FALSE(windows.formerror->isVisible());
    EXPECT_TRUE(windows.frmPortErr->isVisible());
    EXPECT_TRUE(action("TimeMenu")->isEnabled());
}

// The language chosen in the menu's window reaches every open window; Ctrl+0
// anywhere writes the translators' template of all of them.
TEST_F(SendSequenceTest, LanguageRetranslatesEveryOpenWindow) {
    open({"LD010-0006"});
    driver.closeOthers = false;
    ASSERT_TRUE(
        desk().history().InsertList(HistoryKind::Clock, "2024-05-01 10:00:00", "SET TIME").ok());
    for (QWidget* window : windows.all())
        if (window->objectName() != "languageForm") // it comes up from the menu
            window->show();
    driver.answers["languageForm"] = [](QWidget* window) {
        window->findChild<QComboBox*>()->setEditText("ENGLISH");
        click(window, "Button1");
    };
    action("Language1")->trigger();
    EXPECT_TRUE(driver.shown.contains("languageForm"));
    const IniDocument english = translationFile("ENGLISH");
    int translated = 0;
    for (QWidget* window : windows.all()) {
        const QString caption =
            english.readString("Translations", window->objectName() + ".Caption");
        if (caption.isEmpty())
            continue;
        EXPECT_EQ(window->windowTitle(), caption) << window->objectName().toStdString();
        ++translated;
    }
    EXPECT_GE(translated, 10);
    EXPECT_EQ(Messages::text("SendingOk"), english.readString("Message", "SendingOk"));
    // The open history list names its entries and columns in the new language.
    const QAbstractItemModel* history = windows.frmHistory->findChild<QTableView*>()->model();
    EXPECT_EQ(history->headerData(1, Qt::Horizontal).toString().toStdString(), "Name");
    EXPECT_EQ(history->index(0, 1).data().toString().toStdString(), "Set the clock");
    // A control without a caption is spoken in the new language too.
    EXPECT_EQ(w->findChild<QWidget*>("Memo2")->accessibleName(),
              english.readString("NewMessage", "SpokenText"));

    QTest::keyClick(button("button6"), Qt::Key_0, Qt::ControlModifier);
    const IniDocument example = IniDocument::load(data.path("example.ini"));
    for (const char* key : {"FRegeditShow.Caption", "formerror.Button1.Caption", "timeForm.Caption",
                            "frmNewBright.Caption", "setform.Caption"})
        EXPECT_FALSE(example.readString("Translations", key).isEmpty()) << key;
}

// A close asked for while a send runs waits for it, then happens.
TEST_F(SendSequenceTest, ACloseDuringASendHappensWhenItEnds) {
    open({"LD010-0006"}, SimulatorOptions{});
    driver.answers["frmNewBright"] = [](QWidget* window) { click(window, "Button1"); };
    driver.answers["timeForm"] = [](QWidget* window) { click(window, "Button9"); };
    bool closedAtOnce = true;
    whileAsked = [&] {
        if (desk().sending() && closedAtOnce)
            closedAtOnce = w->close();
    };
    saveAnswer = Answer::No;
    QTest::mouseClick(button("button6"), Qt::LeftButton);
    EXPECT_FALSE(closedAtOnce);
    EXPECT_EQ(frameNames().size(), 9); // the whole send went out
    // The program was not saved: the close asked, "yes" saved it, then closed.
    EXPECT_TRUE(user().asked.contains(
        QuestionText(Question::SaveBeforeClosing, Messages::text("ProgramName"))));
    EXPECT_TRUE(QFileInfo::exists(data.path("saved.db")));
    EXPECT_FALSE(w->isVisible());
}

// While a send runs, neither the history window nor a text of another
// process restores anything; the program sent stays as it was.
TEST_F(SendSequenceTest, ARestoreIsRefusedWhileASendRuns) {
    open({"LD010-0006"}, SimulatorOptions{});
    driver.answers["frmNewBright"] = [](QWidget* window) { click(window, "Button1"); };
    driver.answers["timeForm"] = [](QWidget* window) { click(window, "Button9"); };
    QTest::mouseClick(button("button6"), Qt::LeftButton);
    ASSERT_EQ(historyEntries(), 1); // an entry of the two items
    desk().chooseType(TemperatureEditor);
    desk().commitItem();
    const std::vector<ProgramEntry> before = desk().model().programs[0].entries;
    ASSERT_EQ(before.size(), 3u);

    HistoryWindow* history = windows.frmHistory;
    history->showRequested(false);
    bool restoreUsable = true;
    bool clearUsable = true;
    driver.answers["frmNewBright"] = [&](QWidget* window) {
        desk().receiveText("CurrenShow0");
        auto* restore = history->findChild<QPushButton*>("btn1");
        restoreUsable = restore->isEnabled();
        clearUsable = history->findChild<QPushButton*>("btnBitBtn3")->isEnabled();
        EXPECT_FALSE(desk().clearHistory().ok());
        QTest::mouseClick(restore, Qt::LeftButton);
        click(window, "Button1");
    };
    QTest::mouseClick(button("button6"), Qt::LeftButton);
    EXPECT_FALSE(restoreUsable);
    EXPECT_FALSE(clearUsable);
    EXPECT_EQ(desk().model().programs[0].entries, before);
    EXPECT_EQ(historyEntries(), 2);
    EXPECT_EQ(frameNames().filter(" record ").size(), 2 + 3);
    const QList<QMessageBox*> refusals = w->findChildren<QMessageBox*>("refusal");
    ASSERT_EQ(refusals.size(), 1); // two refusals, one box
    EXPECT_EQ(refusals[0]->text(), Messages::text("Busy"));
    // Once the send has ended, restoring works again.
    EXPECT_TRUE(history->findChild<QPushButton*>("btn1")->isEnabled());
}

// The desktop program's send and the command line's dry run of the same
// program to the same displays put the same bytes on the line.
TEST_F(SendSequenceTest, TheDesktopAndTheCommandLineSendTheSameBytes) {
    open({"LD010-0006", "LD010-0007"}, SimulatorOptions{});
    const QDateTime at(QDate(2021, 1, 3), QTime(9, 5, 7));
    desk().setLocalTime([at] { return at; });
    driver.answers["FRegeditShow"] = [](QWidget* window) {
        auto* list = window->findChild<QListWidget*>("CheckListBox1");
        for (int row = 0; row < list->count(); ++row)
            list->item(row)->setCheckState(Qt::Checked);
        click(window, "Button1");
    };
    driver.answers["frmNewBright"] = [](QWidget* window) { click(window, "Button1"); };
    driver.answers["timeForm"] = [](QWidget* window) { click(window, "Button9"); };
    QTest::mouseClick(button("button6"), Qt::LeftButton);
    QStringList desktop;
    for (const QJsonObject& f : frames())
        if (f.contains("frame"))
            desktop << f["frame"].toString();
    ASSERT_GT(desktop.size(), 10);

    ProgramModel program = desk().model();
    ASSERT_TRUE(SaveProgramFile(program, ProgramKind::Normal, data.path("same.db")).ok);
    const crosstest::RunResult dry = crosstest::runCrossctl(
        {"--data-dir", data.path(), "send", data.path("same.db"), "--serial", "LD010-0006",
         "--serial", "LD010-0007", "--dry-run", "--at", at.toString(Qt::ISODate)});
    ASSERT_EQ(dry.exitCode, 0) << dry.err.toStdString();
    // Each write of the dry run, but the transfers' closing bytes, holds the
    // frame or record the sign read from the desktop program, in order.
    QStringList line;
    for (const QString& l : dry.out.split('\n', Qt::SkipEmptyParts))
        if (l.startsWith("  ") && l.trimmed() != "FF 28")
            line << l.trimmed();
    line.removeLast(); // "Startdisplay", which the sign logs without its bytes
    ASSERT_EQ(line.size(), desktop.size()) << line.join('\n').toStdString() << "\n--\n"
                                           << desktop.join('\n').toStdString();
    for (int i = 0; i < line.size(); ++i)
        EXPECT_TRUE(line[i].contains(desktop[i])) << i << ": " << line[i].toStdString();
}

// A brightness send restored from the history window goes back to the
// program it was sent for, whichever program is edited now: the duty
// program's choice returns to its keys and goes out with the duty command.
TEST_F(SendSequenceTest, RestoredBrightnessIsSentAgainToItsProgram) {
    open({"LD010-0006"}, SimulatorOptions{});
    driver.answers["frmNewBright"] = [](QWidget* window) {
        click(window, "btn9"); // "Normale"
        click(window, "Button1");
    };
    selectProgram(ProgramKind::Duty);
    action("BrightMenu")->trigger();
    ASSERT_EQ(frameNames(), QStringList{"LD010-0006 duty brightness"});

    IniFile(data.path("tiaoping.ini")).writeString("bright", "Sbrightauto", "1");
    selectProgram(ProgramKind::Normal);
    driver.answers["frmNewBright"] = [](QWidget* window) { click(window, "Button1"); };
    windows.frmHistory->showRequested(true);
    QTest::mouseClick(windows.frmHistory->findChild<QPushButton*>("btn1"), Qt::LeftButton);

    EXPECT_EQ(frameNames(),
              (QStringList{"LD010-0006 duty brightness", "LD010-0006 duty brightness"}));
    const QList<QJsonObject> sent = frames();
    for (const QJsonObject& f : sent)
        EXPECT_EQ(f["fields"].toObject()["level"], "2");
    EXPECT_EQ(IniDocument::load(data.path("tiaoping.ini")).readInteger("bright", "Sbrightauto", 0),
              2);
    EXPECT_EQ(historyEntries(), 2);
}

// The menu entries and the popup open their windows.
TEST_F(SendSequenceTest, MenusOpenTheirWindows) {
    open({"LD010-0006"});
    action("ReglerHeure1")->trigger();
    selectProgram(ProgramKind::Normal);
    action("Times")->trigger();
    EXPECT_EQ(driver.shown, (QStringList{"setform", "FDTsel"}));
}

// A display that got everything keeps its line green in an account that is
// red for the one that missed something.
TEST_F(SendSequenceTest, TheFinalAccountColoursEachDisplaysLine) {
    ASSERT_NO_FATAL_FAILURE(setClockWithOneSilent());
    const QString account = windows.formerror->findChild<QLabel*>("Label1")->text();
    const auto coloured = [](QRgb colour, const QString& line) {
        return QStringLiteral("color:%1\">%2</span>")
            .arg(QColor::fromRgba(colour).name(), line.toHtmlEscaped());
    };
    EXPECT_TRUE(
        account.contains(coloured(kStatusGreen, Messages::text("SendDisplayOk").arg("LD010-0006"))))
        << account.toStdString();
    EXPECT_TRUE(
        account.contains(coloured(kStatusRed, Messages::text("SendDisplayMissed")
                                                  .arg("LD010-0007", Messages::text("StepClock"),
                                                       Messages::text("NoAnswer")))))
        << account.toStdString();
}

// A send to two displays, one of which never answers, through the real
// windows: the run log holds one line per exchange with its bytes, the log
// window shows it (bytes folded in on demand) and saves it, and the last
// send's log and bytes are kept in the data folder.
TEST_F(SendSequenceTest, TheRunLogKeepsEveryExchangeWithItsBytes) {
    ASSERT_NO_FATAL_FAILURE(setClockWithOneSilent());

    const RunLog& log = desk().runLog();
    QList<const RunLogLine*> exchanges;
    for (const RunLogLine& line : log.lines())
        if (!line.step.isEmpty())
            exchanges << &line;
    ASSERT_EQ(exchanges.size(), 2);
    EXPECT_EQ(exchanges[0]->display, "LD010-0006");
    EXPECT_TRUE(exchanges[0]->ok);
    EXPECT_EQ(exchanges[0]->step, Messages::text("StepClock"));
    EXPECT_FALSE(exchanges[0]->bytes.filter(" tx ").isEmpty());
    EXPECT_FALSE(exchanges[0]->bytes.filter(" rx AA").isEmpty());
    EXPECT_EQ(exchanges[1]->display, "LD010-0007");
    EXPECT_FALSE(exchanges[1]->ok);
    EXPECT_TRUE(exchanges[1]->result.startsWith(Messages::text("NoAnswer")));
    EXPECT_TRUE(exchanges[1]->bytes.filter(" rx ").isEmpty());
    // The link's ring kept the bytes of the send, the trace being off: the
    // same the log lines hold.
    const QStringList trace = desk().workflow().lastSendTrace();
    const qsizetype written =
        exchanges[0]->bytes.filter(" tx ").size() + exchanges[1]->bytes.filter(" tx ").size();
    EXPECT_GE(written, 2);
    EXPECT_EQ(trace.filter(" tx ").size(), written);

    action("LogMenu")->trigger();
    auto* text = windows.log->findChild<QPlainTextEdit*>("redt2");
    ASSERT_TRUE(text);
    EXPECT_TRUE(text->toPlainText().contains("LD010-0007"));
    EXPECT_FALSE(text->toPlainText().contains(" tx "));
    windows.log->findChild<QCheckBox*>("chkBytes")->click();
    EXPECT_TRUE(text->toPlainText().contains(" rx AA"));
    // A send while the window stands open appears at once.
    const int shown = text->toPlainText().count('\n');
    action("TimeMenu")->trigger();
    EXPECT_GT(text->toPlainText().count('\n'), shown);

    windows.log->setChooseFile([this](const QString& proposed) {
        EXPECT_TRUE(proposed.startsWith(data.path("crossdesk-log-")));
        return data.path("saved-log.txt");
    });
    QStringList told;
    windows.log->setMessage([&told](const QString& t) { told << t; });
    QTest::mouseClick(windows.log->findChild<QPushButton*>("btnSave"), Qt::LeftButton);
    QFile saved(data.path("saved-log.txt"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(saved.readAll()), log.text(true));
    EXPECT_TRUE(told.isEmpty());
    // A folder that does not exist: told, in the user's language.
    windows.log->setChooseFile([this](const QString&) { return data.path("no/such/log.txt"); });
    windows.log->save();
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].startsWith(Messages::text("LogNotSaved").section('%', 0, 0)));

    QFile kept(data.path("logs/last-send-trace.txt"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(kept.readAll()).count(" tx "),
              desk().workflow().lastSendTrace().filter(" tx ").size());
}

// The history window's resend button sends the selected entry again only to
// the display that missed it, through the run's resend.
TEST_F(SendSequenceTest, TheHistoryWindowResendsToTheDisplayThatMissed) {
    ASSERT_NO_FATAL_FAILURE(setClockWithOneSilent());
    windows.formerror->close();

    HistoryWindow* history = windows.frmHistory;
    history->showRequested(true);
    auto* grid = history->findChild<QTableView*>("DBGrid1");
    const QString received =
        grid->model()->index(0, HistoryListModel::DisplaysColumn).data().toString();
    EXPECT_TRUE(received.contains(Messages::text("HistoryDisplayOk").arg("LD010-0006")));
    EXPECT_TRUE(received.contains(
        Messages::text("HistoryDisplayMissed").arg("LD010-0007", Messages::text("StepClock"))));
    auto* resend = history->findChild<QPushButton*>("btnResend");
    ASSERT_TRUE(resend->isEnabled());
    driver.shown.clear();
    QTest::mouseClick(resend, Qt::LeftButton);
    // One display: no selection window; only it gets the clock again.
    EXPECT_TRUE(driver.shown.isEmpty()) << driver.shown.join(",").toStdString();
    EXPECT_EQ(frameNames(),
              (QStringList{"LD010-0006 clock", "LD010-0007 clock", "LD010-0007 clock"}));
    EXPECT_EQ(historyEntries(), 2);

    // An entry every display received: nothing to resend.
    history->showRequested(true);
    grid->selectRow(0); // the resend, which LD010-0007 missed again
    EXPECT_TRUE(resend->isEnabled());
    history->hide();
    desk().giveDisplays({"LD010-0006"});
    action("TimeMenu")->trigger();
    history->showRequested(true);
    grid->selectRow(0);
    EXPECT_FALSE(resend->isEnabled());
}

// The status window's resend after a duty send that one display missed
// sends that duty program, with its brightness, while the normal one is
// edited: and the new entry is a duty program's.
TEST_F(SendSequenceTest, TheStatusWindowResendsTheSendItShowed) {
    SimulatorOptions o;
    o.absent = {"LD010-0007"};
    open({"LD010-0006", "LD010-0007"}, o, 25);
    IniFile(data.path("tiaoping.ini")).writeInteger("bright", "Sbrightauto", 2);
    IniFile(data.path("tiaoping.ini")).writeInteger("bright", "Sbright", 3);
    driver.answers["FRegeditShow"] = tickBoth;
    driver.answers["frmNewBright"] = [](QWidget* window) { click(window, "Button1"); };
    driver.answers["newTime"] = [](QWidget* window) { click(window, "Button1"); };
    selectProgram(ProgramKind::Duty);
    QTest::mouseClick(button("cxButton5"), Qt::LeftButton);
    ASSERT_EQ(historyEntries(), 1);
    StatusWindow* status = windows.formerror;
    auto* resend = status->findChild<QPushButton*>("btnResend");
    ASSERT_TRUE(resend->isVisible());

    // The normal program is edited now, with other settings; the sign is back.
    selectProgram(ProgramKind::Normal);
    IniFile(data.path("tiaoping.ini")).writeInteger("bright", "Sbright", 1);
    sim->clearFrames();
    sim.reset();
    startSign();
    desk().link().selection().manualDevice = sim->devicePath();
    desk().link().setWaiter(skipping);
    QTest::mouseClick(resend, Qt::LeftButton);
    EXPECT_TRUE(user().told.isEmpty()) << user().told.join("\n").toStdString();

    QStringList records;
    QString brightness;
    for (const QJsonObject& f : frames()) {
        if (f["kind"] == "raw")
            continue; // "Startdisplay"
        EXPECT_EQ(f["serial"].toString(), "LD010-0007");
        if (f["kind"] == "record")
            records << QString::number(f["fields"].toObject()["item"].toInt());
        else if (f["command"] == "DE" || f["command"] == "DC")
            brightness = f["frame"].toString();
    }
    EXPECT_EQ(records, (QStringList{"100"})); // the duty program's one item
    EXPECT_TRUE(brightness.contains("DE 33")) << brightness.toStdString();
    ASSERT_EQ(historyEntries(), 2);
    const crosstest::OtherConnection db(data.path("history.db"));
    EXPECT_EQ(db.rows("SELECT ID FROM List WHERE Bianhao = 2"), (QList<QVariantList>{{"5"}}));
    EXPECT_EQ(db.rows("SELECT Bright FROM Bright2 WHERE ID = 2"), (QList<QVariantList>{{3}}));
}

// A send whose program was killed stays unfinished; the history window
// sends it again to every display it did not confirm.
TEST_F(SendSequenceTest, TheHistoryWindowResendsASendThatNeverEnded) {
    open({"LD010-0006", "LD010-0007"}, SimulatorOptions{});
    {
        // The entry as a killed send leaves it: recorded, never ended.
        HistoryDatabase db;
        SendPlan plan;
        plan.kind = SendKind::Clock;
        plan.displays = {"LD010-0006", "LD010-0007"};
        HistoryNames names;
        names.TimeMenu = "SET TIME";
        const HistoryWriteResult r = AddSendEntry(db, SendEntryOf(plan, names, {}));
        ASSERT_TRUE(r.ok()) << r.status.detail.toStdString();
    }
    HistoryWindow* history = windows.frmHistory;
    history->showRequested(true);
    auto* resend = history->findChild<QPushButton*>("btnResend");
    ASSERT_TRUE(resend->isEnabled());
    QTest::mouseClick(resend, Qt::LeftButton);
    EXPECT_EQ(frameNames(), (QStringList{"LD010-0006 clock", "LD010-0007 clock"}));
    EXPECT_EQ(historyEntries(), 2);
}

} // namespace
