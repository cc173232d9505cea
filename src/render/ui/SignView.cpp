/*
 * Paints an LED grid at a whole-number scale. setGrid stores the grid and colours and repaints
 * only on a change. setScale resizes the fixed-size widget to the scaled surface. paintEvent draws
 * in natural coordinates through a scaled painter and skips LED rows outside the area being
 * repainted.
 */
#include "render/ui/SignView.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace cross {

SignView::SignView(QWidget* parent) : QWidget(parent) {
    setFixedSize(kSignImageWidth, kSignImageHeight);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void SignView::setGrid(const LedGrid& grid, const PreviewColours& colours) {
    // Colours are compared by their band and arm fields only.
    if (grid == m_grid && colours.band == m_colours.band && colours.arm == m_colours.arm)
        return;
    m_grid = grid;
    m_colours = colours;
    update();
}

void SignView::setCornerColour(const QColor& colour) {
    m_corner = colour;
    update();
}

void SignView::setScale(int scale) {
    m_scale = std::max(1, scale);
    setFixedSize(kSignImageWidth * m_scale, kSignImageHeight * m_scale);
    update();
}

int SignView::litBandLeds() const {
    int lit = 0;
    // Only the band's rows are scanned, counting cells equal to LedBand.
    for (int y = kBandTop; y < kBandTop + kBandRows; ++y)
        for (int x = 0; x < kSignSize; ++x)
            if (m_grid[size_t(y * kSignSize + x)] == LedBand)
                ++lit;
    return lit;
}

void SignView::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    p.fillRect(event->rect(), Qt::black);
    // Drawn on the natural surface; the painter enlarges it.
    p.scale(m_scale, m_scale);
    // The repaint area is mapped back to natural pixels and widened by one pixel, so an LED
    // touching its edge is not lost to rounding.
    const QRect dirty = p.transform().inverted().mapRect(event->rect()).adjusted(-1, -1, 1, 1);
    // The four corner regions are painted on every event: x below 64 or from 128, crossed with y
    // below 64 or from 128.
    p.fillRect(0, 0, 64, 64, m_corner);
    p.fillRect(128, 0, kSignImageWidth - 128, 64, m_corner);
    p.fillRect(0, 128, 64, kSignImageHeight - 128, m_corner);
    p.fillRect(128, 128, kSignImageWidth - 128, kSignImageHeight - 128, m_corner);
    for (int y = 0; y < kSignSize; ++y) {
        // Row y covers pixels 4y to 4y + 3, and rows wholly outside the area are skipped. Columns
        // are all drawn.
        if (4 * y > dirty.bottom() || 4 * y + 3 < dirty.top())
            continue;
        for (int x = 0; x < kSignSize; ++x) {
            const uint8_t cell = m_grid[size_t(y * kSignSize + x)];
            if (cell == LedOff)
                continue; // black is already there
            const QColor c = cell == LedCorner ? m_corner : QColor(ledColour(cell, m_colours));
            // Example: LED (2, 5) fills x 9..11 and y 20..22.
            p.fillRect(4 * x + 1, 4 * y, 3, 3, c);
        }
    }
}

} // namespace cross
