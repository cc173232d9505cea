// The desktop program's windows driven offscreen as a user would: buttons,
// typing, lists, the preview, saving and opening.
#include "shell/ui/MainWindow.h"
#include "history/HistoryRecorder.h"
#include "history/ui/HistoryWindow.h"
#include "link/SendDatabase.h"
#include "programs/ItemEditor.h"
#include "programs/ProgramCodes.h"
#include "programs/ui/AnimationPickerWindow.h"
#include "render/RenderModels.h"
#include "render/ui/SignView.h"
#include "schedules/ItemDateWindow.h"
#include "schedules/OpeningHours.h"
#include "settings/DataFolder.h"
#include "settings/IniFile.h"
#include "shell/AppState.h"
#include "shell/ui/DesktopWindows.h"
#include "shell/ui/ScreenshotRegistry.h"
#include "support/SampleAssets.h"
#include "support/TempDataFolder.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace cross;

namespace {

class MainWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(crosstest::SampleAssetsFolder().isEmpty());
        data.write("Regedit/LD010-0006.ini", "[system]\nusing=1\n");
        IniFile settings(data.path("tiaoping.ini"));
        settings.writeString("AnimationList", "SpecilList", "1,2,3,4,5");
        settings.writeString("AnimationList", "LDList", "6,7,8,9,10,11,12,13,14,15,16,17,18,19,20");
        settings.writeString("Language", "Language", "FRANCAIS");
        windows.createAll("FRANCAIS");
        w = windows.tpform;
        w->dialogs().ask = [this](const QString&) { return answer; };
        w->dialogs().saveFile = [this](const QString&) { return chosen; };
        w->dialogs().openFile = [this](const QString&, const QStringList& samples) {
            offeredSamples = samples;
            return chosen;
        };
        w->dialogs().inform = [this](const QString& t) { informed << t; };
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    }
    void TearDown() override { delete w; }

    template <typename T> T* child(const char* name) {
        T* c = w->findChild<T*>(QLatin1String(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    void click(const char* button) {
        QTest::mouseClick(child<QPushButton>(button), Qt::LeftButton);
    }
    ProgramModel& model() { return w->state().model(); }
    QStringList captions(const char* list) {
        QStringList out;
        QTreeWidget* l = child<QTreeWidget>(list);
        for (int i = 0; i < l->topLevelItemCount(); ++i)
            out << l->topLevelItem(i)->text(0);
        return out;
    }
    void clickRow(const char* list, int row) {
        QTreeWidget* l = child<QTreeWidget>(list);
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {},
                          l->visualItemRect(l->topLevelItem(row)).center());
    }
    // A new item of a type button, committed with OK.
    void addItem(const char* typeButton) {
        click(typeButton);
        click("OK");
    }
    void typeText(const QString& text) { QTest::keyClicks(child<QPlainTextEdit>("Memo2"), text); }

    crosstest::TempDataFolder data;
    DesktopWindows windows;
    Ttpform* w = nullptr;
    bool answer = true;
    QString chosen;
    QStringList offeredSamples;
    QStringList informed;
};

} // namespace

