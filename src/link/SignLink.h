#pragma once

#include "link/ByteTraceRing.h"
#include "link/LinkObserver.h"
#include "link/LinkResult.h"
#include "link/PortSelection.h"

#include <QByteArray>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace cross {

class SignTransport;
class Waiter;

// Time-outs and limits of the exchanges, in milliseconds and bytes.
inline constexpr int kPreExchangeWaitMs = 200;
inline constexpr int kPacingWaitMs = 5;
inline constexpr int kReplyLimitMs = 5000;
inline constexpr int kAckPollIntervalMs = 50;
inline constexpr int kMaxAckBytes = 11;       // more queued while waiting: flooded
inline constexpr int kAckPollFloodBytes = 63; // the poll discards this many
inline constexpr int kRecordAttempts = 5;
inline constexpr uint8_t kPacedByte = 0xF0;

// Every exchange with the sign. One exchange at a time in the whole process:
// a second one requested while one runs (from a window event processed during
// a wait, say) is refused with LinkError::Busy and writes nothing.
class SignLink {
  public:
    SignLink(SignTransport& transport, Waiter& waiter, PortSelection selection = {},
             LinkObserver* observer = nullptr);
    ~SignLink();
    SignLink(const SignLink&) = delete;
    SignLink& operator=(const SignLink&) = delete;

    PortSelection& selection() { return m_selection; }
    void setObserver(LinkObserver* observer) { m_observer = observer ? observer : &m_silent; }
    LinkObserver& observer() { return *m_observer; }
    Waiter& waiter() { return *m_waiter; }
    // Another way of waiting from the next exchange on (tests run the
    // desktop program's link on a fast clock).
    void setWaiter(Waiter& waiter) { m_waiter = &waiter; }
    // Asked while a reply is awaited and before each attempt of a record:
    // true stops the exchange there with LinkError::Cancelled. A frame
    // being written is always written whole.
    void setCancelCheck(std::function<bool()> check) { m_cancelCheck = std::move(check); }

    // A service frame and its 19-byte reply (20 for the version query).
    LinkResult ServiceExchange(const QByteArray& frame, uint8_t command);
    // A wrapped command frame answered 0xAA, with the acknowledgement poll.
    LinkResult AckExchange(const QByteArray& frame);
    // A wrapped command frame answered 0xAA, or the style byte for 0xA3.
    LinkResult EchoAckExchange(const QByteArray& frame);
    // Bytes without wrapper and without waiting for an answer.
    LinkResult RawWrite(const QByteArray& bytes);

    // A transfer of checked records: open it, send records, finish it. A
    // record that fails for good closes the transfer itself.
    LinkResult BeginTransfer();
    // Up to 5 attempts of one record, each waiting for `checksum`.
    // `onAttempt` runs before each attempt (progress); without it schedule
    // records show 20 x the attempt number.
    LinkResult SendCheckedRecord(const QByteArray& record, uint8_t checksum, bool withTrailer,
                                 const std::function<void(int attempt)>& onAttempt = {});
    LinkResult FinishTransfer();
    // Closes an open transfer without a status (an error of the caller).
    void AbandonTransfer();
    bool transferOpen() const { return m_transfer != nullptr; }

    // One transfer with one schedule record: 0xDB, 0xDD, 0xA5 or 0xA6.
    LinkResult UploadSchedule(const QByteArray& serial, uint8_t command, const QByteArray& data);

    // Waits up to 5000 ms for one byte; the port must be open.
    LinkResult WaitAckByte(uint8_t expected);

    // The newest lines of the byte trace (every byte both ways, the opens,
    // closes and purges), kept whether or not the trace is printed.
    const ByteTraceRing& trace() const { return m_trace; }

    // Whether an exchange is running anywhere in the process.
    static bool exchangeRunning();

  private:
    class Exchange;
    // The pause before an exchange, then the port opened.
    bool openSignPort(LinkResult* failure);
    void closePort();
    void purgeInput();
    QByteArray readBytes(qint64 count);
    // Writes byte by byte; `paced` pauses before every 0xF0.
    bool writeBytes(const QByteArray& bytes, bool paced);
    bool writePaced(const QByteArray& bytes) { return writeBytes(bytes, true); }
    // The reply loop of every exchange: until the reply limit passes, wait a
    // slice, let the acknowledgement poll run, and once at least `want` bytes
    // are queued let `take` read what it needs; it returns true when the
    // wait is over. More than `floodAbove` bytes queued (-1: any number is
    // fine) fail at once with TooManyBytes. Returns nullopt when `take`
    // ended the wait, else why not.
    std::optional<LinkResult> awaitReply(int want, int floodAbove,
                                         const std::function<bool(qint64 queued)>& take);
    LinkResult wrappedExchange(const QByteArray& frame, uint8_t expected, bool withPoll,
                               int purges);
    // One line of the byte trace: kept in the ring, printed when on.
    void traceBytes(const char* what, const QByteArray& bytes = QByteArray());
    void reportSuccess();
    void reportFailure();
    bool cancelled() const { return m_cancelCheck && m_cancelCheck(); }
    void startAckPoll();
    void stopAckPoll() { m_pollRunning = false; }
    void ackPollTick();

    SignTransport& m_transport;
    Waiter* m_waiter;
    PortSelection m_selection;
    LinkObserver* m_observer;
    LinkObserver m_silent;
    std::function<bool()> m_cancelCheck;
    ByteTraceRing m_trace;

    bool m_ackFlag = false;
    bool m_pollRunning = false;
    qint64 m_pollDue = 0;
    int m_pollByte = -1;
    std::unique_ptr<Exchange> m_transfer; // held from BeginTransfer to its end
};

} // namespace cross
