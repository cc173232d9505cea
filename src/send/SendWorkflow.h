#pragma once

#include "brightness/BrightnessSettings.h"
#include "history/HistoryWriter.h"
#include "link/LinkObserver.h"
#include "link/SendDatabase.h"
#include "link/SendProgress.h"
#include "link/SendSteps.h"
#include "schedules/OpeningHours.h"
#include "schedules/SpecialDays.h"
#include "send/DisplaySelection.h"
#include "send/ItemRecords.h"
#include "send/Questions.h"
#include "send/SendPlan.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace cross {

class ProgramModel;
class RunDisplays;
class SignLink;
class SendWorkflow;

// How a send meets the user. The desktop program answers with its windows,
// each shown modally; the command line answers with its options; tests with
// scripted answers. Every call returns once the user has answered.
//
// The windows that take part in a send are views over the models passed in:
// they call the model's validating operation on their validating button and
// return whether it ran. The workflow itself calls the models' `FormShow`
// before and `FormClose` after each window, so cancelling needs nothing
// from the window but its result.
//
// The exchanges report to the link's own observer (the status window); the
// steps of a send arrive here as well (SendStepObserver: the command line's
// progress lines; a window may ignore them).
class SendWindows : public SendStepObserver {
  public:
    // `DisplaySelectionWindow`: the display selection over `selection`. Returns true
    // when "OK" closed it, which the window allows only while
    // `selection.refusal()` is empty (else it shows the refusal); false when
    // it was closed otherwise.
    virtual bool selectDisplays(DisplaySelection& selection) = 0;
    // `BrightnessChooserWindow` over `chooser`: its image buttons call `ChooseButton`,
    // "OK" calls `Ok(send)`. Returns whether "OK" closed it.
    virtual bool chooseBrightness(BrightnessChooser& chooser, SendDatabase& send) = 0;
    // `OpeningHoursWindow` over `form`: "Valider" calls `form.Validate(send)`.
    // Returns whether it closed the window.
    virtual bool editOpeningHours(OpeningHoursForm& form, SendDatabase& send) = 0;
    // `SpecialDaysWindow` over `form`: "VALIDER" calls `form.Validate(send)`.
    virtual bool editSpecialDays(SpecialDaysForm& form, SendDatabase& send) = 0;
    // A question (`argument` fills its "%1"): saving first, sending now.
    virtual Answer ask(Question question, const QString& argument) = 0;
    // The save dialog for a program file, opened in `folder`; the chosen
    // path, empty when cancelled.
    virtual QString chooseFileToSave(const QString& folder) = 0;
    // `StatusWindow`, shown without blocking, with its status text set to `text`
    // in `colour` and its "OK" button enabled or not.
    virtual void showStatus(const QString& text, StatusColour colour, bool buttonEnabled) = 0;
    // The sequence has ended, sent, declined or cancelled (`SendFinished`):
    // the status window's "OK" may close it now (`SendWorkflow::statusOk`).
    virtual void sequenceEnded() = 0;
    // A message box: why a send did not start or stopped, or that the
    // history did not record it.
    virtual void tell(const QString& text) = 0;
    // The displays and the kind of this send are settled: `displays`
    // displays get `kind` (a progress line counts its steps).
    virtual void sendSettled(SendKind kind, ProgramKind program, int displays) {
        (void)kind;
        (void)program;
        (void)displays;
    }
    // The account of the transmission changed: what is done now, the bar,
    // and once it has ended one line per display.
    virtual void showProgress(const SendProgress& progress) { (void)progress; }
};

// A send of one kind whose displays and data the caller prepared (the
// command line's clock, brightness and hours commands).
struct PreparedSend {
    SendKind kind = SendKind::Clock;
    ProgramKind program = ProgramKind::Normal;
    SendDatabase send;
    SendValues values;
};

// How the last sequence went.
struct SequenceOutcome {
    bool saved = false; // "yes" to saving, and the program was saved
    QList<SendStep> steps;
    QString stopError;  // a full send that ended early: why
    QString entryError; // why the history did not record it
};

// Saving a program as the user asks for it: the save dialog in the
// program's folder, the file, and what went wrong told. True when saved.
bool SaveProgramWithDialog(ProgramModel& model, ProgramKind kind, SendWindows& windows);

// What the history made of the start of a send: the new entry's number, or
// why none was recorded.
struct EntryBegun {
    qint64 entry = 0;
    QString error;
};

// Writes a send's history entry: `begin` records the plan before its first
// byte goes out (`snapshot` writes the program snapshot of a full send);
// `ended` says how the transmission ended (the workflow's `lastOutcome`
// and `progress` tell); `snapshotOfEntry` gives a snapshot writer that
// copies an earlier entry's program (a resend of it). Each returns why it
// could not, empty when it did. send/SendHistory.h has the writer over the
// history database.
struct SendEntryWriter {
    std::function<EntryBegun(const SendPlan& plan, const SnapshotWriter& snapshot)> begin;
    std::function<QString(const SendWorkflow& workflow)> ended;
    std::function<SnapshotWriter(qint64 entry)> snapshotOfEntry;
};

// The send workflow: choosing the program, the displays, the brightness and
// schedule windows, saving, confirming, the status window, the history
// entry, then the transmission. The run's core object holds the only
// instance and calls the entry points; the command line drives the same
// code. The exchanges report to the link's observer, which the desktop
// makes its status window. One sequence runs at a time: an entry point
// called while one runs (from a window event handled while the link waits)
// does nothing.
class SendWorkflow {
  public:
    SendWorkflow(ProgramModel& model, RunDisplays& displays, SignLink& link, SendWindows& windows);

