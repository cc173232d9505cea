/*
 * Three clocks are implemented here: a local event loop ended by a precise single-shot timer, a
 * thread sleep, and a fake clock that records each wait and jumps forward by it before calling its
 * hook.
 */
#include "link/Waiter.h"

#include <QEventLoop>
#include <QList>
#include <QTimer>
#include <chrono>
#include <thread>

namespace cross {

EventLoopWaiter::EventLoopWaiter() {
    m_clock.start();
}

qint64 EventLoopWaiter::now() const {
    return m_clock.elapsed();
}

void EventLoopWaiter::wait(int ms) {
    if (ms <= 0)
        return;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(ms);
    loop.exec();
}

SleepWaiter::SleepWaiter() {
    m_clock.start();
}

qint64 SleepWaiter::now() const {
    return m_clock.elapsed();
}

void SleepWaiter::wait(int ms) {
    if (ms > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void FakeClockWaiter::wait(int ms) {
    if (ms <= 0)
        return;
    m_waits.append(ms);
    m_now += ms;
    if (m_hook)
        m_hook(m_now);
}

int FakeClockWaiter::waitsOf(int ms) const {
    return int(m_waits.count(ms));
}

// Waits again for what is left until the clock shows the full time. With 100 ms asked and 60
// passed, the next wait asks for 40. A zero or negative time returns without waiting.
void PumpWait(Waiter& waiter, int ms) {
    const qint64 start = waiter.now();
    while (waiter.now() - start < ms)
        waiter.wait(int(ms - (waiter.now() - start)));
}

} // namespace cross
