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
// preview director plays, at its natural 195 x 204 or, where its room
// allows, a whole number of times larger, centred in the room.
class SignPreview : public QWidget {
    Q_OBJECT
  public:
    SignPreview(const PreviewDirector& director, QWidget* parent = nullptr);

    // Repaints what `update` says changed.
    void display(const PreviewUpdate& update);
    SignView* grid() const { return m_grid; }
    // How many times its natural size the sign is shown.
    int scale() const;

    QSize sizeHint() const override;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    // Lays the grid, the player and the arms out `scale` times their
    // natural size, centred.
    void placeAtScale(int scale);

    const PreviewDirector& m_director;
    QWidget* m_panel = nullptr;
    SignView* m_grid = nullptr;
    GifPlayerView* m_player = nullptr;
    GifPlayerView* m_crossUp = nullptr;
    GifPlayerView* m_crossDown = nullptr;
};

} // namespace cross
