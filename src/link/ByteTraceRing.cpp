/*
 * Keeps the newest trace lines within a character budget, under one mutex per call. Lines are
 * numbered by how many came before them, so a caller can take a mark from added() and later ask
 * for the lines after it with since(), and ask droppedSince() whether some of those were dropped.
 */
#include "link/ByteTraceRing.h"

#include <QMutexLocker>
#include <algorithm>

namespace cross {

void ByteTraceRing::add(const QString& line) {
    const QMutexLocker lock(&m_mutex);
    m_lines.push_back(line);
    m_size += line.size();
    ++m_added;
    // At least one line is always kept, even a single line longer than the capacity.
    while (m_size > m_capacity && m_lines.size() > 1) {
        m_size -= m_lines.front().size();
        m_lines.pop_front();
    }
}

quint64 ByteTraceRing::added() const {
    const QMutexLocker lock(&m_mutex);
    return m_added;
}

QStringList ByteTraceRing::since(quint64 mark) const {
    const QMutexLocker lock(&m_mutex);
    // first is the number of the oldest line still held. With 10 added and 4 held, first is 6.
    // since(8) returns the last two lines, since(2) returns all four, and droppedSince(2) is true.
    const quint64 first = m_added - m_lines.size();
    const quint64 from = std::max(mark, first) - first;
    QStringList out;
    for (auto it = m_lines.begin() + qsizetype(std::min<quint64>(from, m_lines.size()));
         it != m_lines.end(); ++it)
        out << *it;
    return out;
}

bool ByteTraceRing::droppedSince(quint64 mark) const {
    const QMutexLocker lock(&m_mutex);
    return mark < m_added - m_lines.size();
}

} // namespace cross
