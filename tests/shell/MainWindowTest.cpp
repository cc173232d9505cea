// The desktop program's windows driven offscreen as a user would: buttons,
// typing, lists, the preview, saving and opening, and the questions before
// anything is lost.
#include "shell/ui/MainWindow.h"
#include "AnsweringUser.h"
#include "ModalDriver.h"
#include "history/HistoryWriter.h"
#include "history/ui/HistoryWindow.h"
#include "link/SendDatabase.h"
#include "programs/ItemEditor.h"
#include "programs/ProgramCodes.h"
#include "programs/ui/AnimationPickerWindow.h"
#include "render/RenderModels.h"
#include "render/ui/SignView.h"
#include "schedules/ItemDateWindow.h"
#include "schedules/OpeningHours.h"
#include "send/ui/DisplaySelectionWindow.h"
#include "settings/DataFolder.h"
#include "settings/IniFile.h"
#include "settings/Localization.h"
#include "shell/Desk.h"
#include "shell/ui/ScreenshotRegistry.h"
#include "support/SampleAssets.h"
#include "support/TempDataFolder.h"
#include "support/WindowCheck.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QSignalSpy>
#include <QSlider>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace cross;

namespace {

class MainWindowTest : public ::testing::Test {
  protected:
    void SetUp() override { open({"LD010-0006"}); }

    void open(const QStringList& displays) {
        ASSERT_FALSE(crosstest::SampleAssetsFolder().isEmpty());
        for (const QString& d : displays)
            data.write("Regedit/" + d + ".ini", "[system]\nusing=1\n");
        IniFile settings(data.path("tiaoping.ini"));
        settings.writeString("AnimationList", "SpecilList", "1,2,3,4,5");
        settings.writeString("AnimationList", "LDList", "6,7,8,9,10,11,12,13,14,15,16,17,18,19,20");
        settings.writeString("Language", "Language", "FRANCAIS");
        windows.createAll("FRANCAIS");
        w = windows.tpform;
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    }

