/*
 * Carries out each exchange with the sign over a serial transport. An `Exchange` guard takes a
 * process-wide line flag, opens the port after a pause and purges input, then closes the port and
 * gives the line back when it is destroyed. Frames are written byte by byte with pacing, and
 * replies are awaited in short slices while an optional acknowledgement poll may take the byte
 * first. A transfer keeps one `Exchange` open from `BeginTransfer` through any number of
 * `SendCheckedRecord` calls to `FinishTransfer`; a failed record drops it. Results go to the
 * observer as coloured status texts.
 */
#include "link/SignLink.h"

#include "link/CommandCatalogue.h"
#include "link/FrameCodec.h"
#include "link/LinkLog.h"
#include "link/SignTransport.h"
#include "link/Waiter.h"
#include "settings/Localization.h"

#include <atomic>
#include <utility>

namespace cross {

namespace {
// Shared by every `SignLink` in the process. The compare-exchange lets exactly one caller take the
// line while the others get `busy()`.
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

LinkResult cancelledByUser() {
    return LinkResult::failure(LinkError::Cancelled,
                               QStringLiteral("cancelled while the answer was awaited"));
}

LinkResult deviceLost() {
    return LinkResult::failure(LinkError::DeviceLost,
                               QStringLiteral("the serial device failed while waiting"));
}

// The time slice of the reply loops: about one byte at 9600 baud.
constexpr int kSliceMs = 1;
} // namespace

// One exchange's hold on the line: the line taken (a second exchange is
// refused meanwhile), the pause, the port opened and its input purged; the
// port closed and the line given back when it ends.
class SignLink::Exchange {
  public:
    // The order matters: take the line, open the port (which includes the pause), drain a late
    // answer if the last wait timed out, then purge. On busy `m_ownsLine` stays false, so the
    // destructor never releases a line that another exchange holds. If the port fails to open, the
    // line stays held until destruction.
    Exchange(SignLink& link, int purges) : m_link(link) {
        if (!acquireLine()) {
            m_failure = busy();
            return;
        }
        m_ownsLine = true;
        LinkResult failure;
        if (!m_link.openSignPort(&failure)) {
            m_failure = failure;
            return;
        }
        m_open = true;
        // `std::exchange` clears the flag at the same time, so one timeout causes exactly one
        // drain.
        if (std::exchange(m_link.m_answerMayBeLate, false))
            PumpWait(*m_link.m_waiter, kLateAnswerDrainMs);
        for (int i = 0; i < purges; ++i)
            m_link.purgeInput();
    }
    // The port is closed before the line is given back, so no other exchange can start while this
    // port is still open.
    ~Exchange() {
        if (m_open)
            m_link.closePort();
        if (m_ownsLine)
            releaseLine();
    }
    // A copy would close the port and release the line a second time.
    Exchange(const Exchange&) = delete;
    Exchange& operator=(const Exchange&) = delete;

    // Why the exchange could not start, if it could not.
    const std::optional<LinkResult>& failure() const { return m_failure; }