TEST_F(MainWindowTest, NewNormalProgramRendersTheTextAndPreviewsIt) {
    click("btn11");
    ASSERT_EQ(model().DutyMode, ProgramKind::Normal);
    EXPECT_EQ(w->state().editor().EditorType, FreeTextEditor);
    EXPECT_TRUE(child<QPushButton>("OK")->isEnabled());
    typeText("OUVERT");
    QTest::keyClick(child<QPlainTextEdit>("Memo2"), Qt::Key_Return); // no new line
    const ProgramItem& item = model().item(0);
    EXPECT_EQ(item.datastring, "OUVERT");
    // The preview shows the drawings, which are written with the item.
    auto* grid = child<SignView>("Image11");
    QTRY_VERIFY_WITH_TIMEOUT(grid->litBandLeds() > 0, 5000);
    EXPECT_FALSE(QFile::exists(modelBitmapPath(item.dirstr, u"LD0")));

    // A text longer than a program file holds is refused, and the hint says so.
    auto* memo = child<QPlainTextEdit>("Memo2");
    memo->moveCursor(QTextCursor::End);
    memo->insertPlainText(QString(200, 'x'));
    EXPECT_EQ(item.datastring, "OUVERT");
    EXPECT_EQ(memo->toPlainText(), "OUVERT");
    EXPECT_EQ(child<QLineEdit>("edt4")->text(), "Texte trop long.");

    click("OK");
    EXPECT_EQ(captions("listview2"), QStringList{"1:Texte.0_0"});
    for (const QString& file : modelBitmapPaths(item.dirstr))
        EXPECT_GT(QImage(file).width(), 48) << file.toStdString();
    EXPECT_TRUE(child<QPushButton>("button16")->isEnabled());
    EXPECT_FALSE(child<QPushButton>("cxButton6")->isEnabled());

    // Closing while the preview runs stops it and ends the run's bitmaps.
    ASSERT_TRUE(w->findChild<QTimer*>("tmrShowText")->isActive());
    w->close();
    for (const char* timer : {"tmrtimeDraw", "tmrShowText", "Anim_tmr", "flashplay"})
        EXPECT_FALSE(w->findChild<QTimer*>(timer)->isActive()) << timer;
    EXPECT_TRUE(QDir(data.path()).entryList({"*.bmp"}, QDir::Files).isEmpty());
}

TEST_F(MainWindowTest, MovingAndDeletingRenumberAndCarryDateWindows) {
    click("btn11");
    addItem("btn3"); // date
    addItem("btn2"); // time
    addItem("btn4"); // temperature
    ASSERT_EQ(captions("listview2"), (QStringList{"1:Date", "2:Heure", "3:Temperature"}));
    const QDate day(2030, 12, 25);
    w->state().editor().applyDateWindow(0, ItemDateWindow::show(model().dates, 0, day));
    w->selectItem(ProgramKind::Normal, 0);
    const QString prefix = DateWindowPrefixOf(captions("listview2")[0]);
    ASSERT_FALSE(prefix.isEmpty());

    clickRow("listview2", 0);
    click("BitBtn2"); // down
    EXPECT_EQ(captions("listview2"), (QStringList{"1:Heure", prefix + "2:Date", "3:Temperature"}));
    EXPECT_EQ(model().dates.flag[0], 0);
    EXPECT_EQ(model().dates.flag[1], 1);
    EXPECT_EQ(model().CurrentItem, 1);

    clickRow("listview2", 0);
    click("Button3"); // delete "Heure"
    EXPECT_EQ(captions("listview2"), (QStringList{prefix + "1:Date", "2:Temperature"}));
    EXPECT_EQ(model().dates.flag[0], 1);
    EXPECT_EQ(model().dates.flag[1], 0);

    // A Ctrl-click copies the window of the selected item to the clicked one.
    clickRow("listview2", 0);
    QTreeWidget* normal = child<QTreeWidget>("listview2");
    QTest::mouseClick(normal->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      normal->visualItemRect(normal->topLevelItem(1)).center());
    EXPECT_EQ(captions("listview2"), (QStringList{prefix + "1:Date", prefix + "2:Temperature"}));
    EXPECT_EQ(model().dates.flag[1], 1);
    EXPECT_EQ(model().dates.Tanswer[1], model().dates.Tanswer[0]);
    w->findChild<QAction*>("Cancle1")->trigger();
    EXPECT_EQ(captions("listview2")[1], "2:Temperature");

    // "Cancle" in the popup menu removes the window and keeps the number.
    clickRow("listview2", 0);
    w->findChild<QAction*>("Cancle1")->trigger();
    EXPECT_EQ(captions("listview2")[0], "1:Date");
    EXPECT_EQ(model().dates.flag[0], 0);

    // Delete all asks first.
    answer = false;
    click("BitBtn3");
    EXPECT_EQ(captions("listview2").size(), 2);
    answer = true;
    click("BitBtn3");
    EXPECT_TRUE(captions("listview2").isEmpty());
}

