#include "shell/AppState.h"

#include "programs/ItemRendering.h"
#include "programs/ProgramCodes.h"
#include "render/RenderModels.h"
#include "settings/DataFolder.h"
#include "settings/IniFile.h"
#include "settings/Localization.h"
#include "settings/SettingsKeys.h"

namespace cross {

AppState::AppState() : m_link(m_port, m_waiter, PortSelection::fromSettings()) {
    m_editor.effectCount = EffectCount();
    m_editor.renderText = [this](int index) {
        m_lastRender = RenderProgramText(m_model, index, textWidthLimit());
    };
    useStartupCatalog();
}

QString AppState::settingsPath() const {
    return DataFolder::settingsFile();
}

void AppState::useStartupCatalog() {
    m_catalog = startupAnimationCatalog(IniDocument::load(settingsPath()));
}

void AppState::chooseDisplays(const QList<int>& families) {
    m_families = families;
    if (families.isEmpty())
        return;
    m_model.CurrentFamily = families.last();
    const QString language = currentLanguage();
    m_catalog = GetAnimationList(IniDocument::load(settingsPath()), families.last(),
                                 families.contains(0), language, translationFile(language));
    // A language file without the names leaves the type chooser's own.
    for (int i = 0; i < m_catalog.names.size(); ++i)
        if (m_catalog.names[i].isEmpty())
            m_catalog.names[i] = DefaultAnimationName(i + 1);
}

void AppState::renameAnimations(const QStringList& names) {
    m_catalog.names = names;
}

AnimationFiles AppState::animationFiles() const {
    const IniDocument settings = IniDocument::load(settingsPath());
    return {m_catalog, settingText(settings, kLanguage, "Language"),
            settingText(settings, kGBAnimination, "LanguageAni")};
}

int AppState::textWidthLimit() const {
    return TextWidthLimit(m_families);
}

} // namespace cross
