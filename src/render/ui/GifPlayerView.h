#pragma once

#include <QWidget>

namespace cross {

class GifPlayer;

// A player panel (`TGifPlayer`): the current frame of a GIF player, scaled
// to the panel's whole size; black while nothing is loaded.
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