TEST_F(MainWindowTest, SizeButtonsSizeTheClock) {
    click("btn11");
    click("btn2");
    const ProgramItem& time = model().item(model().CurrentItem);
    EXPECT_TRUE(child<QPushButton>("Button8")->isChecked()); // a new clock is medium
    click("Button9");
    EXPECT_EQ(time.showlab_1, 64);
    EXPECT_EQ(time.fontsize, 16u);
    EXPECT_FALSE(child<QListWidget>("lst2")->isEnabled()); // a large clock only scrolls
    click("Button7");
    EXPECT_EQ(time.showlab_1, 32);
    EXPECT_TRUE(child<QListWidget>("lst2")->isEnabled());
}

TEST_F(MainWindowTest, TheFortyFifthItemIsRefused) {
    click("btn11");
    for (int i = 0; i < kMaxNormalItems; ++i)
        addItem("btn2");
    ASSERT_EQ(captions("listview2").size(), 44);
    // Slot 44 is the exchange slot: no further item can even be prepared.
    addItem("btn2");
    EXPECT_EQ(captions("listview2").size(), 44);
    EXPECT_FALSE(child<QPushButton>("OK")->isEnabled());
}

TEST_F(MainWindowTest, TheSixteenthAnimationIsRefused) {
    click("btn11");
    QPushButton* btn1 = child<QPushButton>("btn1");
    btn1->setFocus();
    QTest::keyClick(btn1, Qt::Key_Space); // from the keyboard: the list, first entry chosen
    auto* lst1 = child<QListWidget>("lst1");
    ASSERT_EQ(lst1->count(), 20);
    click("OK");
    for (int i = 1; i < 16; ++i) {
        QTest::mouseClick(lst1->viewport(), Qt::LeftButton, {},
                          lst1->visualItemRect(lst1->item(i)).center());
        click("OK");
    }
    EXPECT_EQ(captions("listview2").size(), 15);
    EXPECT_EQ(model().animationCount(), 15);
    EXPECT_FALSE(child<QPushButton>("OK")->isEnabled());
    click("btn5"); // a free text is still accepted
    EXPECT_TRUE(child<QPushButton>("OK")->isEnabled());
}

TEST_F(MainWindowTest, ThePickerKeepsItsLimitAndFillsTheProgram) {
    click("btn12"); // duty program: two animations at most
    QStringList messages;
    windows.frmAnimationFlash->setMessageSink([&](const QString& m) { messages << m; });
    QTimer::singleShot(0, [&] {
        auto* lv1 = windows.frmAnimationFlash->findChild<QTreeWidget*>("lv1");
        for (int i = 0; i < 3; ++i)
            lv1->topLevelItem(i * 2)->setCheckState(0, Qt::Checked);
        QTest::mouseClick(windows.frmAnimationFlash->findChild<QPushButton*>("btnOK"),
                          Qt::LeftButton);
    });
    QTest::mousePress(child<QPushButton>("btn1"), Qt::LeftButton); // opens the picker
    EXPECT_EQ(messages.size(), 1);
    const QStringList duty = captions("ListView3");
    ASSERT_EQ(duty.size(), 2);
    EXPECT_EQ(model().item(0).nameint, 1);
    EXPECT_EQ(model().item(1).nameint, 3);

    // Duty items cannot be unchecked.
    child<QTreeWidget>("ListView3")->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(child<QTreeWidget>("ListView3")->topLevelItem(0)->checkState(0), Qt::Checked);
}

