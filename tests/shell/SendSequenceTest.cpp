// The desktop program's send sequence end to end: the main window's buttons
// and menus, every window of the sequence driven offscreen as a user would,
// the status window, the history, and a simulated sign on a pseudo-terminal.
#include "history/HistorySql.h"
#include "history/ui/HistoryWindow.h"
#include "link/ui/PortErrorWindow.h"
#include "link/ui/StatusWindow.h"
#include "programs/ItemEditor.h"
#include "programs/ProgramCodes.h"
#include "send/SendFixture.h"
#include "settings/IniFile.h"
#include "settings/Localization.h"
#include "shell/AppState.h"
#include "shell/ui/DesktopWindows.h"
#include "shell/ui/MainWindow.h"
#include "support/SampleAssets.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <map>

using namespace cross;

namespace {

// Answers each modal window as it comes up, by its object name, and notes
// which came up. Windows without an answer are closed.
class ModalDriver {
  public:
    using Answer = std::function<void(QWidget* window)>;
    std::map<QString, Answer> answers;
    QStringList shown;
    bool closeOthers = true;

    ModalDriver() {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { look(); });
        m_timer.start(5);
    }

  private:
    void look() {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == m_last)
            return;
        m_last = modal;
        if (!modal)
            return;
        shown << modal->objectName();
        const auto answer = answers.find(modal->objectName());
        if (answer != answers.end())
            answer->second(modal);
        else if (closeOthers)
            modal->close();
        // A window answered and closed may come up again before this looks
        // once more.
        if (!modal->isVisible())
            m_last = nullptr;
    }

    QTimer m_timer;
    QWidget* m_last = nullptr;
};

void click(QWidget* window, const char* button) {
    auto* b = window->findChild<QAbstractButton*>(QLatin1String(button));
    ASSERT_NE(b, nullptr) << button;
    QTest::mouseClick(b, Qt::LeftButton);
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
        w->dialogs().ask = [this](const QString& q) {
            asked << q;
            exchangeOpenDuringQuestion = button("button6")->isEnabled() ||
                                         action("TimeMenu")->isEnabled() ||
                                         action("ReglerHeure1")->isEnabled();
            // The send runs below this question: the window stays.
            if (w->sending())
                closeRefused = !w->close();
            return q == Messages::text("Savehint") ? saveAnswer : sendAnswer;
        };
        w->dialogs().saveFile = [this](const QString&) { return data.path("saved.db"); };
        w->dialogs().inform = [this](const QString& t) { told << t; };
        SignLink& link = w->state().link();
        link.selection().manualMode = true;
        link.selection().manualDevice = QStringLiteral("/dev/no-such-transmitter");
        if (options) {
            startSign(*options, fast);
            link.selection().manualDevice = sim->devicePath();
            link.setWaiter(fast > 0 ? static_cast<Waiter&>(*fastWaiter) : skipping);
        }
        ItemEditor& editor = w->state().editor();
        for (const auto& [kind, types] :
             {std::pair{ProgramKind::Duty, QList<int>{TimeType}},
              std::pair{ProgramKind::Normal, QList<int>{TimeType, DateType}}}) {
            editor.selectItem(kind, -1);
            for (int type : types) {
                editor.prepareItem(type);
                editor.commit();
            }
        }
        w->showPrograms();
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    }
    void TearDown() override { delete w; }

    QPushButton* button(const char* name) { return w->findChild<QPushButton*>(name); }
    QAction* action(const char* name) { return w->findChild<QAction*>(name); }
    void selectProgram(ProgramKind kind) {
        w->selectItem(kind, 0);
        w->showPrograms();
    }
    int historyEntries() const {
        if (!QFileInfo::exists(data.path("history.db")))
            return 0;
        return crosstest::OtherConnection(data.path("history.db")).count("List");
    }

    DesktopWindows windows;
    Ttpform* w = nullptr;
    ModalDriver driver;
    QStringList asked;
    QStringList told;
    bool saveAnswer = false;
    bool sendAnswer = true;
    // Whether a send button or an exchange's menu entry was enabled.
    bool exchangeOpenDuringQuestion = true;
    bool closeRefused = false;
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
    EXPECT_TRUE(told.isEmpty()) << told.join("\n").toStdString();
    EXPECT_FALSE(exchangeOpenDuringQuestion);
    EXPECT_TRUE(closeRefused);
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

    Tformerror* status = windows.formerror;
    ASSERT_TRUE(status->isVisible());
    auto* label = status->findChild<QLabel*>("Label1");
    EXPECT_EQ(label->text(), Messages::text("SendingOk"));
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
    sendAnswer = false; // keep the items: no to "delete all"
    QTest::mouseClick(button("btn11"), Qt::LeftButton);
    EXPECT_EQ(driver.shown, QStringList{"FRegeditShow"});
    EXPECT_EQ(w->state().model().CurrentFamily, FamilyOfSerial("LD010-0007"));

    driver.shown.clear();
    driver.answers["frmNewBright"] = [](QWidget* window) { click(window, "Button1"); };
    driver.answers["timeForm"] = [](QWidget* window) { click(window, "Button9"); };
    sendAnswer = true;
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
        saveAnswer = c.save;
        sendAnswer = false;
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
    Tformerror* status = windows.formerror;
    ASSERT_TRUE(status->isVisible());
    auto* label = status->findChild<QLabel*>("Label1");
    EXPECT_EQ(label->text(), Messages::text("AnswerError"));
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
    ASSERT_TRUE(windows.frmHistory->actions()
                    .db()
                    .InsertList(HistoryKind::Clock, "2024-05-01 10:00:00", "SET TIME")
                    .ok());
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

    QTest::keyClick(button("button6"), Qt::Key_0, Qt::ControlModifier);
    const IniDocument example = IniDocument::load(data.path("example.ini"));
    for (const char* key : {"FRegeditShow.Caption", "formerror.Button1.Caption", "timeForm.Caption",
                            "frmNewBright.Caption", "setform.Caption"})
        EXPECT_FALSE(example.readString("Translations", key).isEmpty()) << key;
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
    windows.frmHistory->request(true, 0);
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

} // namespace
