#pragma once

#include <QWidget>

namespace cross {

class GifPlayer;

// A player panel (`TGifPlayer`): the current frame of a GIF player at its
// own size or a whole number of times larger (scaled down, proportions kept,
// only when it does not fit), centred; black while nothing is loaded.
class GifPlayerView : public QWidget {
    Q_OBJECT
  public:
    explicit GifPlayerView(QWidget* parent = nullptr);
    void setPlayer(const GifPlayer* player);
    const GifPlayer* player() const { return m_player; }
    // Frames shown `scale` times their own size (1 or more).
    void setScale(int scale);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    const GifPlayer* m_player = nullptr;
    int m_scale = 1;
};

} // namespace cross
