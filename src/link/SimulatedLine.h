#pragma once

#include "link/SignSimulator.h"
#include "link/SignTransport.h"

#include <functional>

namespace cross {

// A line to a simulated sign inside the process: no terminal, no thread, no
// time. Every byte written reaches the sign at once and its answers wait to
// be read. The dry run of a send goes through it.
class SimulatedLine final : public SignTransport {
  public:
    explicit SimulatedLine(SimulatorOptions options = {}) : m_sign(std::move(options)) {}

    // Called with the bytes written since the port was opened or an answer
    // was last read, when an answer is read or the port is closed: one call
    // per frame or record answered, plus what goes unanswered.
    void setOnWritten(std::function<void(const QByteArray& written)> onWritten) {
        m_onWritten = std::move(onWritten);
    }
    SignSimulator& sign() { return m_sign; }

    bool open(const QString& device, QString* error) override;
    void close() override;
    bool isOpen() const override { return m_open; }
    void purgeInput() override { m_answers.clear(); }
    qint64 queuedBytes() override { return m_open ? m_answers.size() : -1; }
    QByteArray read(qint64 maxBytes) override;
    bool write(const QByteArray& bytes) override;

  private:
    void flush();

    SignSimulator m_sign;
    std::function<void(const QByteArray&)> m_onWritten;
    QByteArray m_written;
    QByteArray m_answers;
    bool m_open = false;
};

} // namespace cross
