#include "link/SignLink.h"

#include "link/CommandCatalogue.h"
#include "link/FrameCodec.h"
#include "link/LinkLog.h"
#include "link/SignTransport.h"
#include "link/Waiter.h"

#include <atomic>

namespace cross {

namespace {
std::atomic<bool> g_exchangeRunning{false};

bool acquireLine() {
    bool expected = false;
    return g_exchangeRunning.compare_exchange_strong(expected, true);
}

void releaseLine() {
    g_exchangeRunning.store(false);
}

LinkResult busy() {
    return LinkResult::failure(LinkError::Busy,
                               QStringLiteral("another exchange with the sign is running"));
}

QString hexByte(int b) {
    return QStringLiteral("%1").arg(b & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
}

// The time slice of the reply loops: about one byte at 9600 baud.
constexpr int kSliceMs = 1;
} // namespace

// Holds the line for one exchange; refuses when another one holds it.
class SignLink::Guard {
  public:
    Guard() : m_owned(acquireLine()) {}
    ~Guard() {
        if (m_owned)
            releaseLine();
    }
    bool owned() const { return m_owned; }

  private:
    bool m_owned;
};

SignLink::SignLink(SignTransport& transport, Waiter& waiter, PortSelection selection,
                   LinkObserver* observer)
    : m_transport(transport), m_waiter(waiter), m_selection(std::move(selection)),
      m_observer(observer ? observer : &m_silent) {}

SignLink::~SignLink() {
    if (m_transferOpen)
        AbandonTransfer();
}

bool SignLink::exchangeRunning() {
    return g_exchangeRunning.load();
}

bool SignLink::openSignPort(LinkResult* failure) {
    // Every exchange starts with a pumped pause before the port is opened.
    PumpWait(m_waiter, kPreExchangeWaitMs);
    const QString device = m_selection.deviceName();
    QString error;
    if (device.isEmpty())
        error = QStringLiteral("no serial device for port number %1").arg(m_selection.portNumber);
    else if (m_transport.open(device, &error))
        return true;
    qCDebug(lcLink) << "port not opened:" << error;
    m_observer->portOpenFailed(device, error);
    *failure = LinkResult::failure(LinkError::PortNotOpened, error);
    return false;
}

void SignLink::closePort() {
    m_transport.close();
}

bool SignLink::writePaced(const QByteArray& bytes) {
    for (const char c : bytes) {
        if (uint8_t(c) == kPacedByte)
            PumpWait(m_waiter, kPacingWaitMs);
        if (!m_transport.write(QByteArray(1, c)))
            return false;
    }
    return true;
}

bool SignLink::writeUnpaced(const QByteArray& bytes) {
    for (const char c : bytes)
        if (!m_transport.write(QByteArray(1, c)))
            return false;
    return true;
}

void SignLink::reportSuccess() {
    m_observer->statusText("SendingOk", StatusColour::Green);
}

void SignLink::reportFailure() {
    m_observer->statusText("AnswerError", StatusColour::Red);
    m_observer->troubleshooting();
}

void SignLink::startAckPoll() {
    m_pollRunning = true;
    m_pollDue = m_waiter.now() + kAckPollIntervalMs;
}

// The 50-ms reader of the acknowledgement byte. A byte it takes sets the
// same flag the wait returns.
void SignLink::ackPollTick() {
    if (!m_pollRunning || m_waiter.now() < m_pollDue)
        return;
    m_pollRunning = false;
    const qint64 queued = m_transport.queuedBytes();
    if (queued >= 1 && queued < kAckPollFloodBytes) {
        const QByteArray b = m_transport.read(1);
        if (!b.isEmpty()) {
            m_pollByte = uint8_t(b.at(0));
            m_ackFlag = m_pollByte == kAckByte;
        }
        return;
    }
    if (queued >= kAckPollFloodBytes)
        m_transport.purgeInput();
    if (queued >= 0)
        startAckPoll();
}

LinkResult SignLink::WaitAckByte(uint8_t expected) {
    m_ackFlag = false;
    m_pollByte = -1;
    int answered = -1;
    const qint64 start = m_waiter.now();
    while (m_waiter.now() - start < kReplyLimitMs) {
        m_waiter.wait(kSliceMs);
        ackPollTick();
        const qint64 queued = m_transport.queuedBytes();
        if (queued < 0) {
            stopAckPoll();
            closePort();
            return LinkResult::failure(LinkError::DeviceLost,
                                       QStringLiteral("the serial device failed while waiting"));
        }
        if (queued > kMaxAckBytes) {
            m_transport.purgeInput();
            stopAckPoll();
            closePort();
            return LinkResult::failure(
                LinkError::TooManyBytes,
                QStringLiteral("%1 bytes answered where one was expected").arg(queued));
        }
        if (queued >= 1) {
            const QByteArray bytes = m_transport.read(qMin<qint64>(queued, kMaxAckBytes));
            if (bytes.isEmpty())
                continue;
            answered = uint8_t(bytes.at(0));
            m_ackFlag = answered == expected;
            break;
        }
    }
    stopAckPoll();
    if (m_ackFlag)
        return LinkResult::success();
    if (answered < 0)
        answered = m_pollByte;
    if (answered < 0)
        return LinkResult::failure(LinkError::NoAnswer,
                                   QStringLiteral("no answer within %1 ms").arg(kReplyLimitMs));
    return LinkResult::failure(
        LinkError::WrongAnswer,
        QStringLiteral("answered %1, expected %2").arg(hexByte(answered), hexByte(expected)));
}

LinkResult SignLink::ServiceExchange(const QByteArray& frame, uint8_t command) {
    Guard guard;
    if (!guard.owned())
        return busy();
    LinkResult failure;
    if (!openSignPort(&failure))
        return failure;
    m_transport.purgeInput();
    // Service frames hold no raw 0xF0 after escaping, so no pacing.
    if (!writeUnpaced(frame)) {
        closePort();
        return LinkResult::failure(LinkError::WriteFailed,
                                   QStringLiteral("the serial device refused the frame"));
    }
    const int replyLength = ServiceReplyLength(command);
    LinkResult result = LinkResult::failure(
        LinkError::NoAnswer, QStringLiteral("no service reply within %1 ms").arg(kReplyLimitMs));
    const qint64 start = m_waiter.now();
    while (m_waiter.now() - start < kReplyLimitMs) {
        m_waiter.wait(kSliceMs);
        const qint64 queued = m_transport.queuedBytes();
        if (queued < 0) {
            result = LinkResult::failure(LinkError::DeviceLost,
                                         QStringLiteral("the serial device failed while waiting"));
            break;
        }
        if (queued < replyLength)
            continue;
        const QByteArray reply = m_transport.read(replyLength);
        if (reply.isEmpty() || reply.at(0) != kServiceFlag)
            continue; // not a reply: wait for the next one
        const ServiceVerdict verdict = JudgeServiceReply(command, reply);
        if (verdict.ok) {
            result = LinkResult::success();
            result.version = verdict.version;
            if (verdict.version)
                result.versionValue = verdict.versionValue;
        } else {
            result = LinkResult::failure(
                LinkError::WrongAnswer,
                QStringLiteral("the sign refused command %1 (reply byte %2)")
                    .arg(hexByte(command), hexByte(reply.at(kServiceStatusOffset))));
            // An unreadable date code counts as version 0; a refusal
            // (0xFF) carries no version at all.
            if (command == svc::Version && uint8_t(reply.at(kServiceStatusOffset)) != 0xFF)
                result.versionValue = 0;
        }
        break;
    }
    closePort();
    return result;
}

LinkResult SignLink::wrappedExchange(const QByteArray& frame, uint8_t expected, bool withPoll,
                                     int purges) {
    Guard guard;
    if (!guard.owned())
        return busy();
    LinkResult failure;
    if (!openSignPort(&failure))
        return failure;
    for (int i = 0; i < purges; ++i)
        m_transport.purgeInput();
    if (!writePaced(kTransferPreamble) || !writePaced(frame) || !writePaced(kTransferTrailer)) {
        closePort();
        reportFailure();
        return LinkResult::failure(LinkError::WriteFailed,
                                   QStringLiteral("the serial device refused the frame"));
    }
    m_observer->progress(100);
    m_ackFlag = false;
    if (withPoll)
        startAckPoll();
    const LinkResult result = WaitAckByte(expected);
    stopAckPoll();
    closePort();
    if (result.ok())
        reportSuccess();
    else
        reportFailure();
    return result;
}

LinkResult SignLink::AckExchange(const QByteArray& frame) {
    return wrappedExchange(frame, kAckByte, true, 2);
}

LinkResult SignLink::EchoAckExchange(const QByteArray& frame) {
    return wrappedExchange(frame, ExpectedEcho(frame), false, 1);
}

LinkResult SignLink::RawWrite(const QByteArray& bytes) {
    Guard guard;
    if (!guard.owned())
        return busy();
    LinkResult failure;
    if (!openSignPort(&failure))
        return failure;
    m_transport.purgeInput();
    const bool written = writePaced(bytes);
    closePort();
    if (!written)
        return LinkResult::failure(LinkError::WriteFailed,
                                   QStringLiteral("the serial device refused the bytes"));
    return LinkResult::success();
}

LinkResult SignLink::BeginTransfer() {
    if (m_transferOpen || !acquireLine())
        return busy();
    LinkResult failure;
    if (!openSignPort(&failure)) {
        releaseLine();
        return failure;
    }
    m_transferOpen = true;
    m_transport.purgeInput();
    if (!writePaced(kTransferPreamble)) {
        AbandonTransfer();
        reportFailure();
        return LinkResult::failure(LinkError::WriteFailed,
                                   QStringLiteral("the serial device refused the preamble"));
    }
    return LinkResult::success();
}

LinkResult SignLink::SendCheckedRecord(const QByteArray& record, uint8_t checksum, bool withTrailer,
                                       const std::function<void(int)>& onAttempt) {
    if (!m_transferOpen)
        return LinkResult::failure(LinkError::NotAvailable,
                                   QStringLiteral("no transfer is open for the record"));
    LinkResult result;
    for (int attempt = 1; attempt <= kRecordAttempts; ++attempt) {
        m_observer->attempt(attempt, kRecordAttempts);
        if (onAttempt)
            onAttempt(attempt);
        else
            m_observer->progress(20 * attempt);
        if (!writePaced(record) || (withTrailer && !writePaced(kTransferTrailer))) {
            result = LinkResult::failure(LinkError::WriteFailed,
                                         QStringLiteral("the serial device refused the record"));
            break;
        }
        result = WaitAckByte(checksum);
        if (result.ok())
            return result;
        // A flooded line or a failed device ends the transfer at once.
        if (result.error == LinkError::TooManyBytes || result.error == LinkError::DeviceLost)
            break;
    }
    stopAckPoll();
    AbandonTransfer();
    reportFailure();
    if (result.error == LinkError::NoAnswer || result.error == LinkError::WrongAnswer)
        result.detail += QStringLiteral(" (gave up after %1 attempts)").arg(kRecordAttempts);
    return result;
}

LinkResult SignLink::FinishTransfer() {
    if (!m_transferOpen)
        return LinkResult::failure(LinkError::NotAvailable, QStringLiteral("no transfer is open"));
    m_observer->progress(100);
    const bool written = writePaced(kTransferTrailer);
    AbandonTransfer();
    if (!written) {
        reportFailure();
        return LinkResult::failure(LinkError::WriteFailed,
                                   QStringLiteral("the serial device refused the trailer"));
    }
    reportSuccess();
    return LinkResult::success();
}

void SignLink::AbandonTransfer() {
    if (!m_transferOpen)
        return;
    closePort();
    m_transferOpen = false;
    releaseLine();
}

LinkResult SignLink::UploadSchedule(const QByteArray& serial, uint8_t command,
                                    const QByteArray& data) {
    LinkResult r = BeginTransfer();
    if (!r.ok())
        return r;
    r = SendCheckedRecord(ScheduleRecord(serial, command, data), ByteSum(data), true);
    if (!r.ok())
        return r;
    return FinishTransfer();
}

} // namespace cross
