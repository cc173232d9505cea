#include "render/ui/GifPlayerView.h"

#include "render/GifPlayer.h"

#include <QPainter>

#include <algorithm>

namespace cross {

GifPlayerView::GifPlayerView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void GifPlayerView::setPlayer(const GifPlayer* player) {
    m_player = player;
    update();
}

void GifPlayerView::setScale(int scale) {
    m_scale = std::max(1, scale);
    update();
}

void GifPlayerView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QImage frame = m_player ? m_player->Img() : QImage();
    if (frame.isNull()) {
        p.fillRect(rect(), Qt::black);
        return;
    }
    // LED pictures lose their even pitch when stretched: a frame that fits is
    // shown at its own size times the whole scale (each pixel repeated, not
    // smoothed), a larger one scaled with its proportions kept; either way
    // centred on black.
    QSize shown = frame.size() * m_scale;
    if (shown.width() > width() || shown.height() > height())
        shown.scale(size(), Qt::KeepAspectRatio);
    const QRect target(QPoint((width() - shown.width()) / 2, (height() - shown.height()) / 2),
                       shown);
    if (target != rect())
        p.fillRect(rect(), Qt::black);
    p.drawImage(target, frame);
}

} // namespace cross
