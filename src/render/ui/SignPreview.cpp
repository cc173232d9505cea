#include "render/ui/SignPreview.h"

#include "render/PreviewDirector.h"
#include "render/PreviewEngine.h"
#include "render/ui/GifPlayerView.h"
#include "render/ui/SignView.h"
#include "settings/ui/SpokenName.h"

namespace cross {

namespace {
// The players show the preview's own 195 x 204 pictures where the grid is,
// LED over LED. An arm's 16 x 16 LEDs (64 pixels) lie over columns 16..31,
// which start at x 65 of the grid (4 pixels a LED, 1 pixel margin), above
// row 16 and from row 32 (y 128).
constexpr int kArmSize = 64;
constexpr int kArmLeft = 65;
constexpr int kLowerArmTop = 128;
} // namespace

SignPreview::SignPreview(const PreviewDirector& director, QWidget* parent)
    : QWidget(parent), m_director(director) {
    setFixedSize(kSignImageWidth, kSignImageHeight);
    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("Pnll2"));
    m_panel->setGeometry(0, 0, kSignImageWidth, kSignImageHeight);
    m_grid = new SignView(m_panel);
    m_grid->setObjectName(QStringLiteral("Image11"));
    SetSpokenName(m_grid, "SpokenSignPreview");

    m_player = new GifPlayerView(this);
    m_player->setObjectName(QStringLiteral("ShockwaveFlash1"));
    m_player->setGeometry(0, 0, kSignImageWidth, kSignImageHeight);
    m_player->setPlayer(&director.player());
    m_crossUp = new GifPlayerView(m_player);
    m_crossUp->setObjectName(QStringLiteral("Cross_UP"));
    m_crossUp->setGeometry(kArmLeft, 0, kArmSize, kArmSize);
    m_crossUp->setPlayer(&director.armPlayer());
    m_crossDown = new GifPlayerView(m_player);
    m_crossDown->setObjectName(QStringLiteral("Cross_down"));
    m_crossDown->setGeometry(kArmLeft, kLowerArmTop, kArmSize, kArmSize);
    m_crossDown->setPlayer(&director.armPlayer());
    display({true, true, false});
}

void SignPreview::display(const PreviewUpdate& update) {
    const bool gridShown = m_director.gridVisible();
    m_panel->setVisible(gridShown);
    m_player->setVisible(!gridShown);
    m_crossUp->setVisible(m_director.armsVisible());
    m_crossDown->setVisible(m_director.armsVisible());
    if (update.grid && gridShown)
        m_grid->setGrid(m_director.engine().grid(), m_director.engine().colours());
    if (update.players && !gridShown) {
        m_player->update();
        if (m_director.armsVisible()) {
            m_crossUp->update();
            m_crossDown->update();
        }
    }
}

} // namespace cross
