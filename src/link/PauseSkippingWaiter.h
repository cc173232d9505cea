#pragma once

#include "link/Waiter.h"

namespace cross {

// A waiter for a simulated sign, which needs no time to take in what it was
// sent: waits of at least `skipFromMs` pass at once (its clock jumps ahead),
// shorter ones, such as the reply loops' slices, go to the inner waiter.
class PauseSkippingWaiter final : public Waiter {
  public:
    PauseSkippingWaiter(Waiter& inner, int skipFromMs) : m_inner(inner), m_skipFrom(skipFromMs) {}
    qint64 now() const override { return m_inner.now() + m_skipped; }
    void wait(int ms) override;

  private:
    Waiter& m_inner;
    int m_skipFrom;
    qint64 m_skipped = 0;
};

} // namespace cross
