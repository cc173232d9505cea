// The brightness windows driven offscreen: the chooser's picture buttons,
// "OK" against closing, the model window and the main window's quick
// buttons.
#include "brightness/ui/BrightnessWindows.h"
#include "brightness/BrightnessSettings.h"
#include "brightness/ui/BrightnessButtons.h"
#include "brightness/ui/BrightnessDemos.h"
#include "brightness/ui/BrightnessPictures.h"
#include "link/SendDatabase.h"
#include "settings/IniFile.h"
#include "support/TempDataFolder.h"
#include "support/WindowCheck.h"

#include <QImage>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace cross;

namespace {

// Looks up a child by type and object name; when none matches, a failure naming it is recorded and
// the null pointer is still returned.
template <typename T> T* child(QWidget* w, const char* name) {
    T* c = w->findChild<T*>(QLatin1String(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

// Renders the icon at the button's icon size, so two states of a button can be compared as images.
QImage iconOf(QToolButton* b) {
    return b->icon().pixmap(b->iconSize()).toImage();
}

// The settings file holds manual mode with level 2, stored index 2; the window shares the chooser
// and the SendDatabase.
class ChooserTest : public ::testing::Test {
  protected:
    void SetUp() override {
        data.write("b.ini", "[bright]\nbrightauto=2\nbright=2\n");
        chooser = std::make_unique<BrightnessChooser>(data.path("b.ini"), ProgramKind::Normal);
        window = std::make_unique<BrightnessChooserWindow>(*chooser, send);
    }
    // FormShow comes first, as before a send, then the wait for exposure lets the clicks reach the
    // window.
    void show() {
        chooser->FormShow(); // as a send shows it
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    // Loads the file afresh on each call, so it shows only what was saved, not the chooser's
    // state.
    StoredBrightness stored(ProgramKind kind = ProgramKind::Normal) {
        return readBrightness(IniDocument::load(data.path("b.ini")), kind);
    }

    crosstest::TempDataFolder data;
    SendDatabase send;
    std::unique_ptr<BrightnessChooser> chooser;
    std::unique_ptr<BrightnessChooserWindow> window;
};

TEST_F(ChooserTest, ClosingWithoutOkCancelsAndKeepsTheSettings) {
    show();
    auto* high = child<QToolButton>(window.get(), "btn10");
    const QImage plainHigh = iconOf(high);
    // "btn10" is button index 3: the normal bytes for index 3 are set at once and its picture is
    // highlighted.
    QTest::mouseClick(high, Qt::LeftButton);
    // The command data follows the picture at once; the file does not.
    EXPECT_EQ(send.Brightness, QByteArray("\xDC\x33\xFF\x27", 4));
    EXPECT_NE(iconOf(high), plainHigh);
    window->close();
    EXPECT_EQ(window->result(), QDialog::Rejected);
    // True means the send is cancelled; the file still holds index 2 and the recorded entry values
    // are the stored 2 and 2, not the clicked level.
    EXPECT_TRUE(chooser->FormClose());
    EXPECT_EQ(stored().index(), 2);
    EXPECT_EQ(entryBrightness().EntryBright, 2);
    EXPECT_EQ(entryBrightness().EntryBrightAuto, 2);
}

TEST_F(ChooserTest, OkSavesAndRebuildsTheCommandForTheProgram) {
    // Set to duty before showing, so "btn8" and then "Button1" yield the two duty bytes for index
    // 1.
    window->setKind(ProgramKind::Duty);
    show();
    QTest::mouseClick(child<QToolButton>(window.get(), "btn8"), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>(window.get(), "Button1"), Qt::LeftButton);
    EXPECT_EQ(window->result(), QDialog::Accepted);
    // False after "OK": the send goes ahead.
    EXPECT_FALSE(chooser->FormClose());
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(send.Brightness, QByteArray("\xDE\x31", 2));
    EXPECT_EQ(stored(ProgramKind::Duty).index(), 1);
    EXPECT_EQ(stored().index(), 2); // the normal program's choice is untouched
}

TEST(BrightnessButtons, HighlightingGivesEveryStateItsOwnPicture) {
    BrightnessButtons buttons;
    QSet<QByteArray> seen;
    // Four highlight flags over four buttons; each flag's pictures are added to the set.
    for (int flag = 0; flag < 4; ++flag) {
        buttons.BitmapSeltct(flag);
        for (int i = 0; i < 4; ++i) {
            const QImage img = iconOf(buttons.button(i));
            // The raw pixel bytes serve as the key, so identical pictures count once.
            seen.insert(
                QByteArray(reinterpret_cast<const char*>(img.constBits()), img.sizeInBytes()));
        }
    }
    EXPECT_EQ(seen.size(), 8); // four plain and four highlighted pictures
    EXPECT_EQ(buttons.button(3)->objectName(), "btn10");
    // The highlighted picture is the coloured one.
    EXPECT_NE(BrightnessPicture(1, true).toImage(), BrightnessPicture(1, false).toImage());
}

// The program kind is read through the lambda, so changing the local variable changes which keys
// refresh uses.
TEST(BrightnessButtons, QuickButtonsSaveTheCurrentProgramsChoice) {
    crosstest::TempDataFolder data;
    ProgramKind kind = ProgramKind::Normal;
    QuickBrightnessButtons quick(data.path("q.ini"), [&kind] { return kind; });
    EXPECT_EQ(quick.highlighted(), 0); // a fresh file: automatic
    QTest::mouseClick(quick.button(2), Qt::LeftButton);
    EXPECT_EQ(quick.highlighted(), 2);
    kind = ProgramKind::Duty;
    quick.refresh();
    // Under the duty program a fresh file still reads as automatic, index 0.
    EXPECT_EQ(quick.highlighted(), 0);
    // The click saved only the normal program's keys.
    const IniDocument ini = IniDocument::load(data.path("q.ini"));
    EXPECT_EQ(readBrightness(ini, ProgramKind::Normal).index(), 2);
    EXPECT_EQ(readBrightness(ini, ProgramKind::Duty).index(), 0);
}

TEST(Brightform, ModelWindowLoadsSelectsAndSaves) {
    crosstest::TempDataFolder data;
    data.write("b.ini", "[bright]\nbrightauto=2\nbright=3\n");
    BrightnessWindow window(data.path("b.ini"), ProgramKind::Normal);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_TRUE(child<QRadioButton>(&window, "RadioButton2")->isChecked());
    EXPECT_TRUE(child<QRadioButton>(&window, "RadioButton5")->isChecked());
    // "RadioButton1" switches to automatic, which disables the level buttons; "Button1" then saves
    // mode 1 but keeps level 3.
    QTest::mouseClick(child<QRadioButton>(&window, "RadioButton1"), Qt::LeftButton);
    EXPECT_FALSE(child<QRadioButton>(&window, "RadioButton3")->isEnabled());
    QTest::mouseClick(child<QPushButton>(&window, "Button1"), Qt::LeftButton);
    const IniDocument ini = IniDocument::load(data.path("b.ini"));
    EXPECT_EQ(ini.readInteger("bright", "brightauto", 0), 1);
    EXPECT_EQ(ini.readInteger("bright", "bright", 0), 3); // kept in automatic mode
    EXPECT_TRUE(window.isVisible());                      // "Valider" keeps it open

    // Back to manual with "RadioButton3": the saved index becomes 1, and "Button2" closes the
    // window.
    QTest::mouseClick(child<QRadioButton>(&window, "RadioButton2"), Qt::LeftButton);
    QTest::mouseClick(child<QRadioButton>(&window, "RadioButton3"), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>(&window, "Button1"), Qt::LeftButton);
    EXPECT_EQ(readBrightness(IniDocument::load(data.path("b.ini")), ProgramKind::Normal).index(),
              1);
    QTest::mouseClick(child<QPushButton>(&window, "Button2"), Qt::LeftButton);
    EXPECT_FALSE(window.isVisible());
}

TEST(BrightnessWindowsLook, DemosShowEveryTextInFull) {
    crosstest::TempDataFolder data;
    // Each demo name is paired with the function that builds it for the look check.
    crosstest::expectDemosLookRight({{"brightform", DemoBrightform},
                                     {"frmNewBright", DemoNewBright},
                                     {"QuickBrightness", DemoQuickBrightness}});
}

} // namespace
