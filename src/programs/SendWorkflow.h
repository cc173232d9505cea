#pragma once

#include "brightness/BrightnessSettings.h"
#include "link/KnownDisplays.h"
#include "link/LinkObserver.h"
#include "link/SendDatabase.h"
#include "link/SendRecord.h"
#include "programs/DisplaySelection.h"
#include "programs/ProgramUpload.h"
#include "schedules/OpeningHours.h"
#include "schedules/SpecialDays.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <string_view>

namespace cross {

class ProgramModel;
class SignLink;
class SendWorkflow;

// How a send meets the user. The desktop program answers with its windows,
// each shown modally; the command line answers with its options; tests with
// scripted answers. Every call returns once the user has answered.
//
// The windows that take part in a send are views over the models passed in:
// they call the model's validating operation on their validating button and
// return whether it ran. The workflow itself calls the models' `FormShow`
// before and `FormClose` after each window (a window that also does so does
// no harm), so cancelling needs nothing from the window but its result.
//
// The exchanges report to the link's own observer (the status window); the
// steps of a send arrive here as well (SendStepObserver: the command line's
// progress lines; a window may ignore them).
class SendWindows : public SendStepObserver {
  public:
    // `TFRegeditShow`: the display selection over `selection`. Returns true
    // when "OK" closed it, which the window allows only while
    // `selection.refusal()` is empty (else it shows the refusal); false when
    // it was closed otherwise.
    virtual bool selectDisplays(DisplaySelection& selection) = 0;
    // `TfrmNewBright` over `chooser`: its image buttons call `ChooseButton`,
    // "OK" calls `Ok(send)`. Returns whether "OK" closed it.
    virtual bool chooseBrightness(BrightnessChooser& chooser, SendDatabase& send) = 0;
    // `TtimeForm` over `form`: "Valider" calls `form.Validate(send)`.
    // Returns whether it closed the window.
    virtual bool editOpeningHours(OpeningHoursForm& form, SendDatabase& send) = 0;
    // `TnewTime` over `form`: "VALIDER" calls `form.Validate(send)`.
    virtual bool editSpecialDays(SpecialDaysForm& form, SendDatabase& send) = 0;
    // A question: the translated message `key` ("Savehint", "Sendhint") in a
    // message box captioned with the `SystemMSG` message, buttons yes and
    // no, question icon, "no" preselected. True for "yes".
    virtual bool ask(std::string_view key) = 0;
    // The save dialog for a program file, opened in `folder`; the chosen
    // path, empty when cancelled.
    virtual QString chooseProgramFile(const QString& folder) = 0;
    // `Tformerror`, shown without blocking, with `Label1` set to `text` in
    // `colour` and `Button1` enabled or not.
    virtual void showStatus(const QString& text, StatusColour colour, bool buttonEnabled) = 0;
    // The sequence has ended, sent, declined or cancelled (`SendFinished`):
    // `Button1` may close the status window now (`SendWorkflow::StatusOk`).
    virtual void sequenceEnded() = 0;
    // A message box: why a send did not start or stopped, or that the
    // history did not record it.
    virtual void tell(const QString& text) = 0;
    // The displays of the run are settled: `CurrentFamily` is `family` and
    // the animation catalog has been reloaded for it (`fpExists`: an FP
    // display is among them). The main window reloads its animation list.
    virtual void displaysSettled(int family, bool fpExists) {
        (void)family;
        (void)fpExists;
    }
};

// Records a send in the history: `record` before its first byte goes out,
// `ended` once the transmission has ended (the workflow's `lastSteps` and
// `lastStopError` tell how). Each returns why it could not, empty when it
// did. history/SendHistory.h has the recorder over the history database.
struct SendRecorder {
    std::function<QString(const SendWorkflow& workflow)> record;
    std::function<QString(const SendWorkflow& workflow)> ended;
};

// The send workflow: choosing the program, the displays, the brightness and
// schedule windows, saving, confirming, the status window, the history
// entry, then the transmission. It holds the send state; the main window
// holds the only instance and calls the entry points; the command line
// drives the same code. The exchanges report to the link's observer, which
// the desktop makes its status window. One sequence runs at a time: an
// entry point called while one runs (from a window event handled while the
// link waits) does nothing.
class SendWorkflow {
  public:
    SendWorkflow(ProgramModel& model, SignLink& link, SendWindows& windows);

    void setRecorder(SendRecorder recorder) { m_recorder = std::move(recorder); }
    // Where `KnownDisplays` comes from; the "Regedit" folder by default.
    void setDisplaySource(std::function<QList<KnownDisplay>()> source) {
        m_displaySource = std::move(source);
    }
    // The local time the clock frames carry; now by default.
    void setLocalTime(std::function<QDateTime()> localTime) { m_localTime = std::move(localTime); }