TEST_F(MainWindowTest, PlayAllMovesThroughTheItems) {
    click("btn11");
    typeText("AB");
    child<QSlider>("inTb")->setValue(5); // fastest: the text is through in a second
    click("OK");
    addItem("btn3");
    QPushButton* play = child<QPushButton>("button16");
    QTest::mouseClick(play, Qt::LeftButton);
    EXPECT_EQ(play->text(), "Arrêter");
    EXPECT_FALSE(child<QWidget>("Area_B")->isVisible());
    EXPECT_EQ(model().CurrentItem, 0);
    QTRY_COMPARE_WITH_TIMEOUT(model().CurrentItem, 1, 10000);
    QTest::mouseClick(play, Qt::LeftButton);
    EXPECT_EQ(play->text(), "Aperçu");
    EXPECT_TRUE(child<QWidget>("Area_B")->isVisible());
    EXPECT_EQ(model().CurrentItem, 0);
}

TEST_F(MainWindowTest, ASavedProgramOpensAgain) {
    click("btn11");
    child<QPlainTextEdit>("Memo2")->insertPlainText("Fermé");
    click("OK");
    addItem("btn2");
    chosen = data.path("Data1/HD/shop");
    w->saveProgram();
    ASSERT_TRUE(QFile::exists(chosen + ".db"));
    click("BitBtn3");
    ASSERT_TRUE(captions("listview2").isEmpty());

    chosen += ".db";
    QTimer::singleShot(0, [] {
        QWidget* ask = QApplication::activeModalWidget();
        ASSERT_NE(ask, nullptr);
        QTest::mouseClick(ask->findChild<QPushButton*>("btn1"), Qt::LeftButton); // normal
    });
    click("btn13");
    EXPECT_TRUE(informed.isEmpty()) << informed.join('\n').toStdString();
    EXPECT_EQ(captions("listview2"), (QStringList{"1:Texte.0_0", "2:Heure"}));
    EXPECT_EQ(model().item(0).datastring, "Fermé");
}

// OPEN offers the shared samples in French and English; one opens for
// editing without touching the pharmacist's hours and brightness, and its
// copy is saved into the data folder.
TEST_F(MainWindowTest, OpenOffersTheSharedSamplePrograms) {
    const QByteArray settingsBefore = data.read("tiaoping.ini");
    chosen = QString();
    QTimer::singleShot(0, [] {
        QWidget* ask = QApplication::activeModalWidget();
        ASSERT_NE(ask, nullptr);
        QTest::mouseClick(ask->findChild<QPushButton*>("btn1"), Qt::LeftButton); // normal
    });
    click("btn13");
    ASSERT_EQ(offeredSamples.size(), 2);
    EXPECT_TRUE(offeredSamples[0].endsWith("samples/fr/Data1/HD"));
    EXPECT_TRUE(offeredSamples[1].endsWith("samples/en/Data1/HD"));
    EXPECT_EQ(QDir(offeredSamples[0]).entryList({"*.db"}),
              (QStringList{"horaires.db", "joyeuses-fetes.db"}));
    EXPECT_EQ(QDir(offeredSamples[1]).entryList({"*.db"}),
              (QStringList{"holiday-greeting.db", "opening-hours.db"}));

    chosen = offeredSamples[0] + "/horaires.db";
    QTimer::singleShot(0, [] {
        QWidget* ask = QApplication::activeModalWidget();
        ASSERT_NE(ask, nullptr);
        QTest::mouseClick(ask->findChild<QPushButton*>("btn1"), Qt::LeftButton);
    });
    click("btn13");
    EXPECT_TRUE(informed.isEmpty()) << informed.join('\n').toStdString();
    EXPECT_EQ(captions("listview2").size(), 3);
    EXPECT_EQ(model().item(0).datastring, "OUVERT DU LUNDI AU SAMEDI 9H-19H30");
    EXPECT_EQ(data.read("tiaoping.ini"), settingsBefore);

    chosen = data.path("Data1/HD/mes-horaires");
    w->saveProgram();
    EXPECT_TRUE(QFile::exists(chosen + ".db"));
}

