// The models behind the desktop program's windows: the animation picker, the
// family chooser, the questions of a new program, and opening and saving a
// program file for editing.
#include "programs/AnimationPicker.h"
#include "programs/ItemEditor.h"
#include "programs/ProgramFileActions.h"
#include "send/FamilyChoice.h"
#include "settings/IniFile.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

using namespace cross;

namespace {

// Display names "Animation 1" to "Animation n"; picker row i holds the name of animation number i
// + 1.
QStringList names(int n) {
    QStringList out;
    for (int i = 1; i <= n; ++i)
        out << QStringLiteral("Animation %1").arg(i);
    return out;
}

} // namespace

TEST(AnimationPicker, ShowsTheProgramsAnimationsAndKeepsTheLimit) {
    crosstest::TempDataFolder dir;
    ProgramModel m;
    m.DutyMode = ProgramKind::Normal;
    // Animation number 3 lands in picker row 2, since rows are numbers minus one.
    ASSERT_TRUE(m.AddItem(3, "Animation 3"));
    m.item(0).inspeed = 1;
    m.item(0).Check_BB = 1;
    ASSERT_TRUE(m.AddItem(TimeType));

    AnimationPicker picker;
    picker.load(m, names(20));
    EXPECT_EQ(picker.count(), 20);
    EXPECT_TRUE(picker.checked(2));
    EXPECT_EQ(picker.data().inspeed[2], 1);
    EXPECT_EQ(picker.data().Check_BB[2], 1);
    // Rows not in the program carry defaults: inspeed 3, stoptime 5, colour "0".
    EXPECT_EQ(picker.data().inspeed[0], 3);
    EXPECT_EQ(picker.data().stoptime[0], 5);
    EXPECT_EQ(picker.data().dirstr[0], "0");

    // Two allowed: the third check is refused and stays unchecked.
    EXPECT_TRUE(picker.setChecked(5, true, 2));
    EXPECT_FALSE(picker.setChecked(7, true, 2));
    EXPECT_FALSE(picker.checked(7));
    EXPECT_TRUE(picker.setChecked(2, false, 2));
    EXPECT_TRUE(picker.setChecked(7, true, 2));

    // Pause position 5 comes back as stoptime 9, and colour choice 4 as dirstr "4", on the applied
    // item.
    picker.setPausePosition(7, 5);
    picker.setColourChoice(7, false, 4);
    // apply returns how many animations it added: rows 5 and 7, which are numbers 6 and 8.
    EXPECT_EQ(picker.apply(m), 2);
    // The old animation went; the time item stays first; the checked ones
    // follow in list order with their settings.
    ASSERT_EQ(m.selected().committed(), 3);
    EXPECT_EQ(m.item(0).nameint, TimeType);
    EXPECT_EQ(m.item(1).nameint, 6);
    EXPECT_EQ(m.item(2).nameint, 8);
    EXPECT_EQ(m.item(2).stoptime, 9);
    EXPECT_EQ(m.item(2).dirstr, "4");
    // Captions join the 1-based position in the program and the animation name.
    EXPECT_EQ(m.entry(2).caption, "3:Animation 8");
}

TEST(AnimationPicker, AddsOnlyWhatTheProgramHasRoomFor) {
    crosstest::TempDataFolder dir;
    ProgramModel m;
    m.DutyMode = ProgramKind::Normal;
    // 40 date items plus the pending time item; after apply, 44 committed items show the program
    // took only 4 of the 6 checked rows.
    for (int i = 0; i < 40; ++i)
        ASSERT_TRUE(m.AddItem(DateType));
    ASSERT_TRUE(m.AddItem(TimeType)); // pending in the editor: dropped
    m.selected().pending = true;
    AnimationPicker picker;
    picker.load(m, names(10));
    for (int i = 0; i < 6; ++i)
        ASSERT_TRUE(picker.setChecked(i, true, 15));
    EXPECT_EQ(picker.apply(m), 4);
    EXPECT_EQ(m.selected().committed(), 44);
    EXPECT_FALSE(m.selected().pending);
}

TEST(FamilyChoice, TicksOneFamilyAtATime) {
    // Serials are the file names without ".ini"; the first family() is 1, with entry 3 ticked and
    // entry 1 not.
    FamilyChoice choice({"GB010-0001.ini", "LD010-0006.ini", "HD110-0002.ini", "GB110-0003.ini"});
    EXPECT_EQ(choice.serials()[0], "GB010-0001");
    EXPECT_EQ(choice.family(), 1);
    EXPECT_TRUE(choice.ticked(3));
    EXPECT_FALSE(choice.ticked(1));
    // Ticking entry 1 moves to family 2, after which entry 2 is ticked and entry 0 is not; an
    // empty list has family -1.
    choice.tick(1);
    EXPECT_EQ(choice.family(), 2);
    EXPECT_TRUE(choice.ticked(2));
    EXPECT_FALSE(choice.ticked(0));
    EXPECT_EQ(FamilyChoice({}).family(), -1);
}

TEST(ProgramFileActions, OpeningForEditingRestoresBrightnessAndScheduleOrNothing) {
    crosstest::TempDataFolder dir;
    IniFile settings(dir.path("tiaoping.ini"));
    settings.writeInteger("bright", "brightauto", 2);
    settings.writeInteger("bright", "bright", 3);
    settings.writeInteger("time", "starth1.1", 8);
    ProgramModel m;
    m.DutyMode = ProgramKind::Normal;
    ASSERT_TRUE(m.AddItem(DateType));
    ASSERT_TRUE(m.AddItem(TimeType));
    const QString path = dir.path("shop.db");
    ASSERT_TRUE(SaveProgramFile(m, ProgramKind::Normal, path).ok);

    // Settings changed after saving must be overwritten by the values saved with the file: 2, 3
    // and 8.
    settings.writeInteger("bright", "brightauto", 1);
    settings.writeInteger("time", "starth1.1", 10);
    ProgramModel other;
    other.DutyMode = ProgramKind::Normal;
    ASSERT_TRUE(other.AddItem(TemperatureType));
    // Opening replaces the model's temperature item with the file's two items.
    const LoadResult loaded = OpenProgramFile(other, path);
    ASSERT_TRUE(loaded.ok) << loaded.error.toStdString();
    EXPECT_EQ(other.itemCount(), 2);
    EXPECT_EQ(other.item(1).nameint, TimeType);
    EXPECT_EQ(settings.readInteger("bright", "brightauto", 0), 2);
    EXPECT_EQ(settings.readInteger("bright", "bright", 0), 3);
    EXPECT_EQ(settings.readInteger("time", "starth1.1", 0), 8);

    // A file that is no program leaves the program as it was.
    dir.write("junk.db", "not a database");
    // The failed open reports loaded false with an error, and the model keeps its two items.
    const LoadResult junk = OpenProgramFile(other, dir.path("junk.db"));
    EXPECT_FALSE(junk.loaded);
    EXPECT_FALSE(junk.error.isEmpty());
    EXPECT_EQ(other.itemCount(), 2);
}