    // --- Entry points of the main window.
    // `button6` (normal) and `cxButton5` (duty): the program send. The
    // caller stops the preview first and selects the first item after.
    void ProgramSend(ProgramKind kind);
    // `TimeMenu`: the clock of every display, through the program send.
    void TimeMenu();
    // `BrightMenu`: the brightness chooser of `program` (by default the
    // selected program's, the duty one before any); its "OK" sends that
    // program's brightness command.
    void BrightMenu(std::optional<ProgramKind> program = std::nullopt);
    // `HourMenu`: the opening-hours window; its validation sends the hours.
    // For the duty program the special-days window, whose validation sends
    // the duty periods (what a restored special-days entry sends again).
    void HourMenu(ProgramKind program = ProgramKind::Normal);
    // Choosing the displays before a new or opened program: one known
    // display settles the family; with several the selection window is
    // shown and, on "OK", `DisplaysChosen` set. Returns whether displays
    // are settled.
    bool ChooseDisplays();
    // A history entry was restored: its displays are offered by every send
    // until a new program is started.
    void RestoredEntry(const QStringList& displays);
    void NewProgramStarted() { RestoredFromHistory = false; }
    // The status window's "OK": closes it (true) only when the sequence has
    // ended, clearing `SendFinished`.
    bool StatusOk();

    // `FormShowSerial`: the windows and questions for `SendType`, then the
    // send (`SendRecord`: the status window, the history entry, the
    // transmission of `SendType` to every display of the send list). Also
    // for sends whose list is prepared otherwise (the command line's clock,
    // brightness and hours commands).
    void FormShowSerial();

    // --- Send state.
    SendKind SendType = SendKind::Full;
    bool SendCancelled = false;
    bool SendFinished = false;
    QList<KnownDisplay> KnownDisplays;
    bool DisplaysChosen = false;
    bool RestoredFromHistory = false;
    QStringList RestoredDisplays; // `SnOfLed` of the restored entry
    // The displays and prepared data of the transmission (`SendDatabase`).
    SendDatabase Send;
    // The synchronisation master when synchronising was possible and
    // chosen; empty otherwise (the displays follow none).
    QString SyncMaster;
    // What the history records of the schedule windows and the chooser.
    QString NormalTimeSnapshot;
    QString SpecialTimeSnapshot;
    RecordedBrightness Recorded;

    // The windows' models, alive as long as the workflow.
    DisplaySelection& selection() { return m_selection; }
    BrightnessChooser& brightness() { return m_brightness; }
    OpeningHoursForm& openingHours() { return m_openingHours; }
    SpecialDaysForm& specialDays() { return m_specialDays; }
    ProgramModel& model() const { return m_model; }

    // The catalog and language the item records are built with.
    RecordContext recordContext() const;
    // The 0xA0 payload of the next full send.
    QByteArray syncPayload() const;
    QDateTime localTime() const { return m_localTime(); }

    // What the last transmission did.
    QList<SendStep> lastSteps;
    QString lastStopError;         // a full send that ended early: why
    QString lastRecordError;       // why the history did not record it
    bool lastEmptyProgram = false; // a full send of a program without items

    bool running() const { return m_running; }

  private:
    class Sequence;
    void programSend(ProgramKind kind);
    void formShowSerial();
    void SendRecord();
    // The known displays, discovery, the displays of this send. False when
    // the sequence ends here.
    bool settleDisplays();
    bool showSelection();
    void settle(const QStringList& serials);
    bool showBrightness(ProgramKind kind);
    bool showSchedule(ProgramKind kind);
    void offerSave();
    void endSequence();
    // Ends the sequence as cancelled: nothing recorded, nothing sent.
    void cancel();

    ProgramModel& m_model;
    SignLink& m_link;
    SendWindows& m_windows;
    SendRecorder m_recorder;
    std::function<QList<KnownDisplay>()> m_displaySource = [] { return RebuildKnownDisplays(); };
    std::function<QDateTime()> m_localTime = &QDateTime::currentDateTime;
    DisplaySelection m_selection;
    BrightnessChooser m_brightness;
    OpeningHoursForm m_openingHours;
    SpecialDaysForm m_specialDays;
    std::optional<AnimationCatalog> m_catalog;
    bool m_running = false;
};

// The status text "patientez svp..." shown while the last confirmation is
// awaited (not translated).
inline constexpr char kPleaseWait[] = "patientez svp...";

} // namespace cross
