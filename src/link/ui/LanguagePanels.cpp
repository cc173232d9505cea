#include "link/ui/LanguagePanels.h"

#include <QWidget>

namespace cross {

void showLanguagePanel(const std::array<QWidget*, kLanguagePanels>& panels,
                       const QString& language) {
    const int only = languagePanelIndex(language);
    for (int i = 0; i < kLanguagePanels; ++i)
        panels[size_t(i)]->setVisible(only < 0 || only == i);
}

} // namespace cross
