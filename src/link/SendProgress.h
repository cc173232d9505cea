#pragma once

#include "link/LinkObserver.h"
#include "link/RunLog.h"
#include "link/SendSteps.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>

namespace cross {

// How one display of a send came out: every step it got, and the first
// failure of those it missed.
// One line of a send's final account; a window colours the displays that
// got everything apart from the others.
struct AccountLine {
    QString text;
    bool received = false;
};

// A display has received everything only when each step planned for it was
// made and acknowledged.
struct DisplayResult {
    QString serial;
    QStringList missed; // step names (`step::`), in send order: failed or not made
    LinkResult firstFailure;
    bool reached = false; // at least one step addressed to it was made
    bool complete() const { return reached && missed.isEmpty(); }
};

// The one account of a running send that both the status window and the
// command line show: what is being done now (display, step, item, attempt),
// a bar that only moves forward, the user's cancel, and at the end one line
// per display. It follows the send's steps (SendStepObserver) and the link's
// reports (LinkObserver, passed on to the window or printer behind it, all
// but the per-exchange status texts and bars, which it replaces).
class SendProgress final : public SendStepObserver, public LinkObserver {
  public:
    // A send to `displays` starts, to make the steps `planned` in their
    // order. `steps` and `link` are told what this does not replace.
    void start(const QStringList& displays, const QList<PlannedStep>& planned,
               SendStepObserver* steps, LinkObserver* link);
    // The transmitter's device of this send: when the line was lost and the
    // device is gone once the send ends, it was unplugged, even when no later
    // exchange tried to open it again. Set after `start`.
    void setDevice(const QString& device) { m_device = device; }
    // The send has ended (`stopError`: it stopped early, why).
    void finish(const QString& stopError = QString());
    // Every exchange of the sends from now on becomes a line of `log`, with
    // its bytes from `trace` (none: nothing is logged).
    void setRunLog(RunLog* log, const ByteTraceRing* trace) {
        m_log = log;
        m_trace = trace;
    }
    // The trace mark taken when the last send started: its bytes are those
    // added since.
    quint64 traceMark() const { return m_recorder.sendMark(); }
    // Called after every change, for the views to redraw.
    void setOnChange(std::function<void()> onChange) { m_onChange = std::move(onChange); }

    // The user's cancel; safe from any thread.
    void requestCancel() { m_cancel.store(true); }

    bool running() const { return m_running; }
    // The steps the send makes, as planned.
    int stepCount() const { return int(m_planned.size()); }
    bool cancelled() const { return m_cancel.load(); }
    // The bar: 0..100, never lower than it was during this send.
    int percent() const { return m_percent; }
    // What is being done now, in the user's language ("Sending to
    // LD010-0006: program, item 3 of 12, attempt 2 of 5").
    QString statusLine() const;
    // The transmitter's device that went away during the send (unplugged),
    // empty when none did. Then the status window stays: no driver-problem
    // window, the final account says what to do.
    QString vanishedDevice() const { return m_vanished; }
    // Where the send was when the user cancelled it (empty: not cancelled).
    QString stoppedAt() const { return m_stoppedAt; }
    // One result per display of the send, in send order.
    QList<DisplayResult> results() const;
    // Whether every display got everything and nothing stopped the send.
    bool allReceived() const;
    // The final account: one line per display, then where a cancel stopped.
    QStringList summaryLines() const;
    // The same lines, each with whether it tells of a display that got
    // everything.
    QList<AccountLine> accountLines() const;
    // The displays that missed something.
    QStringList missedDisplays() const;

    // SendStepObserver.
    void stepBegins(const QString& serial, const QString& what) override;
    void stepEnds(const SendStep& step) override;
    void itemBegins(int index, int count) override;
    bool cancelRequested() const override;

    // LinkObserver.
    void statusText(std::string_view key, StatusColour colour) override;
    void progress(int percent) override;
    void attempt(int number, int of) override;
    void troubleshooting() override;
    void portOpenFailed(const QString& device, const QString& error) override;

  private:
    void moveBar(double stepsDone);
    // The device went away after the line was lost: it was unplugged.
    bool noteVanished(const QString& device);
    void changed();

    RunLog* m_log = nullptr;
    const ByteTraceRing* m_trace = nullptr;
    RunLogRecorder m_recorder;
    SendStepObserver* m_steps = nullptr;
    LinkObserver* m_link = nullptr;
    std::function<void()> m_onChange;
    std::atomic<bool> m_cancel{false};
    bool m_running = false;
    QStringList m_displays;
    QList<PlannedStep> m_planned;
    QList<SendStep> m_done;
    QString m_stopError;
    QString m_stoppedAt;
    bool m_deviceLost = false; // the device failed while the send had it open
    QString m_vanished;        // the device that went away during the send
    QString m_device;          // the transmitter's device of this send
    int m_stepCount = 0;
    int m_percent = 0;
    QString m_serial;
    QString m_what;
    int m_item = -1;
    int m_items = 0;
    int m_attempt = 0;
    int m_attempts = 0;
};

// The name of a step (`step::`) in the user's language.
QString StepText(const QString& what);
// Several steps named in the user's language, in order: "clock, program".
QString StepListText(const QStringList& whats);
// How an exchange ended, as a sentence in the user's language.
QString OutcomeText(const LinkResult& result);

} // namespace cross