  private:
    SignLink& m_link;
    std::optional<LinkResult> m_failure;
    bool m_ownsLine = false;
    bool m_open = false;
};

// A null observer is replaced by `m_silent`, so `m_observer` is never null in the rest of the
// class.
SignLink::SignLink(SignTransport& transport, Waiter& waiter, PortSelection selection,
                   LinkObserver* observer)
    : m_transport(transport), m_waiter(&waiter), m_selection(std::move(selection)),
      m_observer(observer ? observer : &m_silent) {}

SignLink::~SignLink() = default;

bool SignLink::exchangeRunning() {
    return g_exchangeRunning.load();
}

bool SignLink::openSignPort(LinkResult* failure) {
    // Every exchange starts with a pumped pause before the port is opened,
    // longer after a cut frame.
    PumpWait(*m_waiter, kPreExchangeWaitMs);
    // A frame cut short needs a quiet time. If the cut came X ms ago, the wait is
    // `kCutFrameQuietMs` minus X more, and none once that time has passed. The mark is cleared so
    // it applies to one open only.
    if (m_cutFrameAt) {
        const qint64 quiet = m_waiter->now() - *m_cutFrameAt;
        if (quiet < kCutFrameQuietMs)
            PumpWait(*m_waiter, int(kCutFrameQuietMs - quiet));
        m_cutFrameAt.reset();
    }
    const QString device = m_selection.deviceName();
    QString error;
    // An empty device name and a failed open both fall through to the same path: the observer is
    // told (with an empty device in the first case) and a `PortNotOpened` result is filled in.
    if (device.isEmpty())
        error = QStringLiteral("no serial device for port number %1").arg(m_selection.portNumber);
    else if (m_transport.open(device, &error)) {
        traceBytes(qPrintable(QStringLiteral("open ") + device));
        return true;
    }
    qCDebug(lcLink) << "port not opened:" << error;
    m_observer->portOpenFailed(device, error);
    *failure = LinkResult::failure(LinkError::PortNotOpened, error);
    return false;
}

void SignLink::closePort() {
    // Returns at once when the port is not open, so `WaitAckByte` and then the `Exchange`
    // destructor can both call this.
    if (!m_transport.isOpen())
        return;
    m_transport.close();
    traceBytes("close");
}

void SignLink::purgeInput() {
    m_transport.purgeInput();
    traceBytes("purge");
}

QByteArray SignLink::readBytes(qint64 count) {
    const QByteArray bytes = m_transport.read(count);
    // Empty reads are not traced.
    if (!bytes.isEmpty())
        traceBytes("rx", bytes);
    return bytes;
}

// Writes one byte at a time and pauses before each `kPacedByte` when paced. It stops at the first
// refused byte and traces only the bytes that went out.
bool SignLink::writeBytes(const QByteArray& bytes, bool paced) {
    qsizetype written = 0;
    for (const char c : bytes) {
        if (paced && uint8_t(c) == kPacedByte)
            PumpWait(*m_waiter, kPacingWaitMs);
        if (!m_transport.write(QByteArray(1, c)))
            break;
        ++written;
    }
    traceBytes("tx", bytes.left(written));
    // A partly sent frame marks the cut time for the next `openSignPort`. For example, a 20-byte
    // frame refused at byte 8 traces 7 bytes, sets the mark and returns false; if no byte was
    // sent, there is no mark.
    if (written > 0 && written < bytes.size())
        m_cutFrameAt = m_waiter->now();
    return written == bytes.size();
}

void SignLink::traceBytes(const char* what, const QByteArray& bytes) {
    const QString line = TraceLine(what, bytes);
    m_trace.add(line);
    PrintTraceLine(line);
}

void SignLink::reportSuccess() {
    m_observer->statusText("SendingOk", StatusColour::Green);
}

// A failure turns the status red and also asks the observer to show troubleshooting.
void SignLink::reportFailure() {
    m_observer->statusText("AnswerError", StatusColour::Red);
    m_observer->troubleshooting();
}

void SignLink::startAckPoll() {
    m_pollRunning = true;
    m_pollDue = m_waiter->now() + kAckPollIntervalMs;
}

// The 50-ms reader of the acknowledgement byte. A byte it takes sets the
// same flag the wait returns.
void SignLink::ackPollTick() {
    // Fires once per start. With 1 to `kAckPollFloodBytes`-1 bytes queued it reads one byte,
    // judges it and does not restart. A flood is purged and the poll restarted, and an empty queue
    // restarts it too. A negative count, meaning the device failed, ends polling.
    if (!m_pollRunning || m_waiter->now() < m_pollDue)
        return;
    m_pollRunning = false;
    const qint64 queued = m_transport.queuedBytes();
    if (queued >= 1 && queued < kAckPollFloodBytes) {
        const QByteArray b = readBytes(1);
        if (!b.isEmpty()) {
            m_pollByte = uint8_t(b.at(0));
            m_ackFlag = m_pollByte == kAckByte;
        }
        return;
    }
    if (queued >= kAckPollFloodBytes)
        purgeInput();
    if (queued >= 0)
        startAckPoll();
}

// Waits for at least `want` queued bytes, for up to `kReplyLimitMs`, checking once per slice.
// `take` may return false to keep waiting. A negative queue count ends with `DeviceLost`. A count
// above `floodAbove` is purged and ends with `TooManyBytes`, and -1 turns that check off.
std::optional<LinkResult> SignLink::awaitReply(int want, int floodAbove,
                                               const std::function<bool(qint64)>& take) {
    const qint64 start = m_waiter->now();
    while (m_waiter->now() - start < kReplyLimitMs) {
        m_waiter->wait(kSliceMs);
        ackPollTick();
        const qint64 queued = m_transport.queuedBytes();
        if (queued < 0)
            return deviceLost();
        if (floodAbove >= 0 && queued > floodAbove) {
            purgeInput();
            return LinkResult::failure(LinkError::TooManyBytes,
                                       MessageText("TooManyBytesAnswered").arg(queued));
        }
        if (queued >= want && take(queued))
            return std::nullopt;
        // An answer that came with the cancel still counts: the sign took
        // the step.
        if (cancelled())
            return cancelledByUser();
    }
    // On a timeout the next `Exchange` drains the line before purging, so a late answer is not
    // taken for the next reply.
    m_answerMayBeLate = true;
    return LinkResult::failure(LinkError::NoAnswer,
                               MessageText("NoAnswerWithin").arg(kReplyLimitMs));
}

// Reads up to `kMaxAckBytes` and judges only the first byte. Both this read and the poll can set
// `m_ackFlag`, so both are reset first.
LinkResult SignLink::WaitAckByte(uint8_t expected) {
    m_ackFlag = false;
    m_pollByte = -1;
    int answered = -1;
    const auto failed = awaitReply(1, kMaxAckBytes, [&](qint64 queued) {
        const QByteArray bytes = readBytes(qMin<qint64>(queued, kMaxAckBytes));
        if (bytes.isEmpty())
            return false;
        answered = uint8_t(bytes.at(0));
        m_ackFlag = answered == expected;
        return true;
    });
    stopAckPoll();
    // A cancel that arrives after the poll already took the right byte counts as success, because
    // the sign took the step.
    const bool pollAnswered = failed && failed->error == LinkError::Cancelled && m_ackFlag;
    // Every failure except `NoAnswer` and a cancel already answered by the poll closes the port
    // here and returns. `closePort` does nothing later when the `Exchange` ends.
    if (failed && failed->error != LinkError::NoAnswer && !pollAnswered) {
        // A flooded line or a failed device ends the exchange at once.
        closePort();
        return *failed;
    }
    // The poll may have taken the byte: its verdict counts as well.
    if (m_ackFlag)
        return LinkResult::success();
    // Without a byte from the direct read, the byte the poll took is used. If neither answered,
    // the timeout stands.
    if (answered < 0)
        answered = m_pollByte;
    if (answered < 0)
        return *failed;
    // A wrong byte is reported in hex next to the byte expected.
    return LinkResult::failure(LinkError::WrongAnswer,
                               QStringLiteral("answered %1, expected %2")
                                   .arg(HexByte(uint8_t(answered)), HexByte(expected)));
}

// Uses one purge and an unpaced write, then waits for the fixed reply length of `command`.
LinkResult SignLink::ServiceExchange(const QByteArray& frame, uint8_t command) {
    const Exchange exchange(*this, 1);
    if (exchange.failure())
        return *exchange.failure();
    // Service frames hold no raw 0xF0 after escaping, so no pacing.
    if (!writeBytes(frame, false))
        return LinkResult::failure(LinkError::WriteFailed,
                                   QStringLiteral("the serial device refused the frame"));
    const int replyLength = ServiceReplyLength(command);
    LinkResult result;
    const auto failed = awaitReply(replyLength, -1, [&](qint64) {
        const QByteArray reply = readBytes(replyLength);
        // Returning false leaves the wait running, so a block that does not start with
        // `kServiceFlag` is discarded and the next block is read.
        if (reply.isEmpty() || reply.at(0) != kServiceFlag)
            return false; // not a reply: wait for the next one
        const ServiceVerdict verdict = JudgeServiceReply(command, reply);
        const uint8_t status = uint8_t(reply.at(kServiceStatusOffset));
        if (verdict.ok) {
            result.version = verdict.version;
            if (verdict.version)
                result.versionValue = verdict.versionValue;
            return true;
        }
        // A refusal still returns true, which ends the wait with this failure rather than a
        // timeout.
        result = LinkResult::failure(LinkError::WrongAnswer,
                                     QStringLiteral("the sign refused command %1 (reply byte %2)")
                                         .arg(HexByte(command), HexByte(status)));
        // An unreadable date code counts as version 0; a refusal carries no
        // version at all.
        if (command == svc::Version && status != kServiceVersionRefused)
            result.versionValue = 0;
        return true;
    });
    if (failed) {
        LinkResult r = *failed;
        // Only the detail of a timeout is replaced; other failures pass through unchanged.
        if (r.error == LinkError::NoAnswer)
            r.detail = QStringLiteral("no service reply within %1 ms").arg(kReplyLimitMs);
        return r;
    }
    return result;
}

// Writes the preamble, the frame and the trailer, all paced. Progress jumps to 100 once they are
// written, before the reply. A cancel is returned without the red failure report.
LinkResult SignLink::wrappedExchange(const QByteArray& frame, uint8_t expected, bool withPoll,
                                     int purges) {
    const Exchange exchange(*this, purges);
    if (exchange.failure())
        return *exchange.failure();
    if (!writePaced(kTransferPreamble) || !writePaced(frame) || !writePaced(kTransferTrailer)) {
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
    if (result.ok())
        reportSuccess();
    else if (result.error != LinkError::Cancelled)
        reportFailure();
    return result;
}

LinkResult SignLink::AckExchange(const QByteArray& frame) {
    // Purges twice, starts the poll and expects `kAckByte`.
    return wrappedExchange(frame, kAckByte, true, 2);
}

LinkResult SignLink::EchoAckExchange(const QByteArray& frame) {
    // The expected byte comes from the frame itself; there is one purge and no poll.
    return wrappedExchange(frame, ExpectedEcho(frame), false, 1);
}

// Takes the line and writes the bytes without waiting for any answer.
LinkResult SignLink::RawWrite(const QByteArray& bytes) {
    const Exchange exchange(*this, 1);
    if (exchange.failure())
        return *exchange.failure();
    if (!writePaced(bytes))
        return LinkResult::failure(LinkError::WriteFailed,
                                   QStringLiteral("the serial device refused the bytes"));
    return LinkResult::success();
}

// The `Exchange` is kept on the heap in `m_transfer`, so the line and the port stay held between
// calls. A second begin while a transfer is open gets `Busy`.
LinkResult SignLink::BeginTransfer() {
    if (m_transfer)
        return busy();
    auto exchange = std::make_unique<Exchange>(*this, 1);
    if (exchange->failure())
        return *exchange->failure();
    m_transfer = std::move(exchange);
    // When the preamble is refused, the transfer is dropped at once, closing the port and
    // releasing the line.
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
    if (!m_transfer)
        return LinkResult::failure(LinkError::NotAvailable,
                                   QStringLiteral("no transfer is open for the record"));
    LinkResult result;
    // Makes up to `kRecordAttempts` tries. Without `onAttempt`, progress is 20 per attempt, so
    // attempt 3 shows 60. A successful record returns with the transfer still open for the next
    // record.
    for (int attempt = 1; attempt <= kRecordAttempts; ++attempt) {
        if (cancelled()) {
            result = cancelledByUser();
            break;
        }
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
        // A flooded line, a failed device or a cancel ends the transfer at
        // once.
        if (result.error == LinkError::TooManyBytes || result.error == LinkError::DeviceLost ||
            result.error == LinkError::Cancelled)
            break;
    }
    stopAckPoll();
    // Left as after a failed record: no trailer, the port closed.
    AbandonTransfer();
    if (result.error != LinkError::Cancelled)
        reportFailure();
    // Only a timeout or a wrong byte gets the attempt count added to its detail.
    if (result.error == LinkError::NoAnswer || result.error == LinkError::WrongAnswer)
        result.detail += QStringLiteral(" (gave up after %1 attempts)").arg(kRecordAttempts);
    return result;
}

LinkResult SignLink::FinishTransfer() {
    if (!m_transfer)
        return LinkResult::failure(LinkError::NotAvailable, QStringLiteral("no transfer is open"));
    m_observer->progress(100);
    const bool written = writePaced(kTransferTrailer);
    // The transfer is dropped whether or not the trailer was written, so the port is always closed
    // and the line released.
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
    // Destroying the held `Exchange` closes the port and gives the line back.
    m_transfer.reset();
}

LinkResult SignLink::UploadSchedule(const QByteArray& serial, uint8_t command,
                                    const QByteArray& data) {
    // Each early return leaves no transfer open, because `BeginTransfer` and `SendCheckedRecord`
    // already dropped it when they failed. The record's expected acknowledgement is the byte sum
    // of `data`.
    LinkResult r = BeginTransfer();
    if (!r.ok())
        return r;
    r = SendCheckedRecord(ScheduleRecord(serial, command, data), ByteSum(data), true);
    if (!r.ok())
        return r;
    return FinishTransfer();
}

} // namespace cross
