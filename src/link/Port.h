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

// Asks the serial driver to pass received bytes on at once
// (ASYNC_LOW_LATENCY): a USB adapter of FTDI type otherwise holds them up to
// its latency timer, 16 ms by default, and every acknowledgement would wait
// that long. False, with the reason, where the driver refuses (a
// pseudo-terminal does); nothing is changed then.
bool SetLowLatency(int fd, QString* why);

} // namespace cross
