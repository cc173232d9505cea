#include "link/Port.h"

#include "link/DeviceHolder.h"
#include "link/LinkLog.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <linux/serial.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace cross {

namespace {
// Handing one byte to the driver takes about a millisecond at 9600 baud; a
// write still pending after this long means the device is gone or stuck.
constexpr int kWriteLimitMs = 2000;
} // namespace

Port::Port() = default;

Port::~Port() {
    close();
}

bool Port::open(const QString& device, QString* error) {
    close();
    if (device.isEmpty()) {
        *error = QStringLiteral("no serial device is configured");
        return false;
    }
    // QSerialPort takes either a port name or a full path; pass the full path
    // so a pseudo-terminal or a by-id link works as well.
    const QString path = QFileInfo(device).isAbsolute() ? device : QStringLiteral("/dev/") + device;
    m_port.setPortName(path);
    if (!m_port.open(QIODevice::ReadWrite)) {
        // A device this user may open that still refuses is held by another
        // program (its lock file, or the device's exclusive mode): say so,
        // and who when that can be found.
        const bool inUse = m_port.error() == QSerialPort::PermissionError &&
                           ::access(QFile::encodeName(path).constData(), R_OK | W_OK) == 0;
        *error = inUse ? DeviceInUseText(path)
                       : QStringLiteral("cannot open %1: %2").arg(device, m_port.errorString());
        m_port.clearError();
        return false;
    }
    const bool applied =
        m_port.setBaudRate(QSerialPort::Baud9600) && m_port.setDataBits(QSerialPort::Data8) &&
        m_port.setParity(QSerialPort::NoParity) && m_port.setStopBits(QSerialPort::OneStop) &&
        m_port.setFlowControl(QSerialPort::NoFlowControl);
    if (!applied) {
        *error = QStringLiteral("cannot apply the line settings to %1: %2")
                     .arg(device, m_port.errorString());
        m_port.close();
        m_port.clearError();
        return false;
    }
    QString why;
    if (!SetLowLatency(int(m_port.handle()), &why))
        qCDebug(lcLink) << "low latency not set on" << device << why;
    // A pseudo-terminal has no modem lines and refuses these; the transmitter
    // does not need them either, so a refusal is not a failure.
    if (!m_port.setDataTerminalReady(true) || !m_port.setRequestToSend(true)) {
        qCDebug(lcLink) << "modem lines not set on" << device << m_port.errorString();
        m_port.clearError();
    }
    return true;
}

bool SetLowLatency(int fd, QString* why) {
    serial_struct serial{};
    if (::ioctl(fd, TIOCGSERIAL, &serial) != 0) {
        *why = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    if (serial.flags & ASYNC_LOW_LATENCY)
        return true;
    serial.flags |= ASYNC_LOW_LATENCY;
    if (::ioctl(fd, TIOCSSERIAL, &serial) != 0) {
        *why = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    return true;
}

void Port::close() {
    if (m_port.isOpen())
        m_port.close();
    m_port.clearError();
}

bool Port::isOpen() const {
    return m_port.isOpen();
}

bool Port::failed() const {
    const auto e = m_port.error();
    if (e == QSerialPort::ResourceError || e == QSerialPort::DeviceNotFoundError ||
        e == QSerialPort::PermissionError)
        return true;
    // An unplugged adapter, or a pseudo-terminal whose other side is gone,
    // shows as a hang-up on the descriptor.
    pollfd p{int(m_port.handle()), POLLIN, 0};
    return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL));
}

void Port::purgeInput() {
    if (!m_port.isOpen())
        return;
    m_port.clear(QSerialPort::Input);
    m_port.readAll(); // whatever was already fetched into Qt's buffer
}

qint64 Port::queuedBytes() {
    if (!m_port.isOpen() || failed())
        return -1;
    // Fetch what the driver holds without waiting, so the count is right
    // whether or not an event loop runs.
    m_port.waitForReadyRead(0);
    if (failed())
        return -1;
    if (m_port.error() == QSerialPort::TimeoutError)
        m_port.clearError();
    return m_port.bytesAvailable();
}

QByteArray Port::read(qint64 maxBytes) {
    if (!m_port.isOpen())
        return {};
    return m_port.read(maxBytes);
}

bool Port::write(const QByteArray& bytes) {
    if (!m_port.isOpen() || failed())
        return false;
    if (m_port.write(bytes) != bytes.size())
        return false;
    while (m_port.bytesToWrite() > 0) {
        if (!m_port.waitForBytesWritten(kWriteLimitMs))
            return false;
    }
    return !failed();
}

} // namespace cross
