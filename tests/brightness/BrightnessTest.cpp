#include "brightness/BrightnessSettings.h"
#include "link/SendDatabase.h"
#include "settings/IniFile.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

using namespace cross;

TEST(Brightness, IndexAndCommandBytes) {
    struct Case {
        int mode, level, index;
        QByteArray normal, duty;
    } cases[] = {
        {1, 1, 0, QByteArray("\xDC\x30\xFF\x27", 4), QByteArray("\xDE\x30", 2)},
        {1, 3, 0, QByteArray("\xDC\x30\xFF\x27", 4), QByteArray("\xDE\x30", 2)},
        {2, 1, 1, QByteArray("\xDC\x31\xFF\x27", 4), QByteArray("\xDE\x31", 2)},
        {2, 2, 2, QByteArray("\xDC\x32\xFF\x27", 4), QByteArray("\xDE\x32", 2)},
        {2, 3, 3, QByteArray("\xDC\x33\xFF\x27", 4), QByteArray("\xDE\x33", 2)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BrightnessIndex(c.mode, c.level), c.index);
        EXPECT_EQ(BrightnessBytes(c.index, ProgramKind::Normal), c.normal) << c.index;
        EXPECT_EQ(BrightnessBytes(c.index, ProgramKind::Duty), c.duty) << c.index;
        // Before any program (-1) the duty bytes apply.
        EXPECT_EQ(BrightnessBytes(c.index, BrightnessProgram(std::nullopt)), c.duty) << c.index;
    }
    EXPECT_EQ(brightnessKeys(ProgramKind::Normal).mode, "brightauto");
    EXPECT_EQ(brightnessKeys(BrightnessProgram(std::nullopt)).level, "Sbright");
}

TEST(Brightness, StoredValuesWithTheWindowDefaults) {
    struct Case {
        const char* ini;
        std::optional<ProgramKind> program;
        int mode, level, index;
    } cases[] = {
        {"", ProgramKind::Normal, 1, 1, 0},
        {"[bright]\nbrightauto=2\nbright=3\n", ProgramKind::Normal, 2, 3, 3},
        // duty keys are separate
        {"[bright]\nbrightauto=2\nbright=3\n", ProgramKind::Duty, 1, 1, 0},
        {"[bright]\nSbrightauto=2\nSbright=2\n", std::nullopt, 2, 2, 2},
        {"[bright]\nbrightauto=1\nbright=3\n", ProgramKind::Normal, 1, 3, 0},
        // Out of range reads as the default, so no digit beyond "3" is sent.
        {"[bright]\nbrightauto=3\nbright=1\n", ProgramKind::Normal, 1, 1, 0},
        {"[bright]\nbrightauto=2\nbright=7\n", ProgramKind::Normal, 2, 1, 1},
        {"[bright]\nbrightauto=x\nbright=0\n", ProgramKind::Normal, 1, 1, 0},
    };
    for (const Case& c : cases) {
        const StoredBrightness b =
            readBrightness(IniDocument::fromText(c.ini), BrightnessProgram(c.program));
        EXPECT_EQ(b.mode, c.mode) << c.ini;
        EXPECT_EQ(b.level, c.level) << c.ini;
        EXPECT_EQ(b.index(), c.index) << c.ini;
    }
}

TEST(Brightness, FormLoadSelectAndSave) {
    BrightnessForm form(ProgramKind::Normal);
    form.Load(IniDocument::fromText("[bright]\nbrightauto=2\nbright=2\n"));
    EXPECT_TRUE(form.manualChecked());
    EXPECT_TRUE(form.levelsEnabled());
    EXPECT_TRUE(form.levelChecked(2));

    // Back to automatic: the level key keeps its old value.
    IniDocument ini = IniDocument::fromText("[bright]\nbrightauto=2\nbright=3\n");
    form.Load(ini);
    form.SelectAutomatic();
    form.Save(ini);
    EXPECT_EQ(ini.readString("bright", "brightauto"), "1");
    EXPECT_EQ(ini.readString("bright", "bright"), "3");

    // A checked level under "Automatique" is disabled and not saved.
    form.CheckLevel(1);
    form.Save(ini);
    EXPECT_EQ(ini.readString("bright", "bright"), "3");

    // Saving in duty mode touches only the duty keys.
    BrightnessForm duty(ProgramKind::Duty);
    duty.Load(ini);
    EXPECT_TRUE(duty.automaticChecked());
    EXPECT_FALSE(duty.levelsEnabled());
    duty.SelectManual();
    duty.CheckLevel(1);
    duty.Save(ini);
    EXPECT_EQ(ini.readString("bright", "Sbrightauto"), "2");
    EXPECT_EQ(ini.readString("bright", "Sbright"), "1");
    EXPECT_EQ(ini.readString("bright", "brightauto"), "1");
    EXPECT_EQ(ini.readString("bright", "bright"), "3");
}

TEST(Brightness, ChooserOkCloseAndRecordedValues) {
    crosstest::TempDataFolder dir;
    const QString path = dir.path("tiaoping.ini");
    SendDatabase send;

    BrightnessChooser chooser(path, ProgramKind::Normal);
    EXPECT_EQ(chooser.FormShow(), 0);
    chooser.ChooseButton(3, send);
    EXPECT_EQ(send.Brightness, QByteArray("\xDC\x33\xFF\x27", 4));
    EXPECT_EQ(chooser.highlighted(), 3);
    // Closed without "OK": the file is unchanged, the bytes already changed,
    // the history records the stored values, and the send is cancelled.
    const QByteArray fileBefore = dir.read("tiaoping.ini");
    EXPECT_TRUE(chooser.FormClose());
    EXPECT_EQ(dir.read("tiaoping.ini"), fileBefore);
    EXPECT_EQ(send.Brightness, QByteArray("\xDC\x33\xFF\x27", 4));
    EXPECT_EQ(entryBrightness().EntryBrightAuto, 1);
    EXPECT_EQ(entryBrightness().EntryBright, 1);

    // With "OK" the choice is stored and the bytes rebuilt from the file.
    chooser.FormShow();
    chooser.ChooseButton(2, send);
    EXPECT_TRUE(chooser.Ok(send));
    EXPECT_FALSE(chooser.FormClose());
    EXPECT_EQ(send.Brightness, QByteArray("\xDC\x32\xFF\x27", 4));
    EXPECT_EQ(entryBrightness().EntryBrightAuto, 2);
    EXPECT_EQ(entryBrightness().EntryBright, 2);
    EXPECT_EQ(chooser.FormShow(), 2);

    // A duty chooser before any program uses the duty keys.
    BrightnessChooser duty(path, BrightnessProgram(std::nullopt));
    EXPECT_EQ(duty.FormShow(), 0);
    duty.ChooseButton(0, send);
    EXPECT_TRUE(duty.Ok(send));
    EXPECT_EQ(send.Brightness, QByteArray("\xDE\x30", 2));

    // The main window's quick buttons save but build no bytes.
    EXPECT_TRUE(QuickBrightnessButton(1, ProgramKind::Normal, path));
    EXPECT_EQ(readBrightness(IniDocument::load(path), ProgramKind::Normal).index(), 1);
    EXPECT_EQ(send.Brightness, QByteArray("\xDE\x30", 2));
}