    template <typename T> T* child(const char* name) {
        T* c = w->findChild<T*>(QLatin1String(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    void click(const char* button) {
        QTest::mouseClick(child<QPushButton>(button), Qt::LeftButton);
    }
    Desk& desk() { return windows.desk(); }
    const ProgramModel& model() { return desk().model(); }
    crosstest::AnsweringUser& user() { return answered.user(); }
    QStringList captions(const char* list) {
        QStringList out;
        QAbstractItemModel* m = child<QTreeView>(list)->model();
        for (int i = 0; i < m->rowCount(); ++i)
            out << m->index(i, 0).data().toString();
        return out;
    }
    void clickRow(const char* list, int row) {
        QTreeView* l = child<QTreeView>(list);
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {},
                          l->visualRect(l->model()->index(row, 0)).center());
    }
    // A new item of a type button, committed with OK.
    void addItem(const char* typeButton) {
        click(typeButton);
        click("OK");
    }
    void typeText(const QString& text) { QTest::keyClicks(child<QPlainTextEdit>("Memo2"), text); }
    // The row selected in the normal program's list.
    int normalRow() {
        const QModelIndex current = child<QTreeView>("listview2")->currentIndex();
        return current.isValid() ? current.row() : -1;
    }
    // The editor's page: the animation list or the text page.
    bool showsAnimationList() {
        return child<QStackedWidget>("pgc1")->currentWidget()->objectName() == "TabSheet1";
    }

    crosstest::TempDataFolder data;
    crosstest::AnsweredWindows answered;
    DesktopWindows& windows = answered.windows;
    MainWindow* w = nullptr;
};

} // namespace

TEST_F(MainWindowTest, NewNormalProgramRendersTheTextAndPreviewsIt) {
    // No program yet: no type of item can be chosen.
    const char* types[] = {"btn1", "btn2", "btn3", "btn4", "btn5", "btn6"};
    for (const char* t : types)
        EXPECT_FALSE(child<QPushButton>(t)->isEnabled()) << t;
    click("btn11");
    ASSERT_EQ(model().DutyMode, ProgramKind::Normal);
    for (const char* t : types)
        EXPECT_TRUE(child<QPushButton>(t)->isEnabled()) << t;
    // Animations play where the LED grid is, at its size.
    EXPECT_EQ(child<QWidget>("ShockwaveFlash1")->geometry(), child<QWidget>("Pnll2")->geometry());
    EXPECT_EQ(child<QWidget>("ShockwaveFlash1")->size(), child<SignView>("Image11")->size());
    EXPECT_EQ(windows.frmAnimationFlash->findChild<QWidget*>("shckwvflsh1")->size(),
              child<SignView>("Image11")->size());
    EXPECT_EQ(desk().editor().editorType(), FreeTextEditor);
    // The new program waits for its text; nothing is pending until then.
    EXPECT_FALSE(child<QPushButton>("OK")->isEnabled());
    EXPECT_TRUE(child<QPlainTextEdit>("Memo2")->isEnabled());
    typeText("OUVERT");
    QTest::keyClick(child<QPlainTextEdit>("Memo2"), Qt::Key_Return); // no new line
    EXPECT_TRUE(child<QPushButton>("OK")->isEnabled());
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
    // The caption, and beside it what the item shows.
    EXPECT_EQ(captions("listview2"), QStringList{"1:Texte.0_0 — OUVERT"});
    for (const QString& file : modelBitmapPaths(item.dirstr))
        EXPECT_GT(QImage(file).width(), 48) << file.toStdString();
    EXPECT_TRUE(child<QPushButton>("button16")->isEnabled());
    EXPECT_FALSE(child<QPushButton>("cxButton6")->isEnabled());

    // Closing while the preview runs stops it and ends the run's bitmaps
    // (the program is not saved: "do not save").
    ASSERT_TRUE(w->findChild<QTimer*>("tmrShowText")->isActive());
    user().answer = Answer::No;
    w->close();
    EXPECT_FALSE(w->isVisible());
    for (const char* timer : {"tmrtimeDraw", "tmrShowText", "Anim_tmr", "flashplay"})
        EXPECT_FALSE(w->findChild<QTimer*>(timer)->isActive()) << timer;
    EXPECT_TRUE(
        QDir(data.path("bitmaps")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

TEST_F(MainWindowTest, MovingAndDeletingRenumberAndCarryDateWindows) {
    click("btn11");
    addItem("btn3"); // date
    addItem("btn2"); // time
    addItem("btn4"); // temperature
    ASSERT_EQ(captions("listview2"), (QStringList{"1:Date", "2:Heure", "3:Temperature"}));
    const QDate day(2030, 12, 25);
    desk().setDateWindow(0, ItemDateWindow::show(model().dates, 0, day));
    desk().selectItem(ProgramKind::Normal, 0);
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
    QTreeView* normal = child<QTreeView>("listview2");
    QTest::mouseClick(normal->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      normal->visualRect(normal->model()->index(1, 0)).center());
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
    user().answer = Answer::No;
    click("BitBtn3");
    EXPECT_EQ(captions("listview2").size(), 2);
    user().answer = Answer::Yes;
    click("BitBtn3");
    EXPECT_TRUE(captions("listview2").isEmpty());
    // The editor waits at the animation list; nothing was added.
    EXPECT_TRUE(showsAnimationList());
    EXPECT_FALSE(child<QPushButton>("OK")->isEnabled());
    EXPECT_EQ(model().itemCount(), 0);
}

// Whatever happens to the list, the editor shows the selected item: its
// type's page and its own values, and an edit goes to that item alone.
TEST_F(MainWindowTest, TheEditorAlwaysShowsTheSelectedItem) {
    click("btn11");
    typeText("Garde");
    click("OK");
    child<QPushButton>("btn1")->click(); // from the keyboard: the first animation
    click("OK");
    addItem("btn3"); // date
    ASSERT_EQ(captions("listview2").size(), 3);

    const auto shownIsSelected = [&](const char* step) {
        SCOPED_TRACE(step);
        ASSERT_GE(model().CurrentItem, 0);
        const ProgramItem& it = model().item(model().CurrentItem);
        EXPECT_EQ(normalRow(), model().CurrentItem);
        EXPECT_EQ(showsAnimationList(), IsAnimationCode(it.nameint));
        EXPECT_EQ(child<QPlainTextEdit>("Memo2")->isVisible(), it.nameint == FreeTextType);
        EXPECT_EQ(child<QSlider>("inTb")->value(), Speedchange(0, it.inspeed));
        EXPECT_FALSE(child<QPushButton>("OK")->isEnabled()); // nothing pending
    };
    const auto editChangesOnlyTheSelected = [&](const char* step) {
        SCOPED_TRACE(step);
        const ProgramTable before = model().programs[0];
        const int current = model().CurrentItem;
        auto* pause = child<QSlider>("stoptb");
        pause->setValue(pause->value() == 5 ? 1 : 5);
        const ProgramTable& after = model().programs[0];
        for (int i = 0; i < after.committed(); ++i)
            EXPECT_EQ(after.slot[size_t(i)] == before.slot[size_t(i)], i != current) << i;
    };

    // The first item deleted: the animation, now first, is shown as one.
    clickRow("listview2", 0);
    click("Button3");
    shownIsSelected("deleted the text");
    EXPECT_TRUE(IsAnimationCode(model().item(0).nameint));
    editChangesOnlyTheSelected("deleted the text");
    // No effect list for an animation: nothing can write an effect into it.
    EXPECT_FALSE(child<QListWidget>("lst2")->isVisible());

    click("BitBtn2"); // the animation down
    shownIsSelected("moved down");
    editChangesOnlyTheSelected("moved down");
    clickRow("listview2", 0);
    shownIsSelected("selected the date");
    editChangesOnlyTheSelected("selected the date");
    click("BitBtn2");
    click("BitBtn1");
    shownIsSelected("moved down and up");
    click("btn2"); // a pending clock, then the list clicked: dropped
    clickRow("listview2", 1);
    shownIsSelected("pending dropped");
    EXPECT_EQ(model().itemCount(), 2);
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

// The effects of a text are all in sight at the window's first size, in the
// languages with the longest names, without scrolling; the eighteen of a
// clock or a temperature once the window is taller.
TEST_F(MainWindowTest, TheEffectListShowsEveryEffect) {
    click("btn11");
    auto* effects = child<QListWidget>("lst2");
    const auto expectAllInSight = [effects](const char* language, const char* type) {
        QApplication::processEvents(); // the layout follows the new rows
        ASSERT_GT(effects->count(), 1) << type;
        EXPECT_EQ(effects->verticalScrollBar()->maximum(), 0) << language << " " << type;
        for (int row = 0; row < effects->count(); ++row)
            EXPECT_TRUE(
                effects->viewport()->rect().contains(effects->visualItemRect(effects->item(row))))
                << language << " " << type << " row " << row;
    };
    for (const char* language : {"FRANCAIS", "NEDERLANDS"}) {
        desk().setLanguage(QLatin1String(language));
        for (const char* type : {"btn5", "btn6"}) {
            click(type);
            expectAllInSight(language, type);
        }
    }
    w->resize(w->width(), 800);
    for (const char* type : {"btn2", "btn4"}) {
        click(type);
        ASSERT_EQ(effects->count(), 18);
        expectAllInSight("NEDERLANDS", type);
    }
}

// A larger window shows a larger sign, never stretched: every LED repeated
// a whole number of times, the players and the arms over the same place.
TEST_F(MainWindowTest, ThePreviewGrowsWithTheWindow) {
    click("btn11");
    typeText("OUVERT");
    auto* grid = child<SignView>("Image11");
    QTRY_VERIFY_WITH_TIMEOUT(grid->litBandLeds() > 0, 5000);
    const QSize natural(kSignImageWidth, kSignImageHeight);
    ASSERT_EQ(grid->size(), natural);

    w->resize(1800, 1000);
    QTRY_VERIFY(grid->width() > natural.width());
    const int scale = grid->width() / natural.width();
    EXPECT_EQ(grid->size(), natural * scale);
    // Made of scale x scale blocks: shrunk to one pixel a block and enlarged
    // again, the picture is the same.
    const QImage shown = grid->grab().toImage();
    EXPECT_EQ(shown.scaled(natural).scaled(shown.size()), shown);
    auto* player = child<QWidget>("ShockwaveFlash1");
    EXPECT_EQ(player->geometry(), grid->parentWidget()->geometry());
    EXPECT_EQ(child<QWidget>("Cross_UP")->geometry(), QRect(65 * scale, 0, 64 * scale, 64 * scale));
    EXPECT_EQ(child<QWidget>("Cross_down")->geometry(),
              QRect(65 * scale, 128 * scale, 64 * scale, 64 * scale));
    // Centred in the room below the buttons.
    const QWidget* room = player->parentWidget();
    EXPECT_LE(std::abs(player->geometry().center().x() - room->rect().center().x()), 1);

    w->resize(w->minimumSizeHint());
    QTRY_COMPARE(grid->size(), natural);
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
    QAbstractItemModel* list = child<QTreeView>("ListView3")->model();
    list->setData(list->index(0, 0), Qt::Unchecked, Qt::CheckStateRole);
    EXPECT_EQ(list->index(0, 0).data(Qt::CheckStateRole).toInt(), Qt::Checked);
}

// A free text wider than the sign: the item keeps what fits, the memo keeps
// every key typed, and the hint says where the sign stops.
TEST_F(MainWindowTest, ATextWiderThanTheSignSaysWhereItIsCut) {
    click("btn11");
    const QString typed(100, 'W');
    typeText(typed);
    auto* memo = child<QPlainTextEdit>("Memo2");
    auto* hint = child<QLineEdit>("edt4");
    const QString kept = model().item(0).datastring;
    ASSERT_GT(kept.size(), 10);
    ASSERT_LT(kept.size(), typed.size());
    EXPECT_EQ(memo->toPlainText(), typed);
    EXPECT_EQ(hint->text(), Messages::text("TextCutAt").arg("…" + kept.right(24)));
    ASSERT_EQ(memo->extraSelections().size(), 1);
    EXPECT_EQ(memo->extraSelections()[0].cursor.selectedText().size(), typed.size() - kept.size());

    // Keys typed past the cut are not lost; erased back, the hint is the usual.
    typeText("ab");
    EXPECT_EQ(memo->toPlainText(), typed + "ab");
    EXPECT_EQ(model().item(0).datastring, kept);
    memo->setPlainText("Ouvert");
    EXPECT_EQ(model().item(0).datastring, "Ouvert");
    EXPECT_EQ(hint->text(), Messages::text("Typetext"));
    EXPECT_TRUE(memo->extraSelections().isEmpty());
}

TEST_F(MainWindowTest, TheKeyboardReachesTheMenusAndTheFrequentCommands) {
    // The menus and their entries have mnemonics, each letter once, every
    // entry one.
    QMenu* tools = w->findChild<QMenu*>("N1Menu");
    ASSERT_NE(tools, nullptr);
    EXPECT_TRUE(tools->menuAction()->text().startsWith('&'));
    QSet<QChar> mnemonics;
    int entries = 0, given = 0;
    for (QAction* a : tools->actions()) {
        if (a->isSeparator())
            continue;
        ++entries;
        if (const qsizetype at = a->text().indexOf('&'); at >= 0) {
            ++given;
            mnemonics.insert(a->text()[at + 1].toLower());
        }
    }
    EXPECT_EQ(mnemonics.size(), given);
    EXPECT_EQ(given, entries);
    EXPECT_EQ(w->findChild<QAction*>("SaveMenu")->shortcut(), QKeySequence(QKeySequence::Save));
    EXPECT_EQ(w->findChild<QAction*>("History1")->shortcut(), QKeySequence("Ctrl+H"));
    EXPECT_EQ(w->findChild<QAction*>("UndoMenu")->shortcut(), QKeySequence("Ctrl+Z"));

    // F5 previews the program being edited, as its button does.
    click("btn11");
    typeText("AB");
    click("OK");
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    QPushButton* play = child<QPushButton>("button16");
    QTest::keyClick(w, Qt::Key_F5);
    EXPECT_EQ(crosstest::shownText(play), "Arrêter");
    QTest::keyClick(w, Qt::Key_F5);
    EXPECT_EQ(crosstest::shownText(play), "Aperçu");
}

// Alt and the underlined letter press the button, in each language: START
// starts the normal program, the duty program's button the duty program.
TEST_F(MainWindowTest, AltAndTheUnderlinedLetterPressTheButton) {
    const auto press = [this](const char* button) {
        const QString caption = child<QPushButton>(button)->text();
        const qsizetype at = caption.indexOf('&');
        EXPECT_GE(at, 0) << caption.toStdString();
        // Qt's keys of letters (accented ones too) are their capitals.
        const auto key = Qt::Key(at >= 0 ? caption[at + 1].toUpper().unicode() : 0);
        QSignalSpy clicked(child<QPushButton>(button), &QPushButton::clicked);
        QTest::keyClick(w, key, Qt::AltModifier);
        // A pressed button clicks once its press has been shown.
        return clicked.count() == 1 || clicked.wait(2000);
    };
    for (const char* language : {"FRANCAIS", "ENGLISH"}) {
        desk().setLanguage(language);
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        EXPECT_TRUE(press("btn12")) << language;
        EXPECT_EQ(model().DutyMode, ProgramKind::Duty) << language;
        EXPECT_TRUE(press("btn11")) << language;
        EXPECT_EQ(model().DutyMode, ProgramKind::Normal) << language;
    }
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
    user().chosen = data.path("Data1/HD/shop");
    w->findChild<QAction*>("SaveMenu")->trigger();
    ASSERT_TRUE(QFile::exists(user().chosen + ".db"));
    EXPECT_FALSE(desk().unsaved(ProgramKind::Normal));
    click("BitBtn3");
    ASSERT_TRUE(captions("listview2").isEmpty());

    user().chosen += ".db";
    QTimer::singleShot(0, [] {
        QWidget* ask = QApplication::activeModalWidget();
        ASSERT_NE(ask, nullptr);
        QTest::mouseClick(ask->findChild<QPushButton*>("btn1"), Qt::LeftButton); // normal
    });
    click("btn13");
    EXPECT_TRUE(user().told.isEmpty()) << user().told.join('\n').toStdString();
    EXPECT_EQ(captions("listview2"), (QStringList{"1:Texte.0_0 — Fermé", "2:Heure"}));
    EXPECT_EQ(model().item(0).datastring, "Fermé");
    // The opened program's first item is shown; nothing is pending.
    EXPECT_EQ(model().CurrentItem, 0);
    EXPECT_EQ(child<QPlainTextEdit>("Memo2")->toPlainText(), "Fermé");
    EXPECT_FALSE(child<QPushButton>("OK")->isEnabled());
}

// OPEN offers the shared samples in French and English; one opens for
// editing without touching the pharmacist's hours and brightness, and its
// copy is saved into the data folder.
TEST_F(MainWindowTest, OpenOffersTheSharedSamplePrograms) {
    const QByteArray settingsBefore = data.read("tiaoping.ini");
    user().chosen = QString();
    QTimer::singleShot(0, [] {
        QWidget* ask = QApplication::activeModalWidget();
        ASSERT_NE(ask, nullptr);
        QTest::mouseClick(ask->findChild<QPushButton*>("btn1"), Qt::LeftButton); // normal
    });
    click("btn13");
    ASSERT_EQ(user().offeredSamples.size(), 2);
    EXPECT_TRUE(user().offeredSamples[0].endsWith("samples/fr/Data1/HD"));
    EXPECT_TRUE(user().offeredSamples[1].endsWith("samples/en/Data1/HD"));
    EXPECT_EQ(QDir(user().offeredSamples[0]).entryList({"*.db"}),
              (QStringList{"horaires.db", "joyeuses-fetes.db"}));
    EXPECT_EQ(QDir(user().offeredSamples[1]).entryList({"*.db"}),
              (QStringList{"holiday-greeting.db", "opening-hours.db"}));

    user().chosen = user().offeredSamples[0] + "/horaires.db";
    QTimer::singleShot(0, [] {
        QWidget* ask = QApplication::activeModalWidget();
        ASSERT_NE(ask, nullptr);
        QTest::mouseClick(ask->findChild<QPushButton*>("btn1"), Qt::LeftButton);
    });
    click("btn13");
    EXPECT_TRUE(user().told.isEmpty()) << user().told.join('\n').toStdString();
    EXPECT_EQ(captions("listview2").size(), 3);
    EXPECT_EQ(model().item(0).datastring, "OUVERT DU LUNDI AU SAMEDI 9H-19H30");
    EXPECT_EQ(data.read("tiaoping.ini"), settingsBefore);

    user().chosen = data.path("Data1/HD/mes-horaires");
    w->findChild<QAction*>("SaveMenu")->trigger();
    EXPECT_TRUE(QFile::exists(user().chosen + ".db"));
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
        OpeningHoursForm hours(data.path("tiaoping.ini"));
        hours.FormShow();
        ProgramModel program = model();
        SendEntry r;
        r.displays = {"LD010-0006"};
        r.names.ProgramName = "Programme normal";
        r.NormalTimeSnapshot = hours.currentTimeString();
        r.brightness = {2, 2};
        r.snapshot = ProgramSnapshotWriter(program, ProgramKind::Normal);
        ASSERT_TRUE(AddSendEntry(db, r).ok());
    }
    click("BitBtn3");
    ASSERT_TRUE(captions("listview2").isEmpty());

    QStringList told;
    windows.frmHistory->setMessage([&told](const QString& t) { told << t; });
    desk().receiveText("CurrenShow0");
    EXPECT_TRUE(told.isEmpty()) << told.join('\n').toStdString();
    EXPECT_EQ(captions("listview2"), sent);
    EXPECT_EQ(model().DutyMode, ProgramKind::Normal);
    EXPECT_FALSE(windows.frmHistory->isVisible());

    // The menu command shows the window with the entry listed.
    w->findChild<QAction*>("History1")->trigger();
    EXPECT_TRUE(windows.frmHistory->isVisible());
    EXPECT_EQ(windows.frmHistory->list().rowCount(), 1);
}

// Closing, START and OPEN ask before unsaved items are lost, one question
// each, and "cancel" keeps everything as it was.
TEST_F(MainWindowTest, AnUnsavedProgramIsAskedAboutBeforeItIsLost) {
    click("btn11");
    typeText("Ouvert");
    click("OK");
    const QString question = Messages::text("AskSavetext");
    ASSERT_TRUE(desk().unsaved(ProgramKind::Normal));

    struct Case {
        const char* name;
        std::function<void()> command;
        QString asked;
    };
    const Case cases[] = {
        {"START", [&] { click("btn11"); }, question},
        {"OPEN",
         [&] {
             QTimer::singleShot(0, [] {
                 QTest::mouseClick(
                     QApplication::activeModalWidget()->findChild<QPushButton*>("btn1"),
                     Qt::LeftButton);
             });
             click("btn13");
         },
         question},
        {"close", [&] { w->close(); },
         Messages::text("AskSaveClose").arg(Messages::text("ProgramName"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        user().asked.clear();
        user().answer = Answer::Cancel;
        c.command();
        EXPECT_EQ(user().asked, QStringList{c.asked});
        EXPECT_EQ(captions("listview2"), QStringList{"1:Texte.0_0 — Ouvert"});
        EXPECT_TRUE(w->isVisible());
    }

    // "Save": the save dialog, then START goes on with an empty program.
    user().asked.clear();
    user().answer = Answer::Yes;
    user().chosen = data.path("Data1/HD/kept.db");
    click("btn11");
    EXPECT_EQ(user().asked, QStringList{question});
    EXPECT_TRUE(QFile::exists(user().chosen));
    EXPECT_TRUE(captions("listview2").isEmpty());
    // A program saved, or empty, is replaced or closed without a question.
    typeText("Garde");
    click("OK");
    user().chosen = data.path("Data1/HD/kept2.db");
    w->findChild<QAction*>("SaveMenu")->trigger();
    user().asked.clear();
    w->close();
    EXPECT_TRUE(user().asked.isEmpty());
    EXPECT_FALSE(w->isVisible());
}

// START and OPEN stop at Escape in the display selection or the program-kind
// question: nothing asked, the program and the editor as they were, nothing
// pending.
TEST_F(MainWindowTest, StartAndOpenStopOnEscape) {
    click("btn11");
    typeText("Ouvert");
    click("OK");
    data.write("Regedit/LD010-0007.ini", "[system]\nusing=0\n");
    crosstest::ModalDriver driver; // every window closed with Escape
    struct Case {
        const char* button;
        QStringList shown;
    };
    const Case cases[] = {
        {"btn11", {"FRegeditShow"}},
        {"btn12", {"FRegeditShow"}},
        {"btn13", {"frmAskOpen"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        driver.shown.clear();
        click(c.button);
        EXPECT_EQ(driver.shown, c.shown);
        EXPECT_TRUE(user().asked.isEmpty());
        EXPECT_EQ(model().DutyMode, ProgramKind::Normal);
        EXPECT_EQ(captions("listview2"), QStringList{"1:Texte.0_0 — Ouvert"});
        EXPECT_EQ(model().CurrentItem, 0);
        EXPECT_FALSE(child<QPushButton>("OK")->isEnabled());
    }
    // The program kind answered, the selection closed: OPEN stops there.
    driver.shown.clear();
    driver.answers["frmAskOpen"] = [](QWidget* window) { crosstest::clickButton(window, "btn2"); };
    click("btn13");
    EXPECT_EQ(driver.shown, (QStringList{"frmAskOpen", "FRegeditShow"}));
    EXPECT_EQ(model().DutyMode, ProgramKind::Normal);
    EXPECT_EQ(captions("listview2"), QStringList{"1:Texte.0_0 — Ouvert"});
}

// Without a known display, START, the duty program and OPEN say how to add
// one.
TEST_F(MainWindowTest, NoKnownDisplaySaysHowToAddOne) {
    QFile::remove(data.path("Regedit/LD010-0006.ini"));
    for (const char* button : {"btn11", "btn12"}) {
        user().told.clear();
        click(button);
        EXPECT_EQ(user().told, QStringList{Messages::text("NoDisplay")}) << button;
        EXPECT_EQ(model().DutyMode, std::nullopt) << button;
    }
    user().told.clear();
    QTimer::singleShot(0, [] {
        QTest::mouseClick(QApplication::activeModalWidget()->findChild<QPushButton*>("btn1"),
                          Qt::LeftButton);
    });
    click("btn13");
    EXPECT_EQ(user().told, QStringList{Messages::text("NoDisplay")});
    EXPECT_TRUE(Messages::text("NoDisplay").contains("Port Com"));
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
