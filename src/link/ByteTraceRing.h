#pragma once

#include <QMutex>
#include <QString>
#include <QStringList>
#include <deque>

namespace cross {

// The newest lines of a link's byte trace, kept whether or not the trace is
// printed: support asks for the bytes of the send that went wrong, after it
// went wrong. Bounded by the characters it holds; the oldest lines go first.
class ByteTraceRing {
  public:
    static constexpr qsizetype kDefaultCapacity = 64 * 1024;

    explicit ByteTraceRing(qsizetype capacity = kDefaultCapacity) : m_capacity(capacity) {}

    void add(const QString& line);
    // How many lines were ever added: a mark to ask for the lines since.
    quint64 added() const;
    // The lines added after `mark` that are still held (all held: 0).
    QStringList since(quint64 mark) const;
    // Whether lines added after `mark` were dropped for room.
    bool droppedSince(quint64 mark) const;

  private:
    mutable QMutex m_mutex;
    qsizetype m_capacity;
    qsizetype m_size = 0;
    quint64 m_added = 0;
    std::deque<QString> m_lines;
};

} // namespace cross
