#pragma once

#include "link/SignTransport.h"

#include <QSerialPort>

namespace cross {

// The serial port to the sign's transmitter: 9600 baud, 8 data bits, no
// parity, 1 stop bit, no flow control. Opened and closed for every exchange.
class Port final : public SignTransport {
  public:
    Port();
    ~Port() override;

    bool open(const QString& device, QString* error) override;
    void close() override;
    bool isOpen() const override;
    void purgeInput() override;
    qint64 queuedBytes() override;
    QByteArray read(qint64 maxBytes) override;
    bool write(const QByteArray& bytes) override;

  private:
    bool failed() const;

    QSerialPort m_port;
};

} // namespace cross
