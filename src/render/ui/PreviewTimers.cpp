/*
 * Owns one QTimer per preview clock, each parented to the owner. Every timeout asks the director
 * to tick that clock with the current time, then re-syncs all timers, since a tick may change
 * their intervals, and finally emits the result.
 */
#include "render/ui/PreviewTimers.h"

#include <QDateTime>
#include <QTimer>

namespace cross {

namespace {
constexpr const char* kTimerNames[kPreviewClocks] = {"tmrtimeDraw", "tmrShowText", "Anim_tmr",
                                                     "flashplay"};
}

PreviewTimers::PreviewTimers(PreviewDirector& director, QObject* owner)
    : QObject(owner), m_director(director) {
    for (int i = 0; i < kPreviewClocks; ++i) {
        auto* t = new QTimer(owner);
        t->setObjectName(QLatin1String(kTimerNames[i]));
        const auto clock = PreviewClock(i);
        // The clock is captured by value, so each timer ticks its own clock.
        connect(t, &QTimer::timeout, this, [this, clock] {
            const PreviewUpdate u = m_director.tick(clock, QDateTime::currentDateTime());
            sync();
            emit updated(u);
        });
        m_timers[size_t(i)] = t;
    }
}

void PreviewTimers::sync() {
    for (int i = 0; i < kPreviewClocks; ++i) {
        QTimer* t = m_timers[size_t(i)];
        const int ms = m_director.interval(PreviewClock(i));
        // A non-positive interval stops the timer. A running timer whose interval is unchanged is
        // left alone, so its count is not restarted.
        if (ms <= 0) {
            t->stop();
        } else if (!t->isActive() || t->interval() != ms) {
            t->start(ms);
        }
    }
}

bool PreviewTimers::anyRunning() const {
    for (QTimer* t : m_timers)
        if (t->isActive())
            return true;
    return false;
}

} // namespace cross
