#pragma once

#include <QWidget>

namespace cross {

class GifPlayer;

// A player panel (`TGifPlayer`): the current frame of a GIF player at its
// own size (scaled down, proportions kept, only when it does not fit),
// centred; black while nothing is loaded.
class GifPlayerView : public QWidget {
    Q_OBJECT
  public:
    explicit GifPlayerView(QWidget* parent = nullptr);
    void setPlayer(const GifPlayer* player);
    const GifPlayer* player() const { return m_player; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    const GifPlayer* m_player = nullptr;
};

} // namespace cross
