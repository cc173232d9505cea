/*
 * Runs one send step at a time through `StepRunner`, recording its result and telling the observer
 * before and after.
 */
#include "link/SendSteps.h"

namespace cross {

const SendStep& StepRunner::run(const QString& serial, const char* what,
                                const std::function<LinkResult()>& exchange) {
    const QString name = QString::fromLatin1(what);
    if (m_observer)
        m_observer->stepBegins(serial, name);
    // The cancel is checked after `stepBegins`, so the observer still sees each step named. A
    // cancelled step is recorded as a `Cancelled` failure without calling `exchange`.
    const bool cancelled = m_observer && m_observer->cancelRequested();
    m_steps.append({serial, name,
                    cancelled ? LinkResult::failure(LinkError::Cancelled,
                                                    QStringLiteral("cancelled before this step"))
                              : exchange()});
    if (m_observer)
        m_observer->stepEnds(m_steps.last());
    return m_steps.last();
}

} // namespace cross