TEST_F(MainWindowTest, TwoLineTextFollowsTheCursorRules) {
    click("btn11");
    QApplication::setActiveWindow(w);
    click("btn6");
    auto* first = child<QLineEdit>("edt5");
    auto* second = child<QLineEdit>("edt6");
    first->setFocus();
    QTest::keyClicks(first, "AB%CDEFGH");
    EXPECT_EQ(first->text(), "ABCDEFGH");
    EXPECT_TRUE(second->hasFocus());
    QTest::keyClicks(second, "24H");
    EXPECT_EQ(model().item(model().CurrentItem).datastring, "ABCDEFGH\r\n24H");
    QTest::keyClick(second, Qt::Key_Up);
    EXPECT_TRUE(first->hasFocus());
}

TEST_F(MainWindowTest, ATextFromAnotherProgramPutsTheLastSentProgramBack) {
    click("btn11");
    child<QPlainTextEdit>("Memo2")->insertPlainText("Ouvert");
    click("OK");
    addItem("btn2");
    const QStringList sent = captions("listview2");
    ASSERT_EQ(sent.size(), 2);
    {
        HistoryDatabase db;
        SendDatabase send;
        send.append("LD010-0006");
        OpeningHoursForm hours(data.path("tiaoping.ini"));
        hours.FormShow();
        HistoryRecording r;
        r.displays = &send;
        r.names.ProgramName = "Programme normal";
        r.NormalTimeSnapshot = hours.currentTimeString();
        r.brightness = {2, 2};
        r.snapshot = ProgramSnapshotWriter(model(), ProgramKind::Normal);
        ASSERT_TRUE(RecordSend(db, r).ok());
    }
    click("BitBtn3");
    ASSERT_TRUE(captions("listview2").isEmpty());

    QStringList told;
    windows.frmHistory->setMessage([&told](const QString& t) { told << t; });
    w->textReceived("CurrenShow0");
    EXPECT_TRUE(told.isEmpty()) << told.join('\n').toStdString();
    EXPECT_EQ(captions("listview2"), sent);
    EXPECT_EQ(model().DutyMode, ProgramKind::Normal);
    EXPECT_FALSE(windows.frmHistory->isVisible());

    // The menu command shows the window with the entry listed.
    w->findChild<QAction*>("History1")->trigger();
    EXPECT_TRUE(windows.frmHistory->isVisible());
    EXPECT_EQ(windows.frmHistory->list().rowCount(), 1);
}

TEST(Screenshot, WritesTheNamedWindowAsPng) {
    ASSERT_FALSE(crosstest::SampleAssetsFolder().isEmpty());
    crosstest::TempDataFolder out;
    QProcess p;
    p.start(QStringLiteral(CROSSDESK_PATH),
            {"--screenshot", "TPFORM", out.path("main.png"), "--language", "ENGLISH"});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QImage shot(out.path("main.png"));
    EXPECT_EQ(shot.width(), 702);
    EXPECT_GT(shot.height(), 500);

    p.start(QStringLiteral(CROSSDESK_PATH), {"--screenshot", "nowhere", out.path("x.png")});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 2);
}

// Every window of the registry comes out as a picture (in-process, which is
// what the command does).
TEST(Screenshot, EveryRegisteredWindowRenders) {
    ASSERT_FALSE(crosstest::SampleAssetsFolder().isEmpty());
    crosstest::TempDataFolder out;
    const QStringList names = ScreenshotWindowNames();
    for (const char* name : {"FRegeditShow", "formerror", "timeForm", "frmNewBright", "setform"})
        EXPECT_TRUE(names.contains(name)) << name;
    for (const QString& name : names) {
        const QString file = out.path(name + ".png");
        EXPECT_EQ(TakeScreenshot(name, file, "ENGLISH"), 0) << name.toStdString();
        EXPECT_GT(QImage(file).width(), 40) << name.toStdString();
    }
}
