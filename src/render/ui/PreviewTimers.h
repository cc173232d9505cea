#pragma once

#include "render/PreviewDirector.h"

#include <QObject>
#include <array>

class QTimer;

namespace cross {

// The four preview timers of a window (`tmrtimeDraw`, `tmrShowText`,
// `Anim_tmr`, `flashplay`) over a preview director: `sync` sets each timer
// to the director's interval, and every tick goes to the director and its
// result out through `updated`.
class PreviewTimers : public QObject {
    Q_OBJECT
  public:
    PreviewTimers(PreviewDirector& director, QObject* owner);

    void sync();
    QTimer* timer(PreviewClock clock) const { return m_timers[size_t(clock)]; }
    bool anyRunning() const;

  signals:
    void updated(const cross::PreviewUpdate& update);

  private:
    PreviewDirector& m_director;
    std::array<QTimer*, kPreviewClocks> m_timers{};
};

} // namespace cross
