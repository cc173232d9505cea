/*
 * Reads animation names from the settings file, where each slot without an entry is named
 * "Animation N" and key n2 fills index 1, then checks that a saved name reads back and that saving
 * returns false when the file's folder does not exist.
 */
#include "render/AnimationNames.h"
#include "settings/IniFile.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

using namespace cross;

TEST(AnimationNames, ReadWithDefaultsAndSavedOnlyWhenWritable) {
    crosstest::TempDataFolder dir;
    const QString path = dir.path("tiaoping.ini");
    IniFile(path).writeString("name", "n2", "Pilule");
    QStringList names = ReadAnimationNames(IniDocument::load(path));
    ASSERT_EQ(names.size(), kNamedAnimations);
    EXPECT_EQ(names[0], "Animation 1");
    EXPECT_EQ(names[1], "Pilule");
    EXPECT_EQ(names[28], "Animation 29");

    names[0] = "Croix";
    ASSERT_TRUE(SaveAnimationNames(path, names));
    EXPECT_EQ(ReadAnimationNames(IniDocument::load(path))[0], "Croix");

    // A settings file that cannot be written is reported.
    EXPECT_FALSE(SaveAnimationNames(dir.path("missing/tiaoping.ini"), names));
}
