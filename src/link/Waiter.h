#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QtGlobal>
#include <functional>

namespace cross {

// Every pause and time-out of the link goes through a waiter, so the desktop
// program keeps its windows alive while it waits, the command line simply
// sleeps, and tests run a fake clock that needs no real time at all.
class Waiter {
  public:
    virtual ~Waiter() = default;
    // Milliseconds on a monotonic clock.
    virtual qint64 now() const = 0;
    // Returns after at least `ms` milliseconds of this clock.
    virtual void wait(int ms) = 0;
};

// The desktop waiter: runs a local event loop ended by a timer, so timers,
// repaints and input go on during the wait without a busy loop.
class EventLoopWaiter final : public Waiter {
  public:
    EventLoopWaiter();
    qint64 now() const override;
    void wait(int ms) override;

  private:
    QElapsedTimer m_clock;
};

// The command-line waiter: sleeps.
class SleepWaiter final : public Waiter {
  public:
    SleepWaiter();
    qint64 now() const override;
    void wait(int ms) override;

  private:
    QElapsedTimer m_clock;
};

// The tests' waiter: a clock that advances only when someone waits. An
// optional hook runs after every advance (a scripted line delivers its bytes
// from there).
class FakeClockWaiter final : public Waiter {
  public:
    qint64 now() const override { return m_now; }
    void wait(int ms) override;
    void setOnAdvance(std::function<void(qint64 now)> hook) { m_hook = std::move(hook); }
    // How many waits asked for exactly `ms` (to check the pacing pauses).
    int waitsOf(int ms) const;

  private:
    qint64 m_now = 0;
    std::function<void(qint64)> m_hook;
    QList<int> m_waits;
};

// Waits until the waiter's clock has advanced by `ms` milliseconds.
void PumpWait(Waiter& waiter, int ms);

} // namespace cross
