// The language chooser: the list it offers, switching the language of the
// windows that are open, and the translators' template on Ctrl+0.
#include "settings/ui/LanguageWindow.h"
#include "link/SendDatabase.h"
#include "schedules/ui/OpeningHoursWindow.h"
#include "settings/DataFolder.h"
#include "settings/IniFile.h"
#include "settings/Localization.h"
#include "settings/ui/FullTranslation.h"
#include "settings/ui/RadioGroup.h"
#include "support/TempDataFolder.h"
#include "support/WindowCheck.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace cross;
using crosstest::shownText;

namespace {

// The fixture writes two language files before building the chooser. One is an empty
// Corsandel.ini. The other is KLINGON.ini, with texts for timeForm, for a dialog named "probe" and
// for one message. "probe.rg1.Items.1" translates only item 1 of radio group rg1.
class LanguageWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        data.write("language/Corsandel.ini", "");
        data.write("language/KLINGON.ini",
                   "[Translations]\ntimeForm.Caption=Poh\ntimeForm.Button9.Caption=Qapla\n"
                   "probe.rg1.Items.1=cha'\nprobe.rg1.Caption=wa'\n"
                   "[Message]\nSendingOk=majQa\n");
        chooser = std::make_unique<LanguageWindow>();
    }
    void showChooser() {
        chooser->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(chooser.get()));
    }
    // The combo box is looked up by object name on each call, so renaming it makes this return
    // null.
    QComboBox* combo() { return chooser->findChild<QComboBox*>("languagecombobox"); }

    crosstest::TempDataFolder data;
    std::unique_ptr<LanguageWindow> chooser;
};

// Mixed-case "Corsandel" is not listed, because offered names are upper-case (see LanguageIndex
// tests). ENGLISH comes from the shipped files and KLINGON from the data folder.
TEST_F(LanguageWindowTest, OffersTheLanguageFilesAndShowsFrancais) {
    Messages::load("FRANCAIS");
    showChooser();
    QStringList items;
    for (int i = 0; i < combo()->count(); ++i)
        items << combo()->itemText(i);
    EXPECT_TRUE(items.contains("KLINGON"));
    EXPECT_TRUE(items.contains("ENGLISH"));
    EXPECT_FALSE(items.contains("Corsandel"));
    EXPECT_EQ(combo()->currentText(), "FRANCAIS");
    // Typed letters that match no language leave FRANCAIS selected.
    QTest::keyClicks(combo(), "xyz");
    EXPECT_EQ(combo()->currentText(), "FRANCAIS");
    auto* ok = chooser->findChild<QPushButton*>("Button1");
    EXPECT_TRUE(ok->isEnabled());
    // With an empty edit text, OK (Button1) is disabled, so there is no way to confirm without a
    // language.
    combo()->setEditText(QString());
    EXPECT_FALSE(ok->isEnabled());
}

