#include "settings/Localization.h"
#include "settings/IniFile.h"
#include "settings/SettingsKeys.h"
#include "settings/ui/WindowTranslator.h"
#include "support/TempDataFolder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

using namespace cross;
using crosstest::TempDataFolder;

TEST(Localization, MessagesComeFromTheLanguageWithFrenchFallback) {
    TempDataFolder dir;
    Messages::clear();
    dir.write("language/KLINGON.ini",
              "[Message]\nSendingOk=Qapla'\n[NewMessage]\nHISTORYNAME=pong\n");
    Messages::load("KLINGON");
    EXPECT_EQ(Messages::text("SendingOk"), "Qapla'");
    EXPECT_EQ(Messages::text("HISTORYNAME"), "pong");
    // Missing from KLINGON: the shipped French text, never an empty question.
    EXPECT_EQ(Messages::text("DeleteALL"),
              QStringLiteral("Effacer tous les éléments du programme ?"));

    // No file for the language at all (the default "Chinese").
    Messages::clear();
    Messages::load("Chinese");
    for (const MessageKey& m : kMessageKeys)
        EXPECT_FALSE(Messages::text(m.key).isEmpty()) << m.key.data();

    // A key missing from the next language keeps the previous language's text.
    Messages::load("ENGLISH");
    EXPECT_EQ(Messages::text("SendingOk"), "Sent successfully.");
    Messages::load("KLINGON");
    EXPECT_EQ(Messages::text("AnswerError"), "The sign did not answer, or answered wrongly.");
}

TEST(Localization, ShippedFilesHaveEveryMessage) {
    TempDataFolder dir;
    for (const char* lang : {"FRANCAIS", "ENGLISH", "NEDERLANDS", "ITALIANO"}) {
        const IniDocument f = translationFile(lang);
        for (const MessageKey& m : kMessageKeys)
            EXPECT_TRUE(f.hasKey(qs(m.section), qs(m.key))) << lang << " " << m.key.data();
    }
}

TEST(Localization, LanguageListAndIndex) {
    TempDataFolder dir;
    dir.write("language/Corsandel.ini", "");
    dir.write("language/corsandel.ini", "");
    dir.write("language/CORSANDEL.ini", "");
    dir.write("language/ZULU.ini", "");
    dir.write("language/readme.txt", "");
    const QStringList langs = availableLanguagesIn({dir.path("language")});
    EXPECT_EQ(langs, QStringList({"CORSANDEL", "ZULU"}));
    EXPECT_TRUE(availableLanguages().contains("FRANCAIS")); // from the share folder
    EXPECT_FALSE(availableLanguages().contains("Corsandel"));

    struct Case {
        const char* name;
        int index;
    };
    for (const Case& c : {Case{"FRANCAIS", 0}, Case{"ENGLISH", 2}, Case{"NEDERLANDS", 3},
                          Case{"ITALIANO", 1}, Case{"Chinese", 1}, Case{"", 1}})
        EXPECT_EQ(LanguageIndex(QString::fromLatin1(c.name)), c.index) << c.name;

    const auto yn = yesNoCaptions("Yes No");
    EXPECT_EQ(yn.first, "Yes");
    EXPECT_EQ(yn.second, "No");
    EXPECT_EQ(languageFlagIndex("DUTCH"), 5);
    EXPECT_EQ(languageFlagIndex("KLINGON"), -1);
}

namespace {
struct SmallWindow {
    QWidget window;
    QLabel* label = new QLabel("Heure", &window);
    QPushButton* button = new QPushButton("Valider", &window);
    QCheckBox* check = new QCheckBox("Coupure", &window);
    QComboBox* combo = new QComboBox(&window);
    SmallWindow() {
        window.setObjectName("timeForm");
        window.setWindowTitle("Horaires");
        label->setObjectName("Label1");
        button->setObjectName("Button9");
        button->setToolTip("Enregistrer");
        check->setObjectName("CheckBox1");
        combo->setObjectName("ComboBox1");
        combo->addItems({"Lundi", "Mardi"});
    }
};
} // namespace

TEST(WindowTranslator, TranslatesByObjectNamesIgnoringCase) {
    SmallWindow w;
    const IniDocument file = IniDocument::fromText("[Translations]\n"
                                                   "TIMEFORM.caption=Opening hours\n"
                                                   "timeForm.Button9.Caption=OK\n"
                                                   "timeForm.button9.hint=Save\n"
                                                   "timeForm.ComboBox1.Items.1=Tuesday\n");
    translateWindow(&w.window, file);
    EXPECT_EQ(w.window.windowTitle(), "Opening hours");
    EXPECT_EQ(w.button->text(), "OK");
    EXPECT_EQ(w.button->toolTip(), "Save");
    EXPECT_EQ(w.combo->itemText(0), "Lundi"); // missing key keeps the text
    EXPECT_EQ(w.combo->itemText(1), "Tuesday");
    EXPECT_EQ(w.label->text(), "Heure");
    EXPECT_EQ(w.check->text(), "Coupure");
}

