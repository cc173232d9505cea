/*
 * Runs the user-facing send sequences. Each public entry point takes a `Sequence` guard, then
 * settles the displays and the brightness or schedule values through the windows. `planNow` builds
 * the `SendPlan`, and `transmit` installs the progress as link observer, records the history entry
 * before and after, and keeps the plan for `resendMissed`. `m_sendType` chooses what is planned
 * and is reset to Full after each transmission and sequence end. `endSequence` raises a flag that
 * `statusOk` consumes once.
 */
#include "send/SendWorkflow.h"

#include "link/PortDiscovery.h"
#include "link/SignLink.h"
#include "programs/ProgramCodes.h"
#include "programs/ProgramFileActions.h"
#include "programs/ProgramModel.h"
#include "send/PlanBuilder.h"
#include "send/ProgramUpload.h"
#include "send/RunDisplays.h"
#include "settings/DataFolder.h"
#include "settings/Localization.h"

#include <QDir>

namespace cross {

// A sequence in progress: a second one asked for meanwhile (a window event
// handled while the link waits) is refused.
class SendWorkflow::Sequence {
  public:
    // Only the outermost guard owns the sequence, and it clears the last outcome and recorded
    // values so nothing of a previous send carries into this one. A guard made while one is
    // running owns nothing, converts to false, and leaves the flag alone when destroyed.
    explicit Sequence(SendWorkflow& w) : m_w(w), m_owned(!w.m_running) {
        if (!m_owned)
            return;
        w.m_running = true;
        w.m_outcome = {};
        w.m_values = {};
    }
    ~Sequence() {
        if (m_owned)
            m_w.m_running = false;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    explicit operator bool() const { return m_owned; }

  private:
    SendWorkflow& m_w;
    bool m_owned;
};

bool SaveProgramWithDialog(ProgramModel& model, ProgramKind kind, SendWindows& windows) {
    const QString folder = SaveFolder(model, kind);
    QDir().mkpath(folder);
    QString path = windows.chooseFileToSave(folder);
    // An empty path means the dialog was cancelled: nothing is saved and false is returned.
    if (path.isEmpty())
        return false;
    // The extension is added only when missing, ignoring case: "shop" becomes "shop.db", while
    // "shop.DB" stays as it is.
    if (!path.endsWith(QLatin1String(".db"), Qt::CaseInsensitive))
        path += QStringLiteral(".db");
    const SaveResult saved = SaveProgramFile(model, kind, path);
    if (!saved.ok)
        windows.tell(MessageText("NotSaved").arg(saved.error));
    return saved.ok;
}

SendWorkflow::SendWorkflow(ProgramModel& model, RunDisplays& displays, SignLink& link,
                           SendWindows& windows)
    : m_model(model), m_displays(displays), m_link(link), m_windows(windows),
      m_brightness(DataFolder::settingsFile(), ProgramKind::Normal),
      m_openingHours(DataFolder::settingsFile()), m_specialDays(DataFolder::settingsFile()) {
    m_progress.setOnChange([this] { m_windows.showProgress(m_progress); });
}

void SendWorkflow::setRunLog(RunLog* log) {
    m_progress.setRunLog(log, &m_link.trace());
}

RecordContext SendWorkflow::recordContext() const {
    RecordContext c;
    c.catalog = m_displays.catalog();
    c.languageIndex = LanguageIndex();
    // Whether an FP display is addressed is judged from the displays settled in `m_send`, so this
    // must be called after they are.
    c.fpAddressed = FpDisplayAddressed(m_send);
    return c;
}

ProgramKind SendWorkflow::program() const {
    // A model with no mode yet plans a normal program.
    return m_model.DutyMode.value_or(ProgramKind::Normal);
}

void SendWorkflow::sendProgram(ProgramKind kind) {
    if (const Sequence sequence(*this); sequence)
        programSend(kind);
}

void SendWorkflow::programSend(ProgramKind kind) {
    // The mode is recorded on the model first; clock and brightness sends pass Normal and so set
    // the model to the normal program.
    m_model.DutyMode = kind;
    if (!settleDisplays()) {
        endSequence();
        return;
    }
    m_windows.sendSettled(m_sendType, kind, m_send.Count);
    confirmAndSend();
}

void SendWorkflow::setClock() {
    const Sequence sequence(*this);
    if (!sequence)
        return;
    // `m_sendType` must be set before `programSend`, since `confirmAndSend` reads it to skip the
    // program dialogs.
    m_sendType = SendKind::Clock;
    programSend(ProgramKind::Normal);
}

void SendWorkflow::sendBrightness(std::optional<ProgramKind> program) {
    const Sequence sequence(*this);
    if (!sequence)
        return;
    m_sendType = SendKind::Brightness;
    // The brightness window comes before the displays are settled; cancelling it ends the sequence
    // with nothing sent.
    if (!showBrightness(program.value_or(BrightnessProgram(m_model.DutyMode)))) {
        endSequence();
        return;
    }
    programSend(ProgramKind::Normal);
}

void SendWorkflow::sendOpeningHours(ProgramKind program) {
    const Sequence sequence(*this);
    if (!sequence)
        return;
    m_sendType = SendKind::OpeningHours;
    if (!showSchedule(program)) {
        endSequence();
        return;
    }
    programSend(program);
}

void SendWorkflow::sendPrepared(const PreparedSend& prepared) {
    const Sequence sequence(*this);
    if (!sequence)
        return;
    m_sendType = prepared.kind;
    // A prepared send brings its own displays and values, so display settlement is skipped;
    // `confirmAndSend` still runs.
    m_model.DutyMode = prepared.program;
    m_send = prepared.send;
    m_values = prepared.values;
    m_windows.sendSettled(m_sendType, prepared.program, m_send.Count);
    confirmAndSend();
}

void SendWorkflow::sendPlan(const SendPlan& plan, const SnapshotWriter& snapshot) {
    const Sequence sequence(*this);
    if (!sequence)
        return;
    // The plan is transmitted as given, with no display settlement, no dialogs and no change to
    // the model.
    m_windows.sendSettled(plan.kind, plan.program, int(plan.displays.size()));
    m_windows.showStatus(MessageText("PleaseWait"), StatusColour::Green, false);
    transmit(plan, snapshot);
    endSequence();
}

SendWorkflow::Choice SendWorkflow::chooseDisplays() {
    const Sequence sequence(*this);
    if (!sequence)
        return Choice::Cancelled;
    const QList<KnownDisplay> known = m_displays.known();
    if (known.isEmpty()) {
        m_windows.tell(MessageText("NoDisplay"));
        return Choice::NoneKnown;
    }
    if (known.size() == 1) {
        if (!known.first().usable) {
            m_windows.tell(MessageText("BadDisplay").arg(known.first().serial));
            return Choice::Cancelled;
        }
        // A single display is settled without the selection window, so `chosen()` keeps its
        // previous value.
        m_displays.settle({known.first().serial}, QString(), false);
        return Choice::Settled;
    }
    return showSelection(true) ? Choice::Settled : Choice::Cancelled;
}

void SendWorkflow::useRunDisplays() {
    // The settled serials replace whatever `m_send` held: the count is reset and each serial
    // appended in the run's order.
    m_send.Count = 0;
    for (const QString& s : m_displays.serials())
        m_send.append(s);
}

bool SendWorkflow::showSelection(bool choosingForRun) {
    // A new program's displays come from every known one; a send offers a
    // restored entry's.
    m_selection.Load(choosingForRun ? m_displays.known() : m_displays.offered());
    if (!m_windows.selectDisplays(m_selection))
        return false;
    if (const QString refusal = m_selection.refusal(); !refusal.isEmpty()) {
        m_windows.tell(refusal);
        return false;
    }
    // The sync answer is stored on the model whatever the ticks. A failure to write one display's
    // using key is logged and does not stop the others.
    m_model.SyncDisplays = m_selection.syncAnswer();
    for (const DisplaySelection::Row& row : m_selection.rows())
        if (!WriteUsing(row.display, row.ticked))
            qWarning("cannot write the using key of %s", qPrintable(row.display.file));
    m_displays.settle(m_selection.ticked(),
                      m_selection.syncAnswer() ? m_selection.master() : QString(), choosingForRun);
    useRunDisplays();
    return true;
}

bool SendWorkflow::settleDisplays() {
    const QList<KnownDisplay> known = m_displays.known();
    // Port discovery runs before the display count is checked, unless the port was chosen by hand.
    if (!m_link.selection().manualMode)
        DiscoverSignPort(m_link.selection());
    if (known.isEmpty()) {
        m_windows.tell(MessageText("NoDisplay"));
        return false;
    }
    // The number of known displays decides whether the selection is shown;
    // a restored entry decides only what it lists.
    if (known.size() == 1) {
        if (!known.first().usable) {
            m_windows.tell(MessageText("BadDisplay").arg(known.first().serial));
            return false;
        }
        m_displays.settle({known.first().serial}, QString(), false);
        useRunDisplays();
        return true;
    }
    // Displays already chosen in the selection window are reused without asking, unless a restored
    // entry is in force or none are left.
    if (m_displays.chosen() && !m_displays.restored() && !m_displays.serials().isEmpty()) {
        useRunDisplays();
        return true;
    }
    return showSelection(false);
}

bool SendWorkflow::showBrightness(ProgramKind kind) {
    m_brightness.setKind(kind);
    m_brightness.FormShow();
    // The dialog works against the displays settled in `m_send`. The recorded brightness is taken
    // after the form closes, validated or not.
    const bool validated = m_windows.chooseBrightness(m_brightness, m_send);
    m_brightness.FormClose();
    m_values.brightness = entryBrightness();
    return validated;
}

bool SendWorkflow::showSchedule(ProgramKind kind) {
    bool validated = false;
    if (kind == ProgramKind::Duty) {
        // A failed load of the special days is reported, and the window is still shown.
        const SpecialDaysResult shown = m_specialDays.FormShow(m_localTime());
        if (!shown.ok)
            m_windows.tell(shown.message);
        validated = m_windows.editSpecialDays(m_specialDays, m_send);
        // The schedule snapshot kept for the history is the one the form gives on closing.
        m_values.SpecialTimeSnapshot = m_specialDays.FormClose().SpecialTimeSnapshot;
    } else {
        m_openingHours.FormShow();
        validated = m_windows.editOpeningHours(m_openingHours, m_send);
        m_values.NormalTimeSnapshot = m_openingHours.FormClose().NormalTimeSnapshot;
    }
    return validated;
}

void SendWorkflow::confirmAndSend() {
    // Clock, brightness and schedule sends go out at once, with no snapshot and no save or send
    // question.
    if (m_sendType != SendKind::Full) {
        m_windows.showStatus(MessageText("PleaseWait"), StatusColour::Green,
                             m_sendType == SendKind::Brightness);
        transmit(planNow(), {});
        endSequence();
        return;
    }
    const ProgramKind kind = program();
    // Brightness comes before the schedule, and a cancel in the first skips the second.
    if (!showBrightness(kind) || !showSchedule(kind)) {
        endSequence();
        return;
    }
    if (m_windows.ask(Question::SaveBeforeSending, QString()) == Answer::Yes)
        m_outcome.saved = SaveProgramWithDialog(m_model, kind, m_windows);
    if (m_windows.ask(Question::SendNow, QString()) == Answer::Yes) {
        m_windows.showStatus(MessageText("PleaseWait"), StatusColour::Green, false);
        transmit(planNow(), ProgramSnapshotWriter(m_model, kind));
    }
    endSequence();
}

SendPlan SendWorkflow::planNow() {
    PlanInputs in;
    in.kind = m_sendType;
    in.program = program();
    in.send = &m_send;
    in.syncMaster = m_displays.syncMaster();
    in.values = m_values;
    in.model = &m_model;
    in.context = recordContext();
    // The plan is built first. The write-back below touches only committed items, and only for a
    // full send of the program in the model's current mode.
    const SendPlan plan = PlanSend(in);
    // A text item leaves with its exit effect set to its entry effect, and
    // the program keeps that.
    if (plan.kind == SendKind::Full && m_model.DutyMode == plan.program)
        for (int i = 0; i < m_model.selected().committed(); ++i)
            if (IsTextType(m_model.item(i).nameint))
                m_model.item(i).outmodeint = m_model.item(i).inmodeint;
    return plan;
}

void SendWorkflow::transmit(const SendPlan& plan, const SnapshotWriter& snapshot) {
    // The account of the send stands between the link and the status
    // window for as long as it runs.
    LinkObserver& shown = m_link.observer();
    // The observer in place is kept, to be restored after the send, and is also passed to the
    // progress.
    m_progress.start(plan.displays, PlannedSteps(plan), &m_windows, &shown);
    m_progress.setDevice(m_link.selection().deviceName());
    m_link.setObserver(&m_progress);
    m_link.setCancelCheck([this] { return m_progress.cancelRequested(); });
    m_lastEntry = 0;
    if (m_entryWriter.begin) {
        const EntryBegun begun = m_entryWriter.begin(plan, snapshot);
        // The entry id stays 0 when no writer is set, and `resendMissed` then sends without a
        // snapshot.
        m_lastEntry = begun.entry;
        m_outcome.entryError = begun.error;
    }
    if (!m_outcome.entryError.isEmpty())
        m_windows.tell(MessageText("NotRecorded").arg(m_outcome.entryError));
    const PlanSendResult r = TransmitPlan(m_link, plan, m_localTime, &m_progress);
    m_outcome.steps = r.steps;
    m_outcome.stopError = r.stopError;
    if (!r.stopError.isEmpty())
        m_windows.tell(MessageText("SendStopped").arg(r.stopError));
    if (plan.kind == SendKind::Full && r.emptyProgram)
        m_windows.tell(MessageText("EmptyProgramSent"));
    // The cancel check and the observer are restored before `finish`, so the progress gets no more
    // link events once it closes.
    m_link.setCancelCheck({});
    m_link.setObserver(&shown);
    m_progress.finish(m_outcome.stopError);
    m_lastSendTrace = m_link.trace().since(m_progress.traceMark());
    m_lastPlan = plan;
    ++m_transmissions;
    // The ending is recorded only when the entry began without error.
    if (m_entryWriter.ended && m_outcome.entryError.isEmpty())
        if (const QString error = m_entryWriter.ended(*this); !error.isEmpty())
            m_windows.tell(MessageText("EndNotRecorded").arg(error));
    // This reset lets a later sequence that does not set `m_sendType` plan a full send.
    m_sendType = SendKind::Full;
}

void SendWorkflow::resendMissed() {
    const Sequence sequence(*this);
    // A resend needs a previous plan and no send still running; with no missed display the call
    // ends without `endSequence`.
    if (!sequence || m_progress.running() || !m_lastPlan)
        return;
    const QStringList missed = m_progress.missedDisplays();
    if (missed.isEmpty())
        return;
    // The program of the last send is that entry's snapshot, whatever is
    // edited now.
    const SnapshotWriter snapshot = m_lastEntry && m_entryWriter.snapshotOfEntry
                                        ? m_entryWriter.snapshotOfEntry(m_lastEntry)
                                        : SnapshotWriter();
    // The last plan's order is kept: missed B and A of a plan A, B, C are resent as A then B.
    const SendPlan plan = m_lastPlan->forDisplays(missed);
    m_windows.sendSettled(plan.kind, plan.program, int(plan.displays.size()));
    m_windows.showStatus(MessageText("PleaseWait"), StatusColour::Green, false);
    transmit(plan, snapshot);
    endSequence();
}

void SendWorkflow::cancel() {
    // Outside a transmission there is nothing to cancel, so the request is ignored.
    if (m_progress.running())
        m_progress.requestCancel();
}

void SendWorkflow::endSequence() {
    m_finished = true;
    m_sendType = SendKind::Full;
    m_windows.sequenceEnded();
}

bool SendWorkflow::statusOk() {
    // The flag is consumed on read: after one sequence ends, the first call returns true and the
    // next false.
    if (!m_finished)
        return false;
    m_finished = false;
    return true;
}

} // namespace cross
