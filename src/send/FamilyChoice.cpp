/*
 * Lists the display serials cut to ten characters. Ticks exactly the displays that share the
 * family of the last valid index passed to tick. The constructor ticks the first display's family.
 */
#include "send/FamilyChoice.h"

#include "programs/ProgramCodes.h"

namespace cross {

FamilyChoice::FamilyChoice(const QStringList& displays) {
    for (const QString& d : displays)
        m_serials << d.left(10);
    m_ticked = QList<bool>(m_serials.size(), false);
    if (!m_serials.isEmpty())
        tick(0);
}

void FamilyChoice::tick(int i) {
    if (i < 0 || i >= m_serials.size())
        return;
    m_family = FamilyOfSerial(m_serials[i]);
    for (int k = 0; k < m_serials.size(); ++k)
        m_ticked[k] = FamilyOfSerial(m_serials[k]) == m_family;
}

} // namespace cross
