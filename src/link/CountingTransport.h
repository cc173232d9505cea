#pragma once

#include "link/SignLink.h"
#include "link/SignTransport.h"

namespace cross {

// Another transport, counting what passes through it: the ports opened
// (one per exchange), the bytes written, the paced 0xF0 bytes among them
// and the bytes read. A benchmark computes the line's floor from these.
class CountingTransport final : public SignTransport {
  public:
    explicit CountingTransport(SignTransport& inner) : m_inner(inner) {}

    bool open(const QString& device, QString* error) override {
        ++opens;
        return m_inner.open(device, error);
    }
    void close() override { m_inner.close(); }
    bool isOpen() const override { return m_inner.isOpen(); }
    void purgeInput() override { m_inner.purgeInput(); }
    qint64 queuedBytes() override { return m_inner.queuedBytes(); }
    QByteArray read(qint64 maxBytes) override {
        const QByteArray bytes = m_inner.read(maxBytes);
        bytesRead += bytes.size();
        return bytes;
    }
    bool write(const QByteArray& bytes) override {
        bytesWritten += bytes.size();
        pacedBytes += bytes.count(char(kPacedByte));
        return m_inner.write(bytes);
    }

    qint64 opens = 0;
    qint64 bytesWritten = 0;
    qint64 pacedBytes = 0;
    qint64 bytesRead = 0;

  private:
    SignTransport& m_inner;
};

} // namespace cross