// With an opening-hours window and a "probe" dialog open, picking KLINGON must retranslate both,
// switch the messages, hide the chooser and emit languageChosen exactly once.
TEST_F(LanguageWindowTest, ChoosingALanguageRetranslatesTheOpenWindows) {
    SendDatabase send;
    OpeningHoursForm form(DataFolder::settingsFile());
    OpeningHoursWindow hours(form, send);
    hours.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&hours));
    QDialog probe;
    probe.setObjectName("probe");
    // The RadioGroup is parented to probe, which deletes it.
    auto* rg1 = new RadioGroup("rg1", "Mode", {"un", "deux"}, 1, &probe);
    probe.show();

    QSignalSpy chosen(chooser.get(), &LanguageWindow::languageChosen);
    showChooser();
    combo()->setCurrentIndex(combo()->findText("KLINGON"));
    QTest::mouseClick(chooser->findChild<QPushButton*>("Button1"), Qt::LeftButton);

    EXPECT_EQ(hours.windowTitle(), "Poh");
    EXPECT_EQ(shownText(hours.findChild<QPushButton*>("Button9")), "Qapla");
    EXPECT_EQ(rg1->itemText(1), "cha'");
    // Only item 1 has a KLINGON key, so item 0 keeps its design text "un".
    EXPECT_EQ(rg1->itemText(0), "un");
    // withoutMnemonic drops the "&" that translation adds to titles.
    EXPECT_EQ(withoutMnemonic(rg1->title()), "wa'");
    EXPECT_EQ(Messages::text("SendingOk"), "majQa");
    EXPECT_FALSE(chooser->isVisible());
    EXPECT_EQ(chosen.count(), 1);
    EXPECT_EQ(currentLanguage(), "KLINGON");

    // The chooser opens on the language in force.
    showChooser();
    EXPECT_EQ(combo()->currentText(), "KLINGON");

    // A language without these keys shows the design texts, nothing of the
    // previous language; Qt's own buttons and the calendars speak it too.
    combo()->setCurrentIndex(combo()->findText("ITALIANO"));
    QTest::mouseClick(chooser->findChild<QPushButton*>("Button1"), Qt::LeftButton);
    EXPECT_EQ(rg1->itemText(1), "deux");
    EXPECT_EQ(withoutMnemonic(rg1->title()), "Mode");
    // Choosing a language also sets the window locale, as this Italian check shows.
    EXPECT_EQ(hours.locale().language(), QLocale::Italian);
    QMessageBox box(QMessageBox::Question, "?", "?", QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(shownText(box.button(QMessageBox::Yes)), "Sì");
    showChooser();
    combo()->setCurrentIndex(combo()->findText("FRANCAIS"));
    QTest::mouseClick(chooser->findChild<QPushButton*>("Button1"), Qt::LeftButton);
    // Switching back to FRANCAIS restores the design texts of the hours window.
    EXPECT_EQ(hours.windowTitle(), "Heures d'ouverture");
    EXPECT_EQ(shownText(hours.findChild<QPushButton*>("Button9")), "Valider");
    QMessageBox french(QMessageBox::Question, "?", "?", QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(shownText(french.button(QMessageBox::No)), "Non");
}

// Ctrl+0 on a button of the hours window writes example.ini into the data folder. The file holds
// timeForm's texts, languageForm's texts and the message keys, which shows that it covers more
// than the window holding focus.
TEST_F(LanguageWindowTest, CtrlZeroWritesTheTemplateOfEveryWindow) {
    SendDatabase send;
    OpeningHoursForm form(DataFolder::settingsFile());
    OpeningHoursWindow hours(form, send);
    hours.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&hours));
    QTest::keyClick(hours.findChild<QPushButton*>("Button9"), Qt::Key_0, Qt::ControlModifier);
    const IniDocument example = IniDocument::load(data.path("example.ini"));
    EXPECT_EQ(example.readString("Translations", "timeForm.Button9.Caption"), "Valider");
    EXPECT_EQ(example.readString("Translations", "timeForm.Caption"), "Heures d'ouverture");
    EXPECT_EQ(example.readString("Translations", "languageForm.Button1.Caption"), "OK");
    EXPECT_TRUE(example.hasKey("Message", "AnswerError"));
    // The key did not reach the button.
    EXPECT_TRUE(hours.isVisible());
}

// The three dialogs are created in an order different from the one expected. Because setform sorts
// after frmPortErr alphabetically, neither creation order nor name order explains the result; a
// name the ordering does not know comes after the named ones.
TEST(FullTranslation, FollowsTheOrderOfTheWindows) {
    QDialog last;
    last.setObjectName("frmPortErr");
    QDialog first;
    first.setObjectName("setform");
    QDialog other;
    other.setObjectName("zzOther");
    const QList<QWidget*> order = windowsToTranslate();
    EXPECT_LT(order.indexOf(&first), order.indexOf(&last));
    EXPECT_LT(order.indexOf(&last), order.indexOf(&other));
}

} // namespace
