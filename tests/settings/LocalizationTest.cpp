/*
 * Tests of localization: message texts loaded from language files with a French fallback, the
 * discovery of language files, and the translation of widgets by object name through
 * "[Translations]" keys of the form window.object.property. They also cover picking distinct
 * Alt+letter mnemonics and exporting a window's texts as a translator template. Messages keeps its
 * texts across loads, so tests clear it or rely on that carry-over on purpose. Widget tests build
 * windows in memory and feed IniDocument::fromText; file-based tests use a temporary data folder.
 */
#include "settings/Localization.h"
#include "settings/IniFile.h"
#include "settings/SettingsKeys.h"
#include "settings/ui/WindowTranslator.h"
#include "support/TempDataFolder.h"
#include "support/WindowCheck.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

using namespace cross;
using crosstest::shownText;
using crosstest::TempDataFolder;

// HISTORYNAME sits under [NewMessage] but is read with Messages::text like keys from [Message], so
// lookups cover both sections.
TEST(Localization, MessagesComeFromTheLanguageWithFrenchFallback) {
    TempDataFolder dir;
    // Cleared first, so texts left by another test cannot hide the fallback.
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
    // No Chinese file exists in the temporary folder, yet every key listed in kMessageKeys still
    // has a non-empty text.
    Messages::load("Chinese");
    for (const MessageKey& m : kMessageKeys)
        EXPECT_FALSE(Messages::text(m.key).isEmpty()) << m.key.data();

    // A key missing from the next language keeps the previous language's text.
    Messages::load("ENGLISH");
    EXPECT_EQ(Messages::text("SendingOk"), "Sent successfully.");
    Messages::load("KLINGON");
    EXPECT_EQ(Messages::text("AnswerError"), "The sign did not answer, or answered wrongly.");
}

// Each shipped language file must hold every key of kMessageKeys in the section listed for it.
TEST(Localization, ShippedFilesHaveEveryMessage) {
    TempDataFolder dir;
    for (const char* lang : {"FRANCAIS", "ENGLISH", "NEDERLANDS", "ITALIANO"}) {
        const IniDocument f = translationFile(lang);
        for (const MessageKey& m : kMessageKeys)
            EXPECT_TRUE(f.hasKey(qs(m.section), qs(m.key))) << lang << " " << m.key.data();
    }
}

// Three case variants of one name collapse to the single upper-case "CORSANDEL". readme.txt is
// skipped because only .ini files count.
TEST(Localization, LanguageListAndIndex) {
    TempDataFolder dir;
    dir.write("language/Corsandel.ini", "");
    dir.write("language/corsandel.ini", "");
    dir.write("language/CORSANDEL.ini", "");
    dir.write("language/ZULU.ini", "");
    dir.write("language/readme.txt", "");
    const QStringList langs = availableLanguagesIn({dir.path("language")});
    EXPECT_EQ(langs, QStringList({"CORSANDEL", "ZULU"}));
    // Without an argument, availableLanguages also includes the shipped languages such as
    // FRANCAIS. Names are upper-case, so "Corsandel" never appears.
    EXPECT_TRUE(availableLanguages().contains("FRANCAIS")); // from the share folder
    EXPECT_FALSE(availableLanguages().contains("Corsandel"));

    struct Case {
        const char* name;
        int index;
    };
    // FRANCAIS is 0, ITALIANO 1, ENGLISH 2 and NEDERLANDS 3. Both "Chinese" and an empty name give
    // 1, the same as ITALIANO.
    for (const Case& c : {Case{"FRANCAIS", 0}, Case{"ENGLISH", 2}, Case{"NEDERLANDS", 3},
                          Case{"ITALIANO", 1}, Case{"Chinese", 1}, Case{"", 1}})
        EXPECT_EQ(LanguageIndex(QString::fromLatin1(c.name)), c.index) << c.name;

    // The caption "Yes No" is split at the blank into the two button texts.
    const auto yn = yesNoCaptions("Yes No");
    EXPECT_EQ(yn.first, "Yes");
    EXPECT_EQ(yn.second, "No");
    // "DUTCH" has a flag index of 5; a name with no flag gives -1.
    EXPECT_EQ(languageFlagIndex("DUTCH"), 5);
    EXPECT_EQ(languageFlagIndex("KLINGON"), -1);
}

