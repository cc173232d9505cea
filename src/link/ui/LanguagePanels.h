#pragma once

#include "settings/Localization.h"

#include <QString>
#include <array>
#include <string_view>

class QWidget;

namespace cross {

// The four panels of a window that speaks every language at once (`pnl1`
// "FRANCAIS", `pnl2` "ENGLISH", `pnl3` "NEDERLANDS", `pnl4` "ITALIANO"):
// only the interface language's panel stays visible, all four for any
// other language.
void showLanguagePanel(const std::array<QWidget*, kLanguagePanels>& panels,
                       const QString& language);

// The language the panels follow: the one the windows are translated into,
// else the settings file's `Language`.
QString panelsLanguage(const QString& settingsPath);

// Message `key` in the language of panel `index`, from that language's
// file; the interface's text when the file lacks it (an old copy in the
// data folder).
QString panelMessage(int index, std::string_view key);

} // namespace cross
