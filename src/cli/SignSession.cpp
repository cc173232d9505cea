/*
 * Runs command-line exchanges and sends with the signs. Session owns the transport (a real Port,
 * or in a dry run a simulated line that prints its writes as hex), the waiter and the terminal
 * progress line, builds the SignLink on them, and turns step results into an exit code.
 * PrintingObserver prints what the link reports, and CliUser answers the Desk's windows and
 * questions from the options. InterruptCatcher turns SIGINT and SIGTERM into a flag that CliUser
 * reports as a cancel. SendRun wires these together in member order, and its finish() is called
 * last to print summaries and produce the exit code.
 */
#include "cli/SignSession.h"

#include "link/DeviceAccess.h"
#include "link/KnownDisplays.h"
#include "link/LinkLog.h"
#include "link/Port.h"
#include "link/PortDiscovery.h"
#include "link/PortTrouble.h"
#include "link/SendProgress.h"
#include "link/Serial.h"
#include "link/SimulatedLine.h"
#include "settings/DataFolder.h"
#include "settings/IniFile.h"
#include "settings/Localization.h"
#include "settings/SettingsKeys.h"

#include <atomic>
#include <csignal>

namespace cross::cli {

namespace {

// Set by SIGINT and SIGTERM while a send runs; the send stops before its
// next record.
std::atomic<bool> g_interrupted{false};

extern "C" void onInterrupt(int) {
    // The handler only stores to an atomic; the send polls the flag through
    // CliUser::cancelRequested.
    g_interrupted.store(true);
}

// The device a dry run "opens": nothing is opened.
const QString kDryRunDevice = QStringLiteral("dry-run");

} // namespace

QString outcomeSentence(const LinkResult& r) {
    return OutcomeText(r);
}

PrintingObserver::PrintingObserver(Context& c, TerminalProgress& progress)
    : ProgressObserver(progress, kReplyLimitMs), m_c(c), m_progress(progress),
      m_verbose(c.args.has(QStringLiteral("verbose"))) {}

void PrintingObserver::statusText(std::string_view key, StatusColour colour) {
    detail(QStringLiteral("status %1 %2")
               .arg(qs(key), colour == StatusColour::Green ? QStringLiteral("green")
                                                           : QStringLiteral("red")));
}

void PrintingObserver::progress(int percent) {
    detail(QStringLiteral("progress %1").arg(percent));
    // The verbose line is printed first, then the base class moves the progress line's percentage.
    ProgressObserver::progress(percent);
}

void PrintingObserver::troubleshooting() {
    detail(QStringLiteral("troubleshooting shown"));
}

void PrintingObserver::portOpenFailed(const QString& device, const QString& error) {
    // m_reported keeps devices already explained, so repeated attempts on one device print the
    // message and advice only once.
    if (m_reported.contains(device))
        return;
    m_reported.insert(device);
    // The live progress line is erased first, so the message does not run on after it.
    m_progress.endStep();
    m_c.err << commandName(m_c.command) << ": cannot use the sign's port "
            << (device.isEmpty() ? QStringLiteral("(none)") : device) << ": " << error << "\n";
    // Why, and what to do, in the user's language.
    const QStringList transmitters = PluggedTransmitters();
    const DeviceDiagnosis diagnosis = DiagnoseDevice(device);
    // The diagnosis of the device and the plugged transmitters pick the advice text, translated
    // through Messages::text; empty advice prints nothing more.
    const QString advice = PortTroubleAdvice(JudgePortTrouble(diagnosis, false, transmitters),
                                             diagnosis, transmitters, &Messages::text);
    if (!advice.isEmpty())
        m_c.err << commandName(m_c.command) << ": " << advice << "\n";
    m_c.err.flush();
}

void PrintingObserver::detail(const QString& line) {
    if (!m_verbose)
        return;
    // Erases the live line before printing, so the detail line starts at the left margin.
    m_progress.endStep();
    m_c.out << "  " << line << "\n";
    m_c.out.flush();
}

// Relies on the header's member order: m_dryRun, m_sleep and m_instant exist before m_progress and
// m_waiter refer to them. A dry run gets a quiet line and the FakeClockWaiter, so nothing waits in
// real time.
Session::Session(Context& c)
    : m_c(c), m_dryRun(c.args.has(kDryRunOption.name)),
      m_progress(stderr,
                 m_dryRun ? ProgressStyle::Quiet
                          : progressStyleFor(c.args.has(kQuietOption.name), stderr),
                 m_sleep),
      m_waiter(m_dryRun ? static_cast<Waiter&>(m_instant) : m_sleep, m_progress),
      m_observer(c, m_progress) {
    // Loaded before any exchange, so outcome sentences come in the user's language.
    loadUserLanguage();
    if (m_dryRun) {
        auto line = std::make_unique<SimulatedLine>();
        // Each write to the simulated line becomes one indented hex line on stdout, flushed at
        // once.
        line->setOnWritten([this](const QByteArray& written) {
            m_c.out << "  " << toHex(written) << "\n";
            m_c.out.flush();
        });
        m_transport = std::move(line);
    } else {
        m_transport = std::make_unique<Port>();
    }
    // The link starts with an empty selection; preparePort later replaces it through selection().
    m_link = std::make_unique<SignLink>(*m_transport, m_waiter, PortSelection{}, &m_observer);
}

Session::~Session() = default;

void Session::preparePort(bool discover) {
    PortSelection sel = PortFromOptions(m_c);
    // A dry run always addresses the manual device "dry-run", whatever --port or the settings say,
    // and never discovers.
    if (m_dryRun) {
        sel.manualMode = true;
        sel.manualDevice = kDryRunDevice;
    } else if (!sel.manualMode && discover) {
        DiscoverSignPort(sel);
    }
    m_link->selection() = sel;
}

bool Session::prepare(bool discover) {
    preparePort(discover);
    const auto serials = DisplaysFromOptions(m_c, &m_exit);
    if (!serials)
        return false;
    // More serials than kMaxSendDisplays fail the whole command rather than addressing only some
    // of them.
    if (serials->size() > kMaxSendDisplays) {
        m_exit = m_c.fail(QStringLiteral("%1 displays to address; one send addresses at most %2: "
                                         "give them with --serial, a send at a time")
                              .arg(serials->size())
                              .arg(kMaxSendDisplays));
        return false;
    }
    for (const QString& s : *serials)
        m_serials << s.toLatin1();
    return true;
}

SendDatabase Session::sendList() const {
    SendDatabase send;
    for (const QByteArray& s : m_serials)
        send.append(QString::fromLatin1(s));
    return send;
}

void Session::begin(const QString& serial, const QString& what) {
    const QString label = serial.isEmpty() ? what : serial + QLatin1Char(' ') + what;
    if (m_dryRun) {
        m_c.out << label << "\n";
        m_c.out.flush();
    }
    // The countdown allows the wait before the exchange plus one reply limit.
    m_progress.beginStep(label, kPreExchangeWaitMs + kReplyLimitMs);
}

// One line per exchange, a sentence that says how it ended; remembers
// failures for the exit code. A dry run prints its failures only.
void Session::report(const QString& serial, const QString& what, const LinkResult& r,
                     const QString& success) {
    m_progress.endStep();
    // Any failure sets the flag, in a dry run too, so the exit code reflects it even though
    // successes print nothing.
    if (!r.ok())
        m_failed = true;
    if (m_dryRun && r.ok())
        return;
    QString line =
        (serial.isEmpty() ? what : serial + QLatin1Char(' ') + what) + QStringLiteral(": ");
    if (r.ok()) {
        // A success uses the caller's text when given; a failure adds the link's detail in
        // brackets, as in "clock: <sentence> [detail]".
        line += success.isEmpty() ? outcomeSentence(r) : success;
    } else {
        line += outcomeSentence(r);
        if (!r.detail.isEmpty())
            line += QStringLiteral(" [") + r.detail + QLatin1Char(']');
    }
    m_c.out << line << "\n";
    m_c.out.flush();
}

int Session::finish() {
    m_progress.endStep();
    // An exit code set earlier by bad input takes precedence over the failure flag.
    if (m_exit != ExitOk)
        return m_exit;
    return m_failed ? ExitFailed : ExitOk;
}

void Session::stepBegins(const QString& serial, const QString& what) {
    begin(serial, what);
}

void Session::stepEnds(const SendStep& step) {
    report(step.serial, step.what, step.result);
}

void Session::itemBegins(int index, int count) {
    // The index is zero-based, so index 0 of 3 shows as "item 1 of 3".
    m_progress.setDetail(QStringLiteral("item %1 of %2").arg(index + 1).arg(count));
}

bool CliUser::selectDisplays(DisplaySelection& selection) {
    const QList<DisplaySelection::Row>& rows = selection.rows();
    QStringList wanted;
    // With no --serial every row counts as asked; asked rows whose files are unusable are reported
    // and left out of wanted.
    for (const DisplaySelection::Row& r : rows) {
        const bool asked =
            m_answers.serials.isEmpty() || m_answers.serials.contains(r.display.serial);
        if (asked && r.display.usable)
            wanted << r.display.serial;
        else if (asked)
            m_c.err << commandName(m_c.command) << ": skipping the known display file "
                    << r.display.serial << ".ini: " << r.display.problem() << "\n";
    }
    // Untick what is not wanted, then tick what is: the family rule may
    // refuse some.
    for (int i = 0; i < rows.size(); ++i)
        if (rows[i].ticked && !wanted.contains(rows[i].display.serial))
            selection.Click(i);
    for (int i = 0; i < rows.size(); ++i)
        if (!rows[i].ticked && wanted.contains(rows[i].display.serial))
            selection.Click(i);
    // Any difference between the ticked rows and wanted, such as a row the family rule refused,
    // rejects the whole selection.
    if (selection.ticked() != wanted) {
        m_c.err << commandName(m_c.command) << ": one send addresses displays of one family; "
                << wanted.join(QStringLiteral(", ")) << " are of several\n";
        return false;
    }
    // The sync answer is set only for --sync, and only after checking that the ticked displays
    // allow it.
    if (m_answers.sync) {
        if (!selection.syncPossible()) {
            m_c.err << commandName(m_c.command)
                    << ": --sync needs at least two displays whose serials begin alike\n";
            return false;
        }
        selection.setSyncAnswer(true);
    }
    // Checked last, after the ticks and the sync answer, so the refusal reflects the final state.
    if (const QString refusal = selection.refusal(); !refusal.isEmpty()) {
        m_c.err << commandName(m_c.command) << ": " << refusal << "\n";
        return false;
    }
    return true;
}

bool CliUser::chooseBrightness(BrightnessChooser& chooser, SendDatabase& send) {
    // Presses the button that is already highlighted, which keeps the current choice, then
    // confirms it.
    chooser.ChooseButton(chooser.highlighted(), send);
    chooser.Ok(send);
    return true;
}

bool CliUser::editOpeningHours(OpeningHoursForm& form, SendDatabase& send) {
    // Validates the form as loaded, without editing it.
    form.Validate(send);
    return true;
}

bool CliUser::editSpecialDays(SpecialDaysForm& form, SendDatabase& send) {
    form.Validate(send);
    return true;
}

// The link reports every status itself; the status window has nothing to
// add on a command line.
void CliUser::showStatus(const QString&, StatusColour, bool) {}

void CliUser::tell(const QString& text) {
    // Clears the live line so the message starts on a line of its own.
    m_session.progressLine().endStep();
    m_c.err << commandName(m_c.command) << ": " << text << "\n";
    m_c.err.flush();
}

void CliUser::showProgress(const SendProgress& progress) {
    // Accounts that are not running are ignored, so a finished send does not redraw the line.
    if (!progress.running())
        return;
    m_session.setStepCount(progress.stepCount());
    m_session.progressLine().setAccount(progress.statusLine(), progress.percent());
}

bool CliUser::cancelRequested() const {
    return g_interrupted.load();
}

InterruptCatcher::InterruptCatcher() {
    // Cleared on each install, so an interrupt from an earlier run does not cancel this one.
    g_interrupted.store(false);
    struct sigaction action {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    // A second interrupt ends the program at once.
    action.sa_flags = SA_RESETHAND;
    // The previous handlers are kept so the destructor can put them back.
    sigaction(SIGINT, &action, &m_oldInt);
    sigaction(SIGTERM, &action, &m_oldTerm);
}

InterruptCatcher::~InterruptCatcher() {
    sigaction(SIGINT, &m_oldInt, nullptr);
    sigaction(SIGTERM, &m_oldTerm, nullptr);
}

// m_interrupts is declared before m_session, so the handlers are installed before the session
// exists and restored after it is gone; m_user is built before m_desk, which receives it.
SendRun::SendRun(Context& c, const QStringList& serials)
    : m_c(c), m_session(c), m_user(c, m_session, {serials, c.args.has(kSyncOption.name)}),
      m_desk(m_user, m_session.link(), !m_session.dryRun()) {
    // A dry run changes nothing in the data folder: neither the settings the
    // send windows validate nor the displays' `using` keys.
    DataFolder::holdWrites(m_session.dryRun());
    // The port is prepared without discovery here.
    m_session.preparePort(false);
    // Serials given on the command line replace the known displays offered to the desk.
    if (!serials.isEmpty())
        m_desk.giveDisplays(serials);
    // The run log, line by line, with the bytes when the trace is on.
    if (c.args.has(kVerboseOption.name))
        QObject::connect(&m_desk, &Desk::logged, &m_desk, [this](const RunLogLine& line) {
            m_session.progressLine().endStep();
            // The bytes are included only when the link-bytes logging category has debug output
            // on; each line of a multi-line entry is indented and made terminal-safe.
            const QString text = RunLogText(line, lcLinkBytes().isDebugEnabled());
            for (const QString& part : text.split(QLatin1Char('\n')))
                m_c.out << "  " << terminalSafe(part) << "\n";
            m_c.out.flush();
        });
}

QStringList SendRun::failedDisplays() const {
    return m_desk.workflow().progress().missedDisplays();
}

int SendRun::finish(bool summary) {
    const SendWorkflow& workflow = m_desk.workflow();
    const SendProgress& progress = workflow.progress();
    // A run with no steps at all, or one that stopped with an error, counts as failed.
    if (workflow.lastOutcome().steps.isEmpty() || !workflow.lastOutcome().stopError.isEmpty())
        m_session.markFailed();
    m_session.progressLine().endStep();
    // The progress records where a cancel stopped, so a non-empty value means the run was
    // cancelled.
    const bool cancelled = !progress.stoppedAt().isEmpty();
    // Every display's own line; where a cancel stopped always tells.
    if ((summary || cancelled) && !workflow.lastOutcome().steps.isEmpty() && !m_session.dryRun()) {
        for (const QString& line : progress.summaryLines())
            m_c.out << line << "\n";
        m_c.out.flush();
    }
    const int exit = m_session.finish();
    // A cancel overrides every exit code except a usage error.
    return cancelled && exit != ExitUsage ? int(ExitCancelled) : exit;
}

std::optional<QDateTime> AtOption(Context& c, int* exitCode) {
    // Without --at this returns an invalid QDateTime, not nullopt; only a parse failure gives
    // nullopt.
    if (!c.args.has(kAtOption.name))
        return QDateTime();
    // Parsed as an ISO date and time, such as "2021-01-03T09:05:07".
    const QDateTime at = QDateTime::fromString(c.args.value(kAtOption.name), Qt::ISODate);
    if (!at.isValid()) {
        *exitCode =
            c.usage(QStringLiteral("--at takes a local date and time such as 2021-01-03T09:05:07"));
        return std::nullopt;
    }
    return at;
}

} // namespace cross::cli