    void setEntryWriter(SendEntryWriter writer) { m_entryWriter = std::move(writer); }
    // The local time the clock frames carry; now by default.
    void setLocalTime(std::function<QDateTime()> localTime) { m_localTime = std::move(localTime); }

    // The program send of the normal or duty program (the send button under
    // its list): the displays, the brightness and schedule windows, the
    // questions, the entry, the send.
    void sendProgram(ProgramKind kind);
    // The "SET TIME" menu entry: the clock of every display, through the program send's
    // display choice.
    void setClock();
    // The "BRIGHTNESS CONTROL" menu entry: the brightness chooser of `program` (by default the
    // selected program's, the duty one before any); its "OK" sends that
    // program's brightness command.
    void sendBrightness(std::optional<ProgramKind> program = std::nullopt);
    // The "WORKING HOURS CONTROL" menu entry: the opening-hours window; its validation sends the
    // hours. For the duty program the special-days window, whose validation sends the duty periods
    // (what a restored special-days entry sends again).
    void sendOpeningHours(ProgramKind program = ProgramKind::Normal);
    // A send of one kind to the displays of `prepared.send`, without the
    // windows: the status, the entry, the send.
    void sendPrepared(const PreparedSend& prepared);
    // A send planned earlier (a history entry's, sent again), without the
    // windows: the status, a new entry whose program snapshot `snapshot`
    // writes, the send.
    void sendPlan(const SendPlan& plan, const SnapshotWriter& snapshot);

    // How choosing the displays before a new or opened program ended.
    enum class Choice { Settled, Cancelled, NoneKnown };
    // One known display settles the displays of the run; with several the
    // selection window lists every known one (whatever a restored entry
    // offers). No known display: the user is told how to add one.
    Choice chooseDisplays();

    // The status window's "OK": closes it (true) only when the sequence has
    // ended, clearing `SendFinished`.
    bool statusOk();
    // The status window's "Cancel" (or an interrupt on the command line):
    // the transmission stops before its next record; the step under way is
    // left as after a failed record. Nothing while none runs.
    void cancel();
    // The status window's "Resend to the missed signs": the plan of the
    // last transmission again, to the displays that did not receive
    // everything; recorded as a send of its own. Nothing when none missed
    // anything.
    void resendMissed();
    // Every exchange of the sends from now on goes into `log` as a line.
    void setRunLog(RunLog* log);
    // The byte trace of the last transmission (as much of it as the link's
    // ring still holds), taken when it ended.
    const QStringList& lastSendTrace() const { return m_lastSendTrace; }
    // How many transmissions this workflow made.
    int transmissions() const { return m_transmissions; }
    // The account of the transmission in progress or the last one.
    const SendProgress& progress() const { return m_progress; }

    bool running() const { return m_running; }
    // `SendFinished`: a sequence has ended and the status window may close.
    bool finished() const { return m_finished; }
    // `SendType` of the send in progress; a full send otherwise.
    SendKind sendType() const { return m_sendType; }
    // The displays and prepared data the windows validated for the send in
    // progress or the last one (`SendDatabase`).
    const SendDatabase& sendList() const { return m_send; }
    const SequenceOutcome& lastOutcome() const { return m_outcome; }
    // What the last transmission put on the line, and its history entry (0:
    // none was recorded).
    const std::optional<SendPlan>& lastPlan() const { return m_lastPlan; }
    qint64 lastEntry() const { return m_lastEntry; }

    // The windows' models, alive as long as the workflow, and the send list
    // their validation fills (windows are built over them once).
    DisplaySelection& selection() { return m_selection; }
    SendDatabase& validatedSend() { return m_send; }
    BrightnessChooser& brightness() { return m_brightness; }
    OpeningHoursForm& openingHours() { return m_openingHours; }
    SpecialDaysForm& specialDays() { return m_specialDays; }
    ProgramModel& model() const { return m_model; }

    // The catalog and language the item records are built with.
    RecordContext recordContext() const;
    QDateTime localTime() const { return m_localTime(); }

  private:
    class Sequence;
    void programSend(ProgramKind kind);
    void confirmAndSend();
    // The send as the user confirmed it, built once from the windows'
    // data, the displays and the program.
    SendPlan planNow();
    void transmit(const SendPlan& plan, const SnapshotWriter& snapshot);
    // The known displays, discovery, the displays of this send. False when
    // the sequence ends here.
    bool settleDisplays();
    bool showSelection(bool choosingForRun);
    void useRunDisplays();
    bool showBrightness(ProgramKind kind);
    bool showSchedule(ProgramKind kind);
    void endSequence();
    // The program send's program: the duty one, or the normal one (also for
    // the clock, brightness and hours commands).
    ProgramKind program() const;

    ProgramModel& m_model;
    RunDisplays& m_displays;
    SignLink& m_link;
    SendWindows& m_windows;
    SendEntryWriter m_entryWriter;
    std::function<QDateTime()> m_localTime = &QDateTime::currentDateTime;
    DisplaySelection m_selection;
    BrightnessChooser m_brightness;
    OpeningHoursForm m_openingHours;
    SpecialDaysForm m_specialDays;
    SendKind m_sendType = SendKind::Full;
    SendDatabase m_send;
    SendValues m_values;
    SequenceOutcome m_outcome;
    SendProgress m_progress;
    std::optional<SendPlan> m_lastPlan;
    qint64 m_lastEntry = 0;
    QStringList m_lastSendTrace;
    int m_transmissions = 0;
    bool m_running = false;
    bool m_finished = false;
};

} // namespace cross