namespace {
// window is declared first so it exists before the member initializers create its children with it
// as parent. QWidget deletes those children. The object names match the keys that the translator
// tests use.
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

// Keys match whatever the case of the window name, the object name or the property
// ("TIMEFORM.caption", "button9.hint"). Hint sets the tool tip. Items.1 replaces only item 1 of
// the combo.
TEST(WindowTranslator, TranslatesByObjectNamesIgnoringCase) {
    SmallWindow w;
    const IniDocument file = IniDocument::fromText("[Translations]\n"
                                                   "TIMEFORM.caption=Opening hours\n"
                                                   "timeForm.Button9.Caption=OK\n"
                                                   "timeForm.button9.hint=Save\n"
                                                   "timeForm.ComboBox1.Items.1=Tuesday\n");
    translateWindow(&w.window, file);
    EXPECT_EQ(w.window.windowTitle(), "Opening hours");
    EXPECT_EQ(shownText(w.button), "OK");
    EXPECT_EQ(w.button->toolTip(), "Save");
    EXPECT_EQ(w.combo->itemText(0), "Lundi"); // missing key keeps the text
    EXPECT_EQ(w.combo->itemText(1), "Tuesday");
    // Label1 and CheckBox1 have no keys, so they keep their design texts.
    EXPECT_EQ(w.label->text(), "Heure");
    EXPECT_EQ(shownText(w.check), "Coupure");
}

// nameForm is a child of timeForm but keeps its own key space, so timeForm.Button9 does not reach
// its Button9. An action of a QMenu parented to the window is translated under the window's name.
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
    EXPECT_EQ(shownText(w.button), "OK");
    EXPECT_EQ(dialogButton->text(), "Valider");
    // Menu entries get their mnemonic with their text.
    EXPECT_EQ(action->text(), "&Set time");
}

// A small dialog whose layout fixes its size still shows its whole title.
TEST(WindowTranslator, DialogsAreAsWideAsTheirTitle) {
    // SetFixedSize alone would size the dialog to its single button. After translation, the dialog
    // must be wider than the title text.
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
    // activate makes the already shown dialog recompute its size, so the shorter "OK" title
    // shrinks it below the old title's width.
    layout->activate();
    EXPECT_LT(dialog.width(), dialog.fontMetrics().horizontalAdvance(title));
}

