#pragma once

#include "render/PreviewEngine.h"

#include <QWidget>

namespace cross {

// The LED grid of the sign imitation: 48 x 48 LEDs, each a 3 x 3 square on a
// 4-pixel pitch, on a 195 x 204 surface (logical pixels, so it stays sharp on
// a high-density screen), or that surface a whole number of times larger.
class SignView : public QWidget {
    Q_OBJECT
  public:
    explicit SignView(QWidget* parent = nullptr);

    void setGrid(const LedGrid& grid, const PreviewColours& colours);
    // The corners are not part of the sign: white on the main window, the
    // background elsewhere.
    void setCornerColour(const QColor& colour);
    // Shows every LED `scale` times larger (1 or more): a whole factor keeps
    // the pitch even, so no LED comes out wider than its neighbour.
    void setScale(int scale);
    int scale() const { return m_scale; }
    const LedGrid& grid() const { return m_grid; }
    // How many band LEDs are lit (for tests and the accessibility text).
    int litBandLeds() const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    LedGrid m_grid{};
    PreviewColours m_colours{};
    QColor m_corner{255, 255, 255};
    int m_scale = 1;
};

} // namespace cross
