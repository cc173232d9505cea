#pragma once

#include <QWidget>

namespace cross {

class GifPlayerView;
class PreviewDirector;
class SignView;
struct PreviewUpdate;

// The sign imitation of the main window: the LED grid `Image11` in its panel
// `Pnll2`, and in the same place the animation view `ShockwaveFlash1` with
// the arm players `Cross_UP` and `Cross_down` over its arms. Shows what a
// preview director plays.
class SignPreview : public QWidget {
    Q_OBJECT
  public:
    SignPreview(const PreviewDirector& director, QWidget* parent = nullptr);

    // Repaints what `update` says changed.
    void display(const PreviewUpdate& update);
    SignView* grid() const { return m_grid; }

  private:
    const PreviewDirector& m_director;
    QWidget* m_panel = nullptr;
    SignView* m_grid = nullptr;
    GifPlayerView* m_player = nullptr;
    GifPlayerView* m_crossUp = nullptr;
    GifPlayerView* m_crossDown = nullptr;
};

} // namespace cross
