/*
 * Holds the run's shared objects and keeps the editor matched to the animation catalog. The
 * constructor builds the sign link on its own port and waiter. It gives the editor a callback that
 * renders a text item into m_lastRender, using the width limit of the chosen displays.
 * chooseDisplays and renameAnimations both go through setCatalog, which copies the catalog into
 * the editor and refreshes its language index.
 */
#include "shell/AppState.h"

#include "programs/ItemRendering.h"
#include "render/RenderModels.h"
#include "settings/DataFolder.h"
#include "settings/IniFile.h"
#include "settings/Localization.h"
#include "settings/SettingsKeys.h"

namespace cross {

AppState::AppState() : m_link(m_port, m_waiter, PortSelection::fromSettings()) {
    m_editor.effectCount = EffectCount();
    m_editor.renderText = [this](int index) {
        m_lastRender =
            RenderProgramText(m_model, index, textWidthLimit(), BitmapWriting::WhenNeeded);
    };
    useStartupCatalog();
}

QString AppState::settingsPath() const {
    return DataFolder::settingsFile();
}

void AppState::useStartupCatalog() {
    setCatalog(CurrentAnimationCatalog(std::nullopt, false));
}

void AppState::chooseDisplays(const QList<int>& families) {
    m_families = families;
    // An empty list still replaces m_families, so textWidthLimit then sees no displays, while the
    // model's family and the catalog stay as they were.
    if (families.isEmpty())
        return;
    m_model.CurrentFamily = families.last();
    // The last family listed becomes the current one. The flag passed along tells whether any
    // chosen display is of family 0.
    setCatalog(CurrentAnimationCatalog(families.last(), families.contains(0)));
}

void AppState::setCatalog(const AnimationCatalog& catalog) {
    m_catalog = catalog;
    m_editor.catalog = catalog;
    m_editor.languageIndex = LanguageIndex();
}

void AppState::renameAnimations(const QStringList& names) {
    AnimationCatalog renamed = m_catalog;
    renamed.names = names;
    setCatalog(renamed);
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
