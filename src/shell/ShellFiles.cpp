/*
 * Serves the main window's file needs: the FAQ page of each interface language from a fixed table,
 * the program font with its settings flags, and removal of this run's text bitmaps.
 */
#include "shell/ShellFiles.h"

#include "render/TextBitmapFiles.h"
#include "settings/DataFolder.h"
#include "settings/IniFile.h"
#include "settings/SettingsKeys.h"
#include "settings/TextBitmapFolder.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <array>
#include <string_view>

namespace cross {

namespace {

struct FaqRow {
    std::string_view language;
    std::string_view file;
};
inline constexpr std::array kFaqDocuments{
    FaqRow{"FRANCAIS", "FAQ/FAQ_fr.html"},
    FaqRow{"ENGLISH", "FAQ/FAQ_en.html"},
    FaqRow{"NEDERLANDS", "FAQ/FAQ_hol.html"},
    FaqRow{"ITALIANO", "FAQ/FAQ_it.html"},
};

} // namespace

// Language names are matched exactly, so "english" in lower case finds no row. An unknown name
// recurses once with "ENGLISH", which is in the table, so the call ends with "FAQ/FAQ_en.html".
QString FaqDocumentFile(const QString& language) {
    for (const FaqRow& row : kFaqDocuments)
        if (language == qs(row.language))
            return qs(row.file);
    return FaqDocumentFile(QStringLiteral("ENGLISH"));
}

bool LoadProgramFont(const QString& settingsPath) {
    const QString file = DataFolder::asset(QStringLiteral("aa.ttf"));
    // addApplicationFont is tried only when the file exists; a negative id means Qt rejected the
    // file.
    const bool loaded = QFile::exists(file) && QFontDatabase::addApplicationFont(file) >= 0;
    IniFile settings(settingsPath);
    // The settings are written whether or not the font loaded.
    if (settingInt(settings.document(), kSystem, "font") == 0) {
        settings.writeInteger(qs(kSystem), QStringLiteral("font"), 1);
        settings.writeInteger(qs(kSystem), QStringLiteral("Aministrator"), 1);
    }
    return loaded;
}

void RemoveRunBitmaps() {
    forgetHeldTextBitmaps(); // drawings not written yet go with their files
    RemoveRunTextBitmaps();
}

} // namespace cross
