#pragma once

#include "settings/Localization.h"

#include <QString>
#include <array>

class QWidget;

namespace cross {

// The four panels of a window that speaks every language at once (`pnl1`
// "FRANCAIS", `pnl2` "ENGLISH", `pnl3` "NEDERLANDS", `pnl4` "ITALIANO"):
// only the interface language's panel stays visible, all four for any
// other language.
void showLanguagePanel(const std::array<QWidget*, kLanguagePanels>& panels,
                       const QString& language);

} // namespace cross
