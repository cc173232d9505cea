/*
 * Long waits only advance the reported clock; short ones really wait.
 */
#include "link/PauseSkippingWaiter.h"

namespace cross {

void PauseSkippingWaiter::wait(int ms) {
    if (ms >= m_skipFrom)
        m_skipped += ms;
    else
        m_inner.wait(ms);
}

} // namespace cross
