/*
 * Runs the send sequences the main window and the command line start. Each public entry point
 * holds a Sequence guard, so a call made while another sequence runs returns at once. A program
 * send settles the displays into `Send`, then formShowSerial either transmits a clock, brightness
 * or hours command straight away, or for a full send shows the brightness and schedule windows,
 * offers a save and asks before sending. Every path ends in endSequence or cancel, which set
 * `SendFinished` for StatusOk to consume, and `SendType` goes back to `Full` afterwards.
 */
#include "programs/SendWorkflow.h"

#include "link/PortDiscovery.h"
#include "link/Serial.h"
#include "link/SignLink.h"
#include "programs/ProgramFile.h"
#include "programs/ProgramModel.h"
#include "programs/ProgramWideValues.h"
#include "settings/DataFolder.h"
#include "settings/IniFile.h"
#include "settings/Localization.h"
#include "settings/SettingsKeys.h"

namespace cross {

namespace {

inline constexpr int kFpFamily = 0;

// A translated message, or its key where no translation is loaded.
QString messageText(std::string_view key) {
    const QString text = Messages::text(key);
    return text.isEmpty() ? qs(key) : text;
}

} // namespace

// A sequence in progress: a second one asked for meanwhile (a window event
// handled while the link waits) is refused.
class SendWorkflow::Sequence {
  public:
    // The guard owns the sequence only when none was running. A nested guard sees `m_running`
    // already set, does not own it, and so must not clear it in its destructor.
    explicit Sequence(SendWorkflow& w) : m_w(w), m_owned(!w.m_running) { w.m_running = true; }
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

SendWorkflow::SendWorkflow(ProgramModel& model, SignLink& link, SendWindows& windows)
    : m_model(model), m_link(link), m_windows(windows),
      m_brightness(DataFolder::settingsFile(), ProgramKind::Normal),
      m_openingHours(DataFolder::settingsFile()), m_specialDays(DataFolder::settingsFile()) {}

RecordContext SendWorkflow::recordContext() const {
    RecordContext c;
    // The catalog cached by settle is preferred; before any displays are settled it is built from
    // `CurrentFamily`, with no family when that is negative.
    c.catalog = m_catalog ? *m_catalog
                          : CurrentAnimationCatalog(m_model.CurrentFamily >= 0
                                                        ? std::optional<int>(m_model.CurrentFamily)
                                                        : std::nullopt,
                                                    FpDisplayAddressed(Send));
    c.languageIndex = LanguageIndex();
    c.fpAddressed = FpDisplayAddressed(Send);
    return c;
}

QByteArray SendWorkflow::syncPayload() const {
    // With no master chosen the fixed `kNoSyncMaster` payload goes out instead of an empty one.
    return SyncMaster.isEmpty() ? kNoSyncMaster : SyncMaster.toLatin1();
}

void SendWorkflow::ProgramSend(ProgramKind kind) {
    if (const Sequence sequence(*this); sequence)
        programSend(kind);
}

void SendWorkflow::programSend(ProgramKind kind) {
    m_model.DutyMode = kind;
    if (!settleDisplays())
        return;
    formShowSerial();
}

void SendWorkflow::TimeMenu() {
    const Sequence sequence(*this);
    if (!sequence)
        return;
    // Setting the kind before programSend makes formShowSerial skip the windows and send only the
    // clock.
    SendType = SendKind::Clock;
    programSend(ProgramKind::Normal);
}

void SendWorkflow::BrightMenu(std::optional<ProgramKind> program) {
    const Sequence sequence(*this);
    if (!sequence)
        return;
    SendType = SendKind::Brightness;
    // The chooser is shown before displays are settled. Closing it without "OK" cancels, and
    // nothing is sent.
    if (!showBrightness(program.value_or(BrightnessProgram(m_model.DutyMode)))) {
        cancel();
        return;
    }
    programSend(ProgramKind::Normal);
}

void SendWorkflow::HourMenu(ProgramKind program) {
    const Sequence sequence(*this);
    if (!sequence)
        return;
    SendType = SendKind::OpeningHours;
    if (!showSchedule(program)) {
        cancel();
        return;
    }
    programSend(program);
}

void SendWorkflow::settle(const QStringList& serials) {
    // The send list is rebuilt from scratch, so displays from an earlier run do not remain.
    Send.Count = 0;
    for (const QString& s : serials)
        Send.append(s);
    bool fpExists = false;
    int family = -1;
    // `family` ends as the last serial's family, while `fpExists` records whether any serial is of
    // family 0. For example, serials of families 0 and 2 give family 2 with `fpExists` true.
    for (const QString& s : serials) {
        family = FamilyOfSerial(s);
        fpExists = fpExists || family == kFpFamily;
    }
    m_model.CurrentFamily = family;
    m_catalog =
        CurrentAnimationCatalog(family >= 0 ? std::optional<int>(family) : std::nullopt, fpExists);
    m_windows.displaysSettled(family, fpExists);
}

bool SendWorkflow::showSelection() {
    // A restored history entry offers its own displays instead of the known ones.
    if (RestoredFromHistory)
        m_selection.LoadRestored(RestoredDisplays);
    else
        m_selection.Load(KnownDisplays);
    if (!m_windows.selectDisplays(m_selection))
        return false;
    // The refusal is checked again after "OK", and a refused selection ends here without settling.
    if (const QString refusal = m_selection.refusal(); !refusal.isEmpty()) {
        m_windows.tell(refusal);
        return false;
    }
    m_model.SyncDisplays = m_selection.syncAnswer();
    SyncMaster = m_selection.syncAnswer() ? m_selection.master() : QString();
    // A failed write of a display's using key only warns; the send goes on with the ticked
    // displays.
    for (const DisplaySelection::Row& row : m_selection.rows())
        if (!WriteUsing(row.display, row.ticked))
            qWarning("cannot write the using key of %s", qPrintable(row.display.file));
    settle(m_selection.ticked());
    return true;
}

bool SendWorkflow::ChooseDisplays() {
    const Sequence sequence(*this);
    if (!sequence)
        return false;
    KnownDisplays = m_displaySource();
    // A single usable display is settled without the window and without setting `DisplaysChosen`.
    if (KnownDisplays.size() == 1 && KnownDisplays.first().usable) {
        settle({KnownDisplays.first().serial});
        return true;
    }
    // With no display, or one unusable display, nothing is settled and false is returned.
    if (KnownDisplays.size() < 2 || !showSelection())
        return false;
    DisplaysChosen = true;
    return true;
}

void SendWorkflow::RestoredEntry(const QStringList& displays) {
    RestoredFromHistory = true;
    RestoredDisplays = displays;
}

bool SendWorkflow::settleDisplays() {
    KnownDisplays = m_displaySource();
    SendCancelled = false;
    // Port discovery runs only when the link is not in manual mode.
    if (!m_link.selection().manualMode)
        DiscoverSignPort(m_link.selection());
    // After a restore the restored entry's displays are counted, not the known ones.
    const qsizetype offered = RestoredFromHistory ? RestoredDisplays.size() : KnownDisplays.size();
    if (offered == 0) {
        m_windows.tell(QStringLiteral("No display is known: add a display file \"<serial>.ini\" "
                                      "to %1.")
                           .arg(KnownDisplaysFolder()));
        cancel();
        return false;
    }
    // A single display is checked only for a valid serial. Its sync master is cleared because
    // there is nothing to follow.
    if (offered == 1) {
        const QString serial =
            RestoredFromHistory ? RestoredDisplays.first() : KnownDisplays.first().serial;
        KnownDisplay only;
        only.serial = serial;
        only.usable = IsDisplaySerial(serial);
        if (!only.usable) {
            m_windows.tell(only.problem());
            cancel();
            return false;
        }
        SyncMaster.clear();
        settle({serial});
        return true;
    }
    // A selection that was cancelled or never filled the list is shown again.
    if (DisplaysChosen && !RestoredFromHistory && Send.Count > 0)
        return true;
    if (!showSelection()) {
        cancel();
        return false;
    }
    return true;
}

bool SendWorkflow::showBrightness(ProgramKind kind) {
    m_brightness.setKind(kind);
    m_brightness.FormShow();
    // FormClose runs whatever the window returned, and `Recorded` is read after it, so a cancelled
    // chooser still updates it.
    const bool validated = m_windows.chooseBrightness(m_brightness, Send);
    m_brightness.FormClose();
    Recorded = recordedBrightness();
    return validated;
}

bool SendWorkflow::showSchedule(ProgramKind kind) {
    bool validated = false;
    if (kind == ProgramKind::Duty) {
        // A special-days load error is shown, but the window still opens on what was read.
        const SpecialDaysResult shown = m_specialDays.FormShow(m_localTime());
        if (!shown.ok)
            m_windows.tell(shown.message);
        validated = m_windows.editSpecialDays(m_specialDays, Send);
        // The snapshot is taken even when the window was not validated.
        SpecialTimeSnapshot = m_specialDays.FormClose().SpecialTimeSnapshot;
    } else {
        m_openingHours.FormShow();
        validated = m_windows.editOpeningHours(m_openingHours, Send);
        NormalTimeSnapshot = m_openingHours.FormClose().NormalTimeSnapshot;
    }
    return validated;
}

void SendWorkflow::offerSave() {
    if (!m_windows.ask("Savehint"))
        return;
    const ProgramKind kind = m_model.DutyMode.value_or(ProgramKind::Normal);
    // The folder follows the first item's creation family, or the settled family when the program
    // has no item.
    const int family = m_model.itemCount() > 0 ? m_model.item(0).GBHDarray : m_model.CurrentFamily;
    const QString path = m_windows.chooseProgramFile(DataFolder::path(ProgramFolder(kind, family)));
    if (path.isEmpty())
        return;
    // The program-wide values are read again from the settings file at save time.
    const ProgramFileValues values = ProgramWideValues(
        kind, IniDocument::load(DataFolder::settingsFile()), QDateTime::currentDateTime());
    const SaveResult saved = SaveNewDATA(m_model, path, values);
    // A failed save is reported, but the sequence goes on to the send question.
    if (!saved.ok)
        m_windows.tell(QStringLiteral("The program was not saved: %1").arg(saved.error));
}

void SendWorkflow::FormShowSerial() {
    if (const Sequence sequence(*this); sequence)
        formShowSerial();
}

void SendWorkflow::formShowSerial() {
    // The status button is enabled only for a brightness send.
    if (SendType != SendKind::Full) {
        m_windows.showStatus(QLatin1String(kPleaseWait), StatusColour::Green,
                             SendType == SendKind::Brightness);
        SendRecord();
        endSequence();
        return;
    }
    const ProgramKind kind = m_model.DutyMode.value_or(ProgramKind::Normal);
    // The `||` short-circuits: if the brightness chooser is not validated, the schedule window is
    // never shown.
    if (!showBrightness(kind) || !showSchedule(kind)) {
        cancel();
        return;
    }
    offerSave();
    // Declining the send still ends the sequence normally, not as cancelled.
    if (m_windows.ask("Sendhint")) {
        m_windows.showStatus(QLatin1String(kPleaseWait), StatusColour::Green, false);
        SendRecord();
    }
    endSequence();
}

void SendWorkflow::SendRecord() {
    m_windows.showStatus(messageText("SendingOk"), StatusColour::Green, false);
    // With no recorder set, the error is empty and the send counts as recorded.
    lastRecordError = m_recorder.record ? m_recorder.record(*this) : QString();
    if (!lastRecordError.isEmpty())
        m_windows.tell(
            QStringLiteral("This send is not recorded in the history: %1").arg(lastRecordError));
    lastStopError.clear();
    lastEmptyProgram = false;
    if (SendType == SendKind::Full) {
        const FullSendRequest request{Send, syncPayload(), recordContext(), m_localTime};
        const FullSendResult r = FullSend(m_link, m_model, request, &m_windows);
        lastSteps = r.steps;
        lastStopError = r.stopError;
        lastEmptyProgram = r.emptyProgram;
        // A stop error and an empty program are each reported, in that order.
        if (!r.stopError.isEmpty())
            m_windows.tell(QStringLiteral("The send stopped: %1").arg(r.stopError));
        if (r.emptyProgram)
            m_windows.tell(QStringLiteral("The program has no item: the clock, brightness and "
                                          "schedule were sent, no item."));
    } else {
        lastSteps =
            cross::SendRecord(m_link, Send, SendType, m_model.DutyMode, m_localTime, &m_windows);
    }
    // `ended` is called only when `record` succeeded, so the history never gets an end for an
    // entry it did not keep.
    if (m_recorder.ended && lastRecordError.isEmpty())
        if (const QString error = m_recorder.ended(*this); !error.isEmpty())
            m_windows.tell(
                QStringLiteral("The history could not keep how this send ended: %1").arg(error));
    // The kind is reset so the next entry point starts from a full send.
    SendType = SendKind::Full;
}

void SendWorkflow::endSequence() {
    SendFinished = true;
    SendType = SendKind::Full;
    m_windows.sequenceEnded();
}

void SendWorkflow::cancel() {
    SendCancelled = true;
    endSequence();
}

// This is one-shot: it returns true once per finished sequence, then false until another one ends.
bool SendWorkflow::StatusOk() {
    if (!SendFinished)
        return false;
    SendFinished = false;
    return true;
}

} // namespace cross
