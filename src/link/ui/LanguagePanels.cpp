/*
 * Chooses which language panels a window shows, and looks up a message in a given panel's
 * language, falling back to the interface's own text when that language's file lacks the key or is
 * empty for it.
 */
#include "link/ui/LanguagePanels.h"

#include "settings/IniFile.h"
#include "settings/SettingsKeys.h"

#include <QWidget>

namespace cross {

void showLanguagePanel(const std::array<QWidget*, kLanguagePanels>& panels,
                       const QString& language) {
    // A negative index means the language is not one of the panels, so every panel stays visible.
    const int only = languagePanelIndex(language);
    for (int i = 0; i < kLanguagePanels; ++i)
        panels[size_t(i)]->setVisible(only < 0 || only == i);
}

QString panelsLanguage(const QString& settingsPath) {
    const QString language = Messages::language();
    return language.isEmpty() ? settingText(IniDocument::load(settingsPath), kLanguage, "Language")
                              : language;
}

QString panelMessage(int index, std::string_view key) {
    const QString text = messageIn(translationFile(panelLanguage(index)), key);
    return text.isEmpty() ? Messages::text(key) : text;
}

} // namespace cross
