#pragma once

#include "render/PreviewEngine.h"

#include <QWidget>

class QTimer;

namespace cross {

class SignView;

// The splash (`SplashWindow`): borderless, 618 x 206, centred, with a small
// sign imitation playing the clock dropping in, one character at a time.
class SplashWindow : public QWidget {
    Q_OBJECT
  public:
    explicit SplashWindow(QWidget* parent = nullptr);
    // Runs the clock's entry to its end and holds it there: the picture a
    // user sees once the clock has dropped in.
    void showSettled();

  private:
    PreviewEngine m_engine;
    SignView* m_sign = nullptr;
    QTimer* m_timer = nullptr;
};

} // namespace cross
