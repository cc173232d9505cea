/*
 * Draws the brightness button pictures with QPainter onto a transparent square pixmap. The shape
 * comes from kSuns by button index and the colours from one of two palettes. Every length is
 * scaled from a 48-pixel design by size/48, and the highlighted palette adds a rounded, filled
 * frame.
 */
#include "brightness/ui/BrightnessPictures.h"

#include <QPainter>
#include <QtMath>
#include <algorithm>
#include <array>

namespace cross {

namespace {

// Per button: sun radius and ray count and length, in 1/48 of the size.
struct SunShape {
    double radius;
    int rays;
    double rayLength;
    bool letterA;
};
constexpr std::array<SunShape, 4> kSuns{{
    {9.0, 8, 6.0, true},    // automatic
    {6.0, 4, 4.0, false},   // low
    {8.0, 8, 6.0, false},   // normal
    {10.0, 12, 9.0, false}, // high
}};

struct Palette {
    QColor sun, outline, rays, back, frame;
};
const Palette kHighlighted{QColor(255, 184, 0), QColor(196, 110, 0), QColor(230, 140, 0),
                           QColor(255, 240, 190), QColor(214, 120, 0)};
const Palette kPlain{QColor(200, 200, 200), QColor(130, 130, 130), QColor(150, 150, 150),
                     Qt::transparent, Qt::transparent};

} // namespace

QPixmap BrightnessPicture(int index, bool highlighted, int size) {
    // An out-of-range index draws the nearest shape, so -1 gives the automatic sun and 7 the high
    // one.
    const SunShape& s = kSuns[size_t(std::clamp(index, 0, 3))];
    const Palette& p = highlighted ? kHighlighted : kPlain;
    QPixmap pix(size, size);
    pix.fill(Qt::transparent);
    QPainter g(&pix);
    g.setRenderHint(QPainter::Antialiasing);
    // For size 96, unit is 2, so the normal sun's radius 8 becomes 16 pixels.
    const double unit = size / 48.0;
    if (highlighted) {
        g.setPen(QPen(p.frame, 2 * unit));
        g.setBrush(p.back);
        // Inset by one unit so the two-unit pen stays inside the pixmap.
        g.drawRoundedRect(QRectF(unit, unit, size - 2 * unit, size - 2 * unit), 6 * unit, 6 * unit);
    }
    const QPointF centre(size / 2.0, size / 2.0);
    const double r = s.radius * unit;
    g.setPen(QPen(p.rays, 2.2 * unit, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < s.rays; ++i) {
        const double a = 2 * M_PI * i / s.rays;
        const QPointF dir(std::cos(a), std::sin(a));
        // Rays are evenly spaced and start three units outside the disc: for the normal sun at
        // size 48, each runs from 11 to 17 pixels from the centre.
        g.drawLine(centre + dir * (r + 3 * unit), centre + dir * (r + (3 + s.rayLength) * unit));
    }
    g.setPen(QPen(p.outline, 1.5 * unit));
    g.setBrush(p.sun);
    g.drawEllipse(centre, r, r);
    if (s.letterA) {
        QFont f = g.font();
        f.setBold(true);
        f.setPixelSize(int(13 * unit));
        g.setFont(f);
        g.setPen(p.outline);
        g.drawText(QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r), Qt::AlignCenter,
                   QStringLiteral("A"));
    }
    return pix;
}

} // namespace cross
