#include "render/ui/SignPreview.h"

#include "render/PreviewDirector.h"
#include "render/PreviewEngine.h"
#include "render/ui/GifPlayerView.h"
#include "render/ui/SignView.h"
#include "settings/ui/SpokenName.h"

#include <algorithm>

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
    setMinimumSize(kSignImageWidth, kSignImageHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("Pnll2"));
    m_grid = new SignView(m_panel);
    m_grid->setObjectName(QStringLiteral("Image11"));
    SetSpokenName(m_grid, "SpokenSignPreview");

    m_player = new GifPlayerView(this);
    m_player->setObjectName(QStringLiteral("ShockwaveFlash1"));
    m_player->setPlayer(&director.player());
    m_crossUp = new GifPlayerView(m_player);
    m_crossUp->setObjectName(QStringLiteral("Cross_UP"));
    m_crossUp->setPlayer(&director.armPlayer());
    m_crossDown = new GifPlayerView(m_player);
    m_crossDown->setObjectName(QStringLiteral("Cross_down"));
    m_crossDown->setPlayer(&director.armPlayer());
    placeAtScale(1);
    display({true, true, false});
}

int SignPreview::scale() const {
    return m_grid->scale();
}

QSize SignPreview::sizeHint() const {
    return {kSignImageWidth, kSignImageHeight};
}

void SignPreview::resizeEvent(QResizeEvent*) {
    placeAtScale(std::max(1, std::min(width() / kSignImageWidth, height() / kSignImageHeight)));
}

void SignPreview::placeAtScale(int scale) {
    const QSize shown(kSignImageWidth * scale, kSignImageHeight * scale);
    // An odd pixel of room goes above, where the layout put it before the
    // sign could grow.
    const QRect stage(QPoint((width() - shown.width()) / 2, (height() - shown.height() + 1) / 2),
                      shown);
    m_panel->setGeometry(stage);
    m_grid->setScale(scale);
    m_player->setGeometry(stage);
    m_player->setScale(scale);
    m_crossUp->setGeometry(kArmLeft * scale, 0, kArmSize * scale, kArmSize * scale);
    m_crossDown->setGeometry(kArmLeft * scale, kLowerArmTop * scale, kArmSize * scale,
                             kArmSize * scale);
    for (GifPlayerView* arm : {m_crossUp, m_crossDown})
        arm->setScale(scale);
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