TEST(WindowTranslator, OwnedDialogsKeepTheirOwnKeysAndMenusBelongToTheWindow) {
    SmallWindow w;
    QDialog dialog(&w.window);
    dialog.setObjectName("nameForm");
    auto* dialogButton = new QPushButton("Valider", &dialog);
    dialogButton->setObjectName("Button9");
    QMenu menu(&w.window);
    QAction* action = menu.addAction("Heure");
    action->setObjectName("TimeMenu");
    const IniDocument file = IniDocument::fromText("[Translations]\n"
                                                   "timeForm.Button9.Caption=OK\n"
                                                   "timeForm.TimeMenu.Caption=Set time\n");
    translateWindow(&w.window, file);
    EXPECT_EQ(w.button->text(), "OK");
    EXPECT_EQ(dialogButton->text(), "Valider");
    // Menu entries get their mnemonic with their text.
    EXPECT_EQ(action->text(), "&Set time");
}

// A small dialog whose layout fixes its size still shows its whole title.
TEST(WindowTranslator, DialogsAreAsWideAsTheirTitle) {
    QDialog dialog;
    dialog.setObjectName("frmNewBright");
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QPushButton("OK", &dialog));
    layout->setSizeConstraint(QLayout::SetFixedSize);
    const QString title = "BRIGHTNESS CONTROL OF THE CHOSEN SIGNS";
    translateWindow(&dialog,
                    IniDocument::fromText("[Translations]\nfrmNewBright.Caption=" + title + "\n"));
    dialog.show();
    EXPECT_GT(dialog.width(), dialog.fontMetrics().horizontalAdvance(title));
    // Translated again, the window keeps one strut and follows the new title.
    translateWindow(&dialog, IniDocument::fromText("[Translations]\nfrmNewBright.Caption=OK\n"));
    layout->activate();
    EXPECT_LT(dialog.width(), dialog.fontMetrics().horizontalAdvance(title));
}

// The title's room never replaces the room the layout asks for: a table
// wider than the title keeps its whole width.
TEST(WindowTranslator, TitleRoomKeepsTheLayoutsMinimum) {
    QDialog dialog;
    dialog.setObjectName("frmHistory");
    auto* layout = new QVBoxLayout(&dialog);
    auto* table = new QWidget(&dialog);
    table->setMinimumSize(740, 100);
    layout->addWidget(table);
    translateWindow(&dialog, IniDocument::fromText("[Translations]\nfrmHistory.Caption=History\n"));
    dialog.show();
    EXPECT_GE(dialog.width(), 740);
    EXPECT_GE(dialog.minimumSizeHint().width(), 740);
}

TEST(WindowTranslator, MenuEntriesGetDistinctMnemonics) {
    struct Case {
        QStringList captions;
        QStringList expected;
    } cases[] = {
        // Word starts first, then any letter; each letter once per menu.
        {{"Save", "Set time", "Serial port", "Sss"}, {"&Save", "Set &time", "Serial &port", "Sss"}},
        {{"Annuler", "Rétablir", "Réglage de l'heure", "Historique"},
         {"&Annuler", "&Rétablir", "Réglage &de l'heure", "&Historique"}},
        // A translator's own "&" is kept and its letter is taken.
        {{"Open", "&Options", "A && B"}, {"O&pen", "&Options", "A && B"}},
        {{"", "La semaine en un coup d'œil"}, {"", "&La semaine en un coup d'œil"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(withMnemonics(c.captions), c.expected) << c.captions.join('|').toStdString();
}

TEST(WindowTranslator, TemplateExportWritesWindowTextsAndMessages) {
    TempDataFolder dir;
    SmallWindow w;
    Messages::set("Sending", "Envoi");
    dir.write("example.ini", "[Translations]\ntimeForm.Caption=old\nother.Caption=kept\n");
    ASSERT_TRUE(exportTemplate(dir.path("example.ini"), collectWindowTexts(&w.window)));
    const IniDocument out = IniDocument::load(dir.path("example.ini"));
    EXPECT_EQ(out.readString("Translations", "timeForm.Caption"), "Horaires");
    EXPECT_EQ(out.readString("Translations", "other.Caption"), "kept");
    EXPECT_EQ(out.readString("Translations", "timeForm.ComboBox1.Items.1"), "Mardi");
    EXPECT_EQ(out.readString("Translations", "timeForm.Button9.Hint"), "Enregistrer");
    EXPECT_EQ(out.readString("Translations", "timeForm.CheckBox1.Caption"), "Coupure");
    EXPECT_FALSE(out.hasKey("Translations", "timeForm.CheckBox1.Hint"));
    EXPECT_EQ(out.readString("Message", "Sending"), "Envoi");
    EXPECT_TRUE(out.hasKey("Message", "strlenError"));

    // Exported texts translate the window back to the same state.
    SmallWindow again;
    again.button->setText("x");
    translateWindow(&again.window, out);
    EXPECT_EQ(again.button->text(), "Valider");
}