// The title's room never replaces the room the layout asks for: a table
// wider than the title keeps its whole width.
TEST(WindowTranslator, TitleRoomKeepsTheLayoutsMinimum) {
    // The 740-pixel table is much wider than "History". Both the shown width and minimumSizeHint
    // must keep at least 740.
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

// A worked case: "Sss" can only take s, so "Save" moves to a, "Set time" to t and "Serial port" to
// p. In {"Aa","Ab","B"}, A and b are taken first, and upper-case B counts as the same letter as b,
// so "B" stays without one. In {"O","&Options"}, O already belongs to the translator's "&Options",
// so "O" stays without one.
TEST(WindowTranslator, CaptionsGetDistinctMnemonics) {
    struct Case {
        QStringList captions;
        QStringList expected;
    } cases[] = {
        // Word starts first, then any letter; each letter once per group.
        {{"Set time", "Serial port"}, {"&Set time", "Serial &port"}},
        {{"Annuler", "Rétablir", "Réglage de l'heure", "Historique"},
         {"&Annuler", "&Rétablir", "Réglage &de l'heure", "&Historique"}},
        // A caption whose letters are all taken gets one from a caption that
        // can move to another of its own.
        {{"Save", "Set time", "Serial port", "Sss"},
         {"S&ave", "Set &time", "Serial &port", "&Sss"}},
        // When the letters run out, one stays without.
        {{"Aa", "Ab", "B"}, {"&Aa", "A&b", "B"}},
        // A translator's own "&" is kept, its letter is taken and never moves.
        {{"Open", "&Options", "A && B"}, {"O&pen", "&Options", "A && B"}},
        {{"O", "&Options"}, {"O", "&Options"}},
        {{"", "La semaine en un coup d'œil"}, {"", "&La semaine en un coup d'œil"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(withMnemonics(c.captions), c.expected) << c.captions.join('|').toStdString();

    // A single "&" is removed and "&&" becomes one "&". So "&&&Ok" gives "&Ok". A trailing "&"
    // with no letter after it is kept as it is.
    for (const auto& [caption, shown] : {std::pair<QString, QString>{"Sa&ve", "Save"},
                                         {"A && B", "A & B"},
                                         {"&&&Ok", "&Ok"},
                                         {"Fin&", "Fin&"}})
        EXPECT_EQ(withoutMnemonic(caption), shown) << caption.toStdString();
}

// A window's buttons, check boxes, titled choices and labels of a field take
// the Alt+letter keys its menu bar leaves; words only, shown controls only.
// Each translation starts again from the design, and what the window reads
// back for the translators has no "&".
TEST(WindowTranslator, ButtonsTakeTheKeysTheMenuBarLeaves) {
    QWidget window;
    window.setObjectName("tpform");
    new QVBoxLayout(&window);
    auto* bar = new QMenuBar(&window);
    QAction* tools = bar->addMenu("Outils")->menuAction();
    tools->setObjectName("N1");
    const auto add = [&window](auto* control, const char* name) {
        control->setObjectName(name);
        window.layout()->addWidget(control);
        return control;
    };
    QPushButton* open = add(new QPushButton("Ouvrir"), "btn13");
    QPushButton* cancel = add(new QPushButton("Annuler"), "btnCancel");
    cancel->hide(); // shown while a send runs
    QCheckBox* check = add(new QCheckBox("Coupure"), "CheckBox1");
    auto* choice = add(new QGroupBox("Statique"), "Pstatic");
    auto* yes = new QRadioButton("Oui", choice);
    new QHBoxLayout(choice);
    choice->layout()->addWidget(yes);
    QLabel* speedLabel = add(new QLabel("Vitesse"), "Label3");
    speedLabel->setBuddy(add(new QSlider, "inTb"));
    QLabel* plain = add(new QLabel("Nuit & jour"), "Label4");
    QList<QPushButton*> wordless;
    for (const char* text : {"", "?", "+", "12"})
        wordless << add(new QPushButton(text), "btnSign");
    auto* question = new QPushButton("Question", &window); // a text for the program only
    question->setObjectName("btnAsk");
    question->hide();

    translateWindow(&window,
                    IniDocument::fromText("[Translations]\ntpform.Label3.Caption=Vitesse\n"));
    // The menu bar's Outils takes O first, so Ouvrir moves to u. Annuler takes A, Coupure C,
    // Statique S, and the label with a buddy takes V. The radio button inside the group and the
    // label without a buddy get nothing; "Nuit & jour" keeps its literal "&".
    EXPECT_EQ(tools->text(), "&Outils");
    EXPECT_EQ(open->text(), "O&uvrir");
    EXPECT_EQ(cancel->text(), "&Annuler");
    EXPECT_EQ(check->text(), "&Coupure");
    EXPECT_EQ(choice->title(), "&Statique");
    EXPECT_EQ(yes->text(), "Oui");
    EXPECT_EQ(speedLabel->text(), "&Vitesse");
    EXPECT_EQ(plain->text(), "Nuit & jour");
    // Captions without letters, such as "", "?", "+" and "12", never get an "&".
    for (QPushButton* b : wordless)
        EXPECT_FALSE(b->text().contains('&')) << b->text().toStdString();
    EXPECT_EQ(question->text(), "Question");

    translateWindow(&window, IniDocument::fromText("[Translations]\n"
                                                   "tpform.N1.Caption=Tools\n"
                                                   "tpform.btn13.Caption=Open\n"
                                                   "tpform.CheckBox1.Caption=Night &off\n"));
    // The translator's "Night &off" takes O, so "Open" skips its first letter and gets p, while
    // Tools takes T. Annuler has no key and gets its design mnemonic again.
    EXPECT_EQ(tools->text(), "&Tools");
    EXPECT_EQ(open->text(), "O&pen");
    EXPECT_EQ(check->text(), "Night &off");
    EXPECT_EQ(cancel->text(), "&Annuler");
    // The texts read back have the mnemonic "&" removed, as in "Night off" and "Statique".
    // Label4's literal "&" was never a mnemonic, so it stays.
    QHash<QString, QString> texts;
    for (const auto& [key, text] : collectWindowTexts(&window))
        texts.insert(key, text);
    EXPECT_EQ(texts.value("tpform.N1.Caption"), "Tools");
    EXPECT_EQ(texts.value("tpform.CheckBox1.Caption"), "Night off");
    EXPECT_EQ(texts.value("tpform.Pstatic.Caption"), "Statique");
    EXPECT_EQ(texts.value("tpform.Label4.Caption"), "Nuit & jour");
}

// Exporting merges into the existing example.ini. timeForm.Caption is overwritten with the current
// "Horaires", while other.Caption is kept. A Hint is written for the button with a tool tip but
// not for the check box without one.
TEST(WindowTranslator, TemplateExportWritesWindowTextsAndMessages) {
    TempDataFolder dir;
    SmallWindow w;
    // Messages::set changes the shared message text, and the export writes that current text under
    // [Message].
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
    // Setting "x" first proves that the exported file itself puts "Valider" back.
    again.button->setText("x");
    translateWindow(&again.window, out);
    EXPECT_EQ(shownText(again.button), "Valider");
}
