/*
 * Tracks one send to several displays. It receives the begin and end reports of each step, item
 * and attempt, keeps the status line and a progress percentage that only rises, and feeds a
 * RunLogRecorder. It also passes the reports on to the step and link observers when they are set.
 * At the end it matches the steps done against the planned steps, by position, to tell for each
 * display what it received, what it missed and why. start resets all per-send state and must come
 * before the reports; finish writes the closing summary to the log; every report calls changed(),
 * which runs the change callback.
 */
#include "link/SendProgress.h"

#include "link/DeviceAccess.h"
#include "settings/Localization.h"

#include <QFileInfo>

#include <algorithm>
#include <array>

namespace cross {

namespace {

// The message key of each step's name.
struct StepName {
    std::string_view what;
    std::string_view key;
};
// Maps the identifiers of the step namespace to the message keys of their names; StepText shows an
// unlisted step by its identifier as it stands.
constexpr std::array kStepNames{
    StepName{step::Sync, "StepSync"},
    StepName{step::Clock, "StepClock"},
    StepName{step::Brightness, "StepBrightness"},
    StepName{step::OpeningHours, "StepOpeningHours"},
    StepName{step::SwitchOff, "StepSwitchOff"},
    StepName{step::SwitchOn, "StepSwitchOn"},
    StepName{step::DutyPeriods, "StepDutyPeriods"},
    StepName{step::Program, "StepProgram"},
    StepName{step::StartDisplay, "StepStartDisplay"},
};

// The message that says how an exchange ended.
struct OutcomeMessage {
    LinkError error;
    std::string_view key;
};
// DeviceLost and WriteFailed share one message, and stepEnds marks the device lost for both.
constexpr std::array kOutcomeMessages{
    OutcomeMessage{LinkError::None, "SendingOk"},
    OutcomeMessage{LinkError::PortNotOpened, "portopenError"},
    OutcomeMessage{LinkError::NoAnswer, "NoAnswer"},
    OutcomeMessage{LinkError::Unsendable, "ItemNotSendable"},
    OutcomeMessage{LinkError::Cancelled, "SendCancelled"},
    OutcomeMessage{LinkError::DeviceLost, "PortLost"},
    OutcomeMessage{LinkError::WriteFailed, "PortLost"},
    OutcomeMessage{LinkError::NotSent, "StepNotSent"},
};
// The message for any error the table does not list.
constexpr std::string_view kOtherFailure = "AnswerError";

} // namespace

QString StepText(const QString& what) {
    for (const StepName& s : kStepNames)
        if (what == QLatin1String(s.what.data(), qsizetype(s.what.size())))
            return MessageText(s.key);
    return what;
}

QString StepListText(const QStringList& whats) {
    QStringList names;
    for (const QString& what : whats)
        names << StepText(what);
    return names.join(QStringLiteral(", "));
}

QString OutcomeText(const LinkResult& result) {
    // The key starts at the fallback and is replaced when the result's error is found in the
    // table.
    std::string_view key = kOtherFailure;
    for (const OutcomeMessage& m : kOutcomeMessages)
        if (m.error == result.error)
            key = m.key;
    return MessageText(key);
}

void SendProgress::start(const QStringList& displays, const QList<PlannedStep>& planned,
                         SendStepObserver* steps, LinkObserver* link) {
    m_steps = steps;
    m_link = link;
    // The cancel flag is atomic; it is cleared here so a cancel left from the previous send does
    // not stop this one.
    m_cancel.store(false);
    m_running = true;
    m_displays = displays;
    m_planned = planned;
    m_done.clear();
    m_stopError.clear();
    m_stoppedAt.clear();
    m_deviceLost = false;
    m_vanished.clear();
    m_device.clear();
    // At least 1, so moveBar never divides by zero when the plan is empty.
    m_stepCount = std::max(int(planned.size()), 1);
    m_percent = 0;
    m_serial.clear();
    m_what.clear();
    m_item = -1;
    m_items = 0;
    m_attempt = 0;
    m_attempts = 0;
    m_recorder.start(m_log, m_trace);
    // The send's first log line names all its displays, joined with commas.
    m_recorder.note(MessageText("LogSendStarts").arg(displays.join(QStringLiteral(", "))));
    changed();
}

void SendProgress::finish(const QString& stopError) {
    // Checked before the summary is built, so a port that vanished during the send appears in it.
    noteVanished(m_device);
    m_running = false;
    m_stopError = stopError;
    m_percent = 100;
    const bool ok = allReceived();
    for (const QString& line : summaryLines())
        m_recorder.note(line, ok);
    changed();
}

bool SendProgress::cancelRequested() const {
    // A cancel asked for here or through the step observer counts the same.
    return m_cancel.load() || (m_steps && m_steps->cancelRequested());
}

QString SendProgress::statusLine() const {
    if (!m_running)
        return summaryLines().join(QLatin1Char('\n'));
    if (m_what.isEmpty())
        return MessageText("Sending");
    QString doing = StepText(m_what);
    if (m_item >= 0)
        doing += QStringLiteral(", ") + MessageText("SendItem").arg(m_item + 1).arg(m_items);
    // The attempt is shown only from the second one on; a first try reads as a plain step.
    if (m_attempt > 1)
        doing += QStringLiteral(", ") + MessageText("SendAttempt").arg(m_attempt).arg(m_attempts);
    // An empty serial means the step addresses every display at once.
    QString line = m_serial.isEmpty() ? MessageText("SendToAll").arg(doing)
                                      : MessageText("SendTo").arg(m_serial, doing);
    if (cancelRequested())
        line += QLatin1Char('\n') + MessageText("SendCancelling");
    return line;
}

QList<DisplayResult> SendProgress::results() const {
    // The steps made follow the plan's order; a step the send never came
    // to (it stopped before) is missed as "not sent".
    const LinkResult notSent = LinkResult::failure(
        LinkError::NotSent,
        m_stopError.isEmpty() ? QStringLiteral("not sent")
                              : QStringLiteral("not sent: the send stopped (%1)").arg(m_stopError));
    QList<DisplayResult> out;
    for (const QString& serial : m_displays) {
        DisplayResult r;
        r.serial = serial;
        for (qsizetype k = 0; k < m_planned.size(); ++k) {
            const PlannedStep& planned = m_planned[k];
            // "Startdisplay" addresses every display at once.
            if (!planned.serial.isEmpty() && planned.serial != serial)
                continue;
            // Matching is by position: the k-th step done is compared only with the k-th planned
            // step, in both serial and step.
            const bool made = k < m_done.size() && m_done[k].serial == planned.serial &&
                              m_done[k].what == planned.what;
            const LinkResult& result = made ? m_done[k].result : notSent;
            // A display counts as reached only through a step made for it alone; a step made for
            // all displays does not count.
            r.reached = r.reached || (made && !planned.serial.isEmpty());
            if (result.ok())
                continue;
            // firstFailure keeps the result of the earliest missed step of that display.
            if (r.missed.isEmpty())
                r.firstFailure = result;
            r.missed << planned.what;
        }
        out << r;
    }
    return out;
}

bool SendProgress::allReceived() const {
    // A stopped send, or one with no displays, is never all received, even if every step made so
    // far succeeded.
    if (!m_stopError.isEmpty() || m_displays.isEmpty())
        return false;
    const QList<DisplayResult> all = results();
    return std::all_of(all.begin(), all.end(), [](const DisplayResult& r) { return r.complete(); });
}

QStringList SendProgress::missedDisplays() const {
    QStringList out;
    for (const DisplayResult& r : results())
        if (!r.complete())
            out << r.serial;
    return out;
}

QList<AccountLine> SendProgress::accountLines() const {
    QList<AccountLine> lines;
    for (const DisplayResult& r : results()) {
        // Three cases: everything received, nothing reached, or a partial send that lists the
        // missed steps and the first failure's message.
        if (r.complete()) {
            lines << AccountLine{MessageText("SendDisplayOk").arg(r.serial), true};
        } else if (!r.reached) {
            lines << AccountLine{MessageText("SendDisplayNothing").arg(r.serial)};
        } else {
            lines << AccountLine{
                MessageText("SendDisplayMissed")
                    .arg(r.serial, StepListText(r.missed), OutcomeText(r.firstFailure))};
        }
    }
    if (!m_vanished.isEmpty())
        lines << AccountLine{MessageText("PortVanished").arg(m_vanished)};
    // A cancel position takes precedence over a stop error, so only one of the two is reported.
    if (!m_stoppedAt.isEmpty())
        lines << AccountLine{MessageText("SendCancelledAt").arg(m_stoppedAt)};
    else if (!m_stopError.isEmpty())
        lines << AccountLine{MessageText("SendStopped").arg(m_stopError)};
    return lines;
}

QStringList SendProgress::summaryLines() const {
    QStringList lines;
    for (const AccountLine& line : accountLines())
        lines << line.text;
    return lines;
}

void SendProgress::moveBar(double stepsDone) {
    // Example: 2.5 steps done of 5 planned gives 50; clamping from below at the current percent
    // keeps the bar from moving back.
    const int p = int(stepsDone * 100 / m_stepCount);
    m_percent = std::clamp(p, m_percent, 100);
}

void SendProgress::changed() {
    if (m_onChange)
        m_onChange();
}

void SendProgress::stepBegins(const QString& serial, const QString& what) {
    m_serial = serial;
    m_what = what;
    m_item = -1;
    m_items = 0;
    m_attempt = 0;
    m_attempts = 0;
    m_recorder.stepBegins(serial, StepText(what));
    if (m_steps)
        m_steps->stepBegins(serial, what);
    changed();
}

void SendProgress::stepEnds(const SendStep& step) {
    // Where a cancel stopped the send: the first step it cut short or
    // left out, as it was shown when the cancel took effect.
    if (step.result.error == LinkError::Cancelled && m_stoppedAt.isEmpty()) {
        QString where = step.serial.isEmpty()
                            ? StepText(step.what)
                            : step.serial + QLatin1Char(' ') + StepText(step.what);
        // The item is the one set by the last itemBegins, which was current when the cancel took
        // effect.
        if (m_item >= 0)
            where += QStringLiteral(", ") + MessageText("SendItem").arg(m_item + 1).arg(m_items);
        m_stoppedAt = where;
    }
    // Either error marks the device lost, which noteVanished requires before it reports the port
    // as vanished.
    if (step.result.error == LinkError::DeviceLost || step.result.error == LinkError::WriteFailed)
        m_deviceLost = true;
    QString outcome = OutcomeText(step.result);
    // A detail is added only to a failure, in parentheses after the outcome message.
    if (!step.result.ok() && !step.result.detail.isEmpty())
        outcome += QStringLiteral(" (") + step.result.detail + QLatin1Char(')');
    m_recorder.stepEnds(outcome, step.result.ok());
    m_done << step;
    // The bar moves by whole steps done here and by fractions of a step in itemBegins.
    moveBar(m_done.size());
    if (m_steps)
        m_steps->stepEnds(step);
    changed();
}

void SendProgress::itemBegins(int index, int count) {
    m_item = index;
    m_items = count;
    m_attempt = 0;
    m_recorder.itemBegins(index, count);
    // Item index 3 of 12 during the third step (2 done) moves the bar to 2.25 steps; a count of 0
    // leaves the bar where it is.
    if (count > 0)
        moveBar(m_done.size() + double(index) / count);
    if (m_steps)
        m_steps->itemBegins(index, count);
    changed();
}

// The exchanges' own status texts and bars describe one exchange; the
// account of the whole send replaces them.
void SendProgress::statusText(std::string_view, StatusColour) {}

void SendProgress::progress(int) {}

void SendProgress::attempt(int number, int of) {
    m_attempt = number;
    m_attempts = of;
    m_recorder.attemptBegins(number, of);
    if (m_link)
        m_link->attempt(number, of);
    changed();
}

void SendProgress::troubleshooting() {
    if (m_link)
        m_link->troubleshooting();
}

bool SendProgress::noteVanished(const QString& device) {
    // A vanish is reported only when an exchange already lost the device and its path no longer
    // exists; only the first vanished path is kept.
    const QString path = DevicePath(device);
    if (!m_deviceLost || path.isEmpty() || QFileInfo::exists(path))
        return false;
    if (m_vanished.isEmpty())
        m_vanished = path;
    return true;
}

void SendProgress::portOpenFailed(const QString& device, const QString& error) {
    // The transmitter was there a moment ago: it was unplugged, which the
    // account says; its driver is not in question.
    if (noteVanished(device)) {
        changed();
        return;
    }
    // Only when the port was not lost during the send is the open failure logged and passed on to
    // the link observer.
    m_recorder.note(MessageText("portopenError") + QStringLiteral(" (%1: %2)").arg(device, error),
                    false);
    if (m_link)
        m_link->portOpenFailed(device, error);
}

} // namespace cross
