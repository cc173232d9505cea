// The names of the effect list: what each effect does, in the language of
// the windows, unless the settings file names an effect itself.
#include "programs/EffectNames.h"
#include "settings/IniFile.h"
#include "settings/Localization.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

using namespace cross;

namespace {

TEST(EffectNames, ComeFromTheLanguageUnlessTheSettingsNameThem) {
    const IniDocument english = IniDocument::fromText("[Effects]\nmode1=Static\nmode2=Flashing\n"
                                                      "mode3=Scroll to the left\n");
    // The names this program once shipped in every settings file are no
    // names of the user's; "Zoom" is.
    const IniDocument settings =
        IniDocument::fromText("[mode]\ncount=4\nmode1=Gauche\nmode2=Droite\nmode3=Zoom\n");
    EXPECT_EQ(EntryEffectNames(settings, english),
              (QStringList{"Static", "Flashing", "Zoom", "Arrivée4"}));
}

TEST(EffectNames, ShippedLanguagesNameEachEffectInTheirOwnWords) {
    crosstest::TempDataFolder data;
    const IniDocument settings = IniDocument::fromText("[mode]\ncount=18\n");
    const QStringList french = EntryEffectNames(settings, translationFile("FRANCAIS"));
    ASSERT_EQ(french.size(), 18);
    // Effect 1 stands still, 3 scrolls to the left (what the preview does).
    EXPECT_EQ(french[0], "Fixe");
    EXPECT_EQ(french[2], "Défilement vers la gauche");
    EXPECT_EQ(EntryEffectNames(settings, translationFile("ENGLISH"))[2], "Scroll to the left");
    for (const char* language : {"ENGLISH", "ITALIANO", "NEDERLANDS"}) {
        const QStringList names = EntryEffectNames(settings, translationFile(language));
        for (int i = 0; i < 16; ++i)
            EXPECT_NE(names[i], french[i]) << language << " effect " << i + 1;
    }
}

} // namespace
