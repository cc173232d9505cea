#include "render/ui/GifPlayerView.h"

#include "render/GifPlayer.h"

#include <QPainter>

namespace cross {

GifPlayerView::GifPlayerView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void GifPlayerView::setPlayer(const GifPlayer* player) {
    m_player = player;
    update();
}

void GifPlayerView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QImage frame = m_player ? m_player->Img() : QImage();
    if (frame.isNull()) {
        p.fillRect(rect(), Qt::black);
        return;
    }
    p.drawImage(rect(), frame);
}

} // namespace cross
