#pragma once

#include <QByteArray>
#include <QString>

namespace cross {

// What the exchanges need from the line to the sign. The serial port is the
// real one; tests script their own.
class SignTransport {
  public:
    virtual ~SignTransport() = default;
    // Opens the device for reading and writing with the sign's line settings.
    virtual bool open(const QString& device, QString* error) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // Discards everything received and not yet read.
    virtual void purgeInput() = 0;
    // Bytes received and not yet read; -1 when the device has failed (for
    // example unplugged), so a wait need not run into its time-out.
    virtual qint64 queuedBytes() = 0;
    virtual QByteArray read(qint64 maxBytes) = 0;
    // Writes and hands the bytes to the device; false when that failed.
    virtual bool write(const QByteArray& bytes) = 0;
};

} // namespace cross
