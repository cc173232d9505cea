/*
 * Each write goes straight into the in-process sign, and its answers queue for read. Written bytes
 * collect until a read or close passes them to the optional observer in one call. PurgeInput drops
 * queued answers but leaves the written bytes to be flushed later.
 */
#include "link/SimulatedLine.h"

namespace cross {

bool SimulatedLine::open(const QString& device, QString* error) {
    if (device.isEmpty()) {
        *error = QStringLiteral("no serial device is configured");
        return false;
    }
    m_open = true;
    return true;
}

void SimulatedLine::close() {
    flush();
    m_answers.clear();
    m_open = false;
}

QByteArray SimulatedLine::read(qint64 maxBytes) {
    if (!m_open)
        return {};
    // The flush comes before any answer is handed out, so the observer sees the bytes written
    // before this answer, even when the queue is empty.
    flush();
    const QByteArray out = m_answers.left(maxBytes);
    m_answers.remove(0, out.size());
    return out;
}

bool SimulatedLine::write(const QByteArray& bytes) {
    if (!m_open)
        return false;
    m_written += bytes;
    m_answers += m_sign.take(bytes);
    return true;
}

void SimulatedLine::flush() {
    if (m_written.isEmpty())
        return;
    if (m_onWritten)
        m_onWritten(m_written);
    m_written.clear();
}

} // namespace cross
