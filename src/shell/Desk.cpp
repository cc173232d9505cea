/*
 * Desk is the command layer between the windows and the program model. Each user command first
 * passes allowed(), which refuses while a send, an exchange window or the workflow is running. It
 * then changes the model through the editor, records undoable changes with changePrograms, calls
 * update() to resync both list models and emit changed, and restarts the preview. Sends run
 * through runSend, which holds the busy flag, keeps the last send's log and then lets afterSend
 * finish any close that was put off. The per-kind m_unsaved flags decide when closing or replacing
 * a program asks to save it.
 */
#include "shell/Desk.h"

#include "link/Port.h"
#include "link/SignLink.h"
#include "link/Waiter.h"
#include "programs/AnimationPicker.h"
#include "programs/EditorView.h"
#include "programs/EffectNames.h"
#include "programs/ItemRendering.h"
#include "programs/ProgramFileActions.h"
#include "programs/SamplePrograms.h"
#include "render/PreviewCapture.h"
#include "schedules/ItemDateWindow.h"
#include "send/FollowUpSend.h"
#include "send/SendHistory.h"
#include "send/SendPlanCodec.h"
#include "settings/DataFolder.h"
#include "settings/IniFile.h"
#include "settings/Localization.h"
#include "settings/SettingsKeys.h"
#include "settings/SettingsSnapshot.h"
#include "settings/WholeFile.h"
#include "shell/Diagnostics.h"
#include "shell/InstanceMessage.h"
#include "shell/ProgramChange.h"
#include "shell/ProgramItemsModel.h"

#include <QCoreApplication>
#include <QDir>
#include <algorithm>

namespace cross {

namespace {

// The hidden restore actions of the history window, by the button a text
// of another process presses (1..3).
constexpr NewestRestore kPressedRestore[] = {NewestRestore::Both, NewestRestore::Normal,
                                             NewestRestore::Duty};

// Arrays such as m_items, m_unsaved and the controls lists are indexed by size_t(kind), and these
// loops visit both kinds.
constexpr std::array kProgramKinds{ProgramKind::Normal, ProgramKind::Duty};

} // namespace

// With no link given, Desk builds its own port, waiter and link and writes history entries.
Desk::Desk(DeskUser& user, QObject* parent) : Desk(user, nullptr, true, parent) {}

Desk::Desk(DeskUser& user, SignLink& link, bool writeHistory, QObject* parent)
    : Desk(user, &link, writeHistory, parent) {}

// When a link is passed in, m_port, m_waiter and m_ownLink stay null and m_link refers to the
// caller's link. m_restorer is handed the opening hours and special days of m_workflow, so it
// relies on m_workflow being built first.
Desk::Desk(DeskUser& user, SignLink* link, bool writeHistory, QObject* parent)
    : QObject(parent), m_user(user), m_port(link ? nullptr : std::make_unique<Port>()),
      m_waiter(link ? nullptr : std::make_unique<EventLoopWaiter>()),
      m_ownLink(
          link ? nullptr
               : std::make_unique<SignLink>(*m_port, *m_waiter, PortSelection::fromSettings())),
      m_link(link ? *link : *m_ownLink), m_workflow(m_model, m_displays, m_link, m_user),
      m_restorer(m_history, RestoreTarget{DataFolder::settingsFile(), m_workflow.openingHours(),
                                          m_workflow.specialDays(), m_model}) {
    // Effect names come from the settings file and the current language's translation file;
    // setLanguage builds them again.
    m_effectNames = EntryEffectNames(IniDocument::load(DataFolder::settingsFile()),
                                     translationFile(currentLanguage()));
    m_editor.effectCount = EffectCount();
    for (const ProgramKind kind : kProgramKinds)
        m_items[size_t(kind)] = new ProgramItemsModel(*this, kind, this);
    // Every line added to the run log is forwarded to the windows as a logged signal.
    m_runLog.setOnAdded([this](const RunLogLine& line) { emit logged(line); });
    m_workflow.setRunLog(&m_runLog);
    connect(&m_displays, &RunDisplays::changed, this, &Desk::displaysChanged);
    // Called once here so that the family, catalog and width limit are set before the first
    // changed signal from the displays.
    displaysChanged();
    // Entries are named in the language in force when they are written.
    if (writeHistory)
        m_workflow.setEntryWriter(HistoryEntryWriter(
            m_history, [] { return HistoryNamesOf(translationFile(currentLanguage())); }));
}

Desk::~Desk() = default;

EditorView Desk::editorView() const {
    EditorView v = EditorViewOf(m_editor, m_effectNames, QDateTime::currentDateTime());
    // While busy, the view shows editing off and every type button disabled, whatever the editor
    // reports.
    if (busy()) {
        v.editing = false;
        for (bool& b : v.typeButtons)
            b = false;
    }
    return v;
}

// Only the selected program kind gets an enabled list, and its send button also needs at least one
// committed item. For example, idle with Normal selected and 3 items gives lists[Normal] and
// sendButtons[Normal] true and both Duty entries false.
DeskControls Desk::controls() const {
    DeskControls c;
    c.idle = !busy();
    c.programs = c.idle && m_model.DutyMode.has_value();
    for (const ProgramKind kind : kProgramKinds) {
        const bool selected = c.programs && m_model.DutyMode == kind;
        c.lists[size_t(kind)] = selected;
        c.sendButtons[size_t(kind)] = selected && m_model.programs[size_t(kind)].committed() > 0;
    }
    c.dateWindow = c.programs && m_editor.current() != nullptr;
    c.save = c.programs && m_model.selected().committed() > 0;
    c.undo = c.idle && m_undo.canUndo();
    c.redo = c.idle && m_undo.canRedo();
    return c;
}

bool Desk::busy() const {
    // exchangeRunning is asked of the SignLink class rather than of m_link.
    return m_sending || m_windowExchanges || m_workflow.running() || SignLink::exchangeRunning();
}

AnimationFiles Desk::animationFiles() const {
    // The settings file is read again on each call, so language changes show up in the next
    // preview.
    const IniDocument settings = IniDocument::load(DataFolder::settingsFile());
    return {m_displays.catalog(), settingText(settings, kLanguage, "Language"),
            settingText(settings, kGBAnimination, "LanguageAni")};
}

void Desk::setLocalTime(std::function<QDateTime()> localTime) {
    m_workflow.setLocalTime(std::move(localTime));
}

bool Desk::allowed() {
    if (!busy())
        return true;
    // The refusal reaches the windows as a signal, and the command that asked then does nothing.
    emit refused(MessageText("Busy"));
    return false;
}

void Desk::update() {
    // Both list models are synced before changed is emitted, so the windows read lists that are
    // already up to date.
    for (ProgramItemsModel* items : m_items)
        items->sync();
    emit changed();
}

void Desk::edited(ProgramKind kind) {
    m_unsaved[size_t(kind)] = true;
}

// Copies the displays' family, catalog and width limit into the model and editor, and refreshes
// the language index.
void Desk::displaysChanged() {
    m_model.CurrentFamily = m_displays.family();
    m_editor.catalog = m_displays.catalog();
    m_editor.languageIndex = LanguageIndex();
    m_editor.textWidthLimit = m_displays.textWidthLimit();
    update();
}

// ---- Programs --------------------------------------------------------------

bool Desk::chooseDisplays() {
    // Only a Settled choice counts, but update() runs either way, because the windows showed the
    // workflow as held while the choice was open.
    const bool settled = m_workflow.chooseDisplays() == SendWorkflow::Choice::Settled;
    // The choice held the workflow: the windows show it free again.
    update();
    return settled;
}

bool Desk::keepOrSave(ProgramKind kind, Question question) {
    // No question is asked when nothing is unsaved or the program has no committed item.
    if (!m_unsaved[size_t(kind)] || m_model.programs[size_t(kind)].committed() == 0)
        return true;
    const QString name = MessageText(kind == ProgramKind::Duty ? "ProgramCName" : "ProgramName");
    switch (m_user.ask(question, name)) {
    case Answer::Yes:
        // Yes returns the outcome of the save, so a failed or cancelled save dialog stops the
        // caller as Cancel does.
        return saveProgram(kind);
    case Answer::No:
        return true;
    case Answer::Cancel:
        break;
    }
    return false;
}

void Desk::startProgram(ProgramKind kind) {
    // The order matters: the busy check, then the displays, then the save question. Any refusal
    // returns before the model changes.
    if (!allowed() || !chooseDisplays() || !keepOrSave(kind, Question::SaveBeforeReplacing))
        return;
    m_displays.newProgram();
    // Recorded without settings; undo brings back the items and the unsaved flags only.
    changePrograms(QStringLiteral("start"), [&] {
        m_editor.selectItem(kind, -1);
        m_model.DeleteAllItems();
        m_unsaved[size_t(kind)] = false;
        return true;
    });
    // A new program waits for its first text.
    m_editor.showType(FreeTextEditor);
    update();
    restartPreview();
}

void Desk::openProgram() {
    if (!allowed())
        return;
    const std::optional<ProgramKind> kind = m_user.chooseProgramKind();
    if (!kind || !chooseDisplays() || !keepOrSave(*kind, Question::SaveBeforeReplacing))
        return;
    const QString folder = ProgramFolder(*kind, m_model.CurrentFamily);
    // The program folder is created first so the file dialog can open in it.
    QDir().mkpath(folder);
    const QString path =
        m_user.chooseFileToOpen(folder, SampleProgramFolders(*kind, m_model.CurrentFamily));
    if (path.isEmpty())
        return;
    // The file's brightness and schedule go into the settings: the command
    // takes them back with the program.
    LoadResult loaded;
    // The last argument takes a settings snapshot, so undoing an open also brings back the
    // brightness and schedule keys the file wrote.
    const bool opened = changePrograms(
        QStringLiteral("open"),
        [&] {
            m_editor.dropPending();
            // The selection is kept so a failed load can put it back. The change then returns
            // false and nothing is pushed for undo.
            const std::optional<ProgramKind> selected = m_model.DutyMode;
            const int current = m_model.CurrentItem;
            m_model.DutyMode = kind;
            loaded = OpenProgramFile(m_model, path);
            if (!loaded.loaded) {
                m_model.DutyMode = selected;
                m_model.CurrentItem = current;
                return false;
            }
            m_unsaved[size_t(*kind)] = false;
            m_editor.selectItem(*kind, 0);
            return true;
        },
        true);
    // Any error text of the load is shown, whether or not the load succeeded.
    if (!loaded.error.isEmpty())
        m_user.tell(MessageText("NotOpened").arg(loaded.error));
    // After a failed open the windows are still refreshed, but the displays and the preview are
    // left alone.
    if (!opened) {
        update();
        return;
    }
    m_displays.newProgram();
    update();
    restartPreview();
}

bool Desk::saveProgram(ProgramKind kind) {
    // An empty program is never saved. False also comes back when the save dialog does not save.
    if (!allowed() || m_model.programs[size_t(kind)].committed() == 0)
        return false;
    if (!SaveProgramWithDialog(m_model, kind, m_user))
        return false;
    m_unsaved[size_t(kind)] = false;
    update();
    return true;
}

bool Desk::saveSelectedProgram() {
    // False when no program kind is selected.
    return m_model.DutyMode && saveProgram(*m_model.DutyMode);
}

// Bypasses allowed() and the undo stack. The kind is marked saved whatever the load result says.
LoadResult Desk::loadProgram(ProgramKind kind, const QString& path, const OpenOptions& options) {
    m_editor.selectItem(kind, -1);
    const LoadResult loaded = OpenNewDATA(m_model, path, options);
    m_unsaved[size_t(kind)] = false;
    update();
    return loaded;
}

// ---- The editor and the lists ------------------------------------------------

void Desk::chooseType(int editorType) {
    if (!allowed() || !m_model.DutyMode)
        return;
    // The animation editor does not prepare an item itself; it picks the first animation row.
    if (editorType == AnimationEditor) {
        chooseAnimation(0);
        return;
    }
    if (m_editor.prepareItem(NameintOfEditorType(editorType)))
        restartPreview();
    update();
}

void Desk::chooseAnimation(int row) {
    if (!allowed() || !m_model.DutyMode)
        return;
    // At the program's limit nothing happens.
    if (m_editor.chooseAnimation(row + 1, QString(), AnimationLimit(*m_model.DutyMode)))
        restartPreview();
    update();
}

void Desk::commitItem() {
    if (!allowed() || !m_model.DutyMode)
        return;
    const ProgramKind kind = *m_model.DutyMode;
    QString bitmapError;
    // bitmapError is filled through the pointer even when commit fails, so the refusal below is
    // shown in both cases.
    if (changePrograms(QStringLiteral("commit"), [&] {
            if (!m_editor.commit(&bitmapError))
                return false;
            edited(kind);
            return true;
        }))
        restartPreview();
    if (!bitmapError.isEmpty())
        emit refused(MessageText("BitmapNotWritten").arg(bitmapError));
    update();
}

void Desk::selectItem(ProgramKind kind, int index) {
    if (!allowed())
        return;
    // The preview restarts only when the editor reports that the selection took.
    const bool selected = m_editor.selectItem(kind, index);
    update();
    if (selected)
        restartPreview();
}

void Desk::deleteItem(ProgramKind kind, int index) {
    if (!allowed())
        return;
    changePrograms(QStringLiteral("delete"), [&] {
        // The item is selected first so the model's current item is the one acted on. A false from
        // DeleteItem leaves no undo entry, but the windows and preview are refreshed anyway.
        m_editor.selectItem(kind, index);
        if (!m_model.DeleteItem(index))
            return false;
        edited(kind);
        return true;
    });
    update();
    restartPreview();
}

void Desk::moveItem(ProgramKind kind, int index, bool up) {
    if (!allowed())
        return;
    changePrograms(QStringLiteral("move"), [&] {
        m_editor.selectItem(kind, index);
        if (!(up ? m_model.MoveUp(index) : m_model.MoveDown(index)))
            return false;
        edited(kind);
        return true;
    });
    update();
    restartPreview();
}

void Desk::deleteAllItems(ProgramKind kind) {
    // Only a Yes answer goes ahead. The flag tells DeleteAllItems whether it is the duty program.
    if (!allowed() || m_user.ask(Question::DeleteAllItems, QString()) != Answer::Yes)
        return;
    changePrograms(QStringLiteral("delete all"), [&] {
        m_editor.selectItem(kind, -1);
        m_model.DeleteAllItems(kind == ProgramKind::Duty);
        m_unsaved[size_t(kind)] = false;
        return true;
    });
    // The editor starts again at the animation list, nothing chosen.
    m_editor.showType(AnimationEditor);
    update();
    restartPreview();
}

void Desk::setChecked(ProgramKind kind, int index, bool checked) {
    if (!allowed())
        return;
    // Checking an item does not restart the preview.
    changePrograms(QStringLiteral("check"), [&] {
        m_editor.selectItem(kind, index);
        if (!m_editor.setChecked(index, checked))
            return false;
        edited(kind);
        return true;
    });
    update();
}

void Desk::setOption(ItemOption option, int value) {
    if (!allowed() || !m_model.DutyMode)
        return;
    // The editor type is taken before the option is applied, and that type is what PreviewChangeOf
    // receives.
    const int type = m_editor.editorType();
    if (m_editor.setOption(option, value)) {
        edited(*m_model.DutyMode);
        // PreviewChangeOf decides whether the preview restarts, replays the info file or only
        // switches inverse.
        restartPreview(PreviewChangeOf(option, type));
    }
    update();
}

bool Desk::setFreeText(const QString& text) {
    if (!allowed() || !m_model.DutyMode)
        return false;
    // The first text typed into an empty editor makes its item.
    if (!m_editor.current() && m_editor.editorType() == FreeTextEditor && !text.isEmpty())
        m_editor.prepareItem(FreeTextType);
    const bool accepted = m_editor.setFreeText(text);
    if (accepted) {
        edited(*m_model.DutyMode);
        restartPreview();
    }
    update();
    return accepted;
}

void Desk::setTwoLines(const QString& first, const QString& second) {
    if (!allowed() || !m_model.DutyMode)
        return;
    if (m_editor.setTwoLines(first, second)) {
        edited(*m_model.DutyMode);
        restartPreview();
    }
    update();
}

void Desk::setDateWindow(int index, const ItemDateWindow& window) {
    // An index outside 0..itemCount()-1 is ignored without a message.
    if (!allowed() || !m_model.DutyMode || index < 0 || index >= m_model.itemCount())
        return;
    const ProgramKind kind = *m_model.DutyMode;
    changePrograms(QStringLiteral("date window"), [&] {
        m_editor.applyDateWindow(index, window);
        edited(kind);
        return true;
    });
    update();
}

void Desk::setNonStop(bool on) {
    if (!allowed())
        return;
    // Written straight to the model: there is no undo entry and no unsaved mark.
    m_model.dates.Ctimeflag = on ? 1 : 0;
    update();
}

void Desk::copyDateWindow(int from, int to) {
    if (!allowed())
        return;
    if (changePrograms(QStringLiteral("copy date window"), [&] {
            // Always the normal program. The target item ends up selected.
            m_editor.selectItem(ProgramKind::Normal, from);
            if (!m_editor.copyDateWindow(from, to))
                return false;
            edited(ProgramKind::Normal);
            m_editor.selectItem(ProgramKind::Normal, to);
            return true;
        }))
        restartPreview();
    update();
}

void Desk::removeDateWindow(int index) {
    if (!allowed() || !m_model.DutyMode)
        return;
    const ProgramKind kind = *m_model.DutyMode;
    if (changePrograms(QStringLiteral("remove date window"), [&] {
            if (!m_editor.removeDateWindow(index))
                return false;
            edited(kind);
            return true;
        }))
        restartPreview();
    update();
}

void Desk::applyAnimations(const AnimationPicker& picker) {
    if (!allowed() || !m_model.DutyMode)
        return;
    const ProgramKind kind = *m_model.DutyMode;
    changePrograms(QStringLiteral("animations"), [&] {
        // The pending item is dropped before the picker writes to the model. Afterwards the last
        // committed item is selected, or -1 if the program is empty.
        m_editor.dropPending();
        picker.apply(m_model);
        edited(kind);
        const int last = m_model.selected().committed() - 1;
        m_editor.selectItem(kind, last);
        return true;
    });
    update();
    restartPreview();
}

void Desk::chooseFamily(int family) {
    // Unlike renameAnimations, choosing a family is refused while busy.
    if (allowed())
        m_displays.chooseFamily(family);
}

void Desk::renameAnimations(const QStringList& names) {
    m_displays.renameAnimations(names);
}

// ---- The preview -----------------------------------------------------------

void Desk::restartPreview(PreviewChange change) {
    const ProgramItem* it = m_editor.current();
    // With no current item the preview stops.
    if (!it) {
        showPreview(m_preview.stop());
        return;
    }
    const PreviewItem item = ToPreviewItem(*it);
    switch (change) {
    case PreviewChange::Restart:
        // A full restart reloads the animation files and starts at the current time with the
        // item's ld0 bitmap.
        m_preview.setFiles(animationFiles());
        showPreview(m_preview.start(item, QDateTime::currentDateTime(), loadLd0Bitmap(item)));
        break;
    case PreviewChange::InfoFile:
        showPreview(m_preview.playInfoFile(item));
        break;
    case PreviewChange::Inverse:
        showPreview(m_preview.setInverse(IsInverse(it->fontbold)));
        break;
    }
}

void Desk::showPreview(const PreviewUpdate& update) {
    emit previewUpdated(update);
    // Advancing happens only when the update asks for the next item and a program is selected.
    if (!update.nextItem || !m_model.DutyMode)
        return;
    // Play-all: the next item of the program, the first after the last.
    const int count = m_model.selected().committed();
    if (count == 0)
        return;
    // The item after the current one, wrapping around: with 3 items and item 2 current, item 0 is
    // next.
    m_editor.selectItem(*m_model.DutyMode, (m_model.CurrentItem + 1) % count);
    this->update();
    restartPreview();
}

void Desk::previewTicked(const PreviewUpdate& update) {
    showPreview(update);
}

void Desk::togglePlayAll(ProgramKind kind) {
    if (!allowed() || m_model.programs[size_t(kind)].committed() == 0)
        return;
    // Toggling always starts again from the first item of the given kind.
    m_preview.setPlayAll(!m_preview.playAll());
    m_editor.selectItem(kind, 0);
    update();
    restartPreview();
}

// ---- Sends -------------------------------------------------------------------

void Desk::runSend(const std::function<void()>& sequence) {
    if (!allowed())
        return;
    // The preview is stopped and m_sending is set before the sequence runs, so busy() refuses
    // every other command meanwhile.
    showPreview(m_preview.stop());
    m_sending = true;
    update();
    // The transmission count and log mark let the log be kept only when something was transmitted,
    // and only with the lines added since this send started.
    const int transmissions = m_workflow.transmissions();
    const quint64 logMark = m_runLog.added();
    sequence();
    m_sending = false;
    // The last send's log and bytes are kept in the data folder for a later
    // diagnostics file.
    if (m_workflow.transmissions() != transmissions)
        if (const QString error =
                KeepLastSend(m_runLog.text(true, logMark), m_workflow.lastSendTrace());
            !error.isEmpty())
            qWarning("the last send's log was not kept: %s", qPrintable(error));
    afterSend();
}

void Desk::afterSend() {
    // A saved outcome clears the unsaved flag of the selected kind only.
    if (m_workflow.lastOutcome().saved && m_model.DutyMode)
        m_unsaved[size_t(*m_model.DutyMode)] = false;
    // The program sent shows its first item again.
    if (m_model.DutyMode && m_model.selected().committed() > 0)
        m_editor.selectItem(*m_model.DutyMode, 0);
    update();
    restartPreview();
    // A close put off by requestClose completes here, once the send is over.
    if (m_closeRequested) {
        m_closeRequested = false;
        emit closeReady();
    }
}

void Desk::sendProgram(ProgramKind kind) {
    runSend([this, kind] { m_workflow.sendProgram(kind); });
}

void Desk::setClock() {
    runSend([this] { m_workflow.setClock(); });
}

void Desk::sendBrightness() {
    runSend([this] { m_workflow.sendBrightness(); });
}

void Desk::sendOpeningHours() {
    runSend([this] { m_workflow.sendOpeningHours(); });
}

void Desk::sendPrepared(const PreparedSend& prepared) {
    // prepared is captured by reference; this is sound because runSend calls the sequence before
    // it returns.
    runSend([this, &prepared] { m_workflow.sendPrepared(prepared); });
}

void Desk::resendMissed() {
    runSend([this] { m_workflow.resendMissed(); });
}

// ---- The history -------------------------------------------------------------

EntryRestore Desk::restoreEntry(const HistoryListRow& row, bool followUp) {
    // A busy refusal still returns the row's number, with a failed status carrying the Busy
    // message.
    if (!allowed()) {
        EntryRestore refused{row.Bianhao, {}, {}};
        refused.result.status = HistoryResult::failure(HistoryError::Failed, MessageText("Busy"));
        return refused;
    }
    EntryRestore done;
    // Taken with settings, so undo also brings back the time and brightness keys the restore
    // wrote.
    changePrograms(
        QStringLiteral("restore"),
        [&] {
            done = m_restorer.RestoreEntry(row);
            return done.result.status.ok();
        },
        true);
    if (done.result.status.ok())
        m_displays.restoreEntry(done.result.openHistory.SnOfLed.serials());
    showRestored({done});
    if (followUp)
        startFollowUp(done.followUp);
    return done;
}

Desk::EntryResend Desk::resendEntry(const HistoryListRow& row, bool onlyMissed,
                                    const std::function<void(const EntryResend&)>& beforeSend) {
    EntryResend done;
    done.restore.Bianhao = row.Bianhao;
    if (!allowed()) {
        done.status = HistoryResult::failure(HistoryError::Failed, MessageText("Busy"));
        return done;
    }
    // The displays that missed something, before anything is sent.
    if (onlyMissed) {
        // With onlyMissed, an empty list of missed displays ends the resend early, and nothing is
        // sent.
        const HistoryValue<QStringList> missed = MissedDisplays(m_history, row);
        done.status = missed.status;
        if (!missed.ok() || missed.value.isEmpty())
            return done;
        done.displays = missed.value;
    }
    const HistoryValue<std::optional<QByteArray>> stored = m_history.GetSendPlan(row.Bianhao);
    if (!stored.ok()) {
        done.status = stored.status;
        return done;
    }
    // An entry without a stored send plan is restored and then sent through its follow-up.
    if (!stored.value)
        return resendRestoredEntry(row, done, beforeSend);
    QString why;
    const std::optional<SendPlan> recorded = DecodeSendPlan(*stored.value, &why);
    if (!recorded) {
        done.status = HistoryResult::failure(HistoryError::Failed, why);
        return done;
    }
    // With onlyMissed the missed displays are kept. Otherwise every display of the recorded plan
    // is used, and the plan is narrowed to those displays.
    if (!onlyMissed)
        done.displays = recorded->displays;
    done.plan = recorded->forDisplays(done.displays);
    if (beforeSend)
        beforeSend(done);
    // The snapshot writer copies this entry's stored snapshot for the new send.
    const SnapshotWriter snapshot = CopiedSnapshotWriter(m_history, row.Bianhao);
    runSend([&] { m_workflow.sendPlan(*done.plan, snapshot); });
    return done;
}

Desk::EntryResend
Desk::resendRestoredEntry(const HistoryListRow& row, EntryResend done,
                          const std::function<void(const EntryResend&)>& beforeSend) {
    // done.displays is non-empty here only when resendEntry found missed displays, so this
    // recovers the onlyMissed flag.
    const bool onlyMissed = !done.displays.isEmpty();
    done.restore = restoreEntry(row, false);
    if (!done.restore.result.status.ok())
        return done;
    if (!onlyMissed)
        done.displays = done.restore.result.openHistory.SnOfLed.serials();
    if (beforeSend)
        beforeSend(done);
    // No follow-up means the restore alone was the whole resend.
    if (done.restore.followUp == HistoryFollowUp::None)
        return done;
    // Only these displays are offered for this send; the run's own come
    // back after it.
    const std::optional<QStringList> given = m_displays.given();
    m_displays.giveDisplays(done.displays);
    m_displays.restoreEntry(done.displays);
    startFollowUp(done.restore.followUp);
    m_displays.setGiven(given);
    m_displays.restoreEntry(done.restore.result.openHistory.SnOfLed.serials());
    return done;
}

QString Desk::saveRunLog(const QString& path, bool withBytes) const {
    const QString error = writeWholeFile(path, m_runLog.text(withBytes).toUtf8());
    // An empty string means the log was written.
    return error.isEmpty() ? QString() : MessageText("LogNotSaved").arg(error);
}

QString Desk::saveDiagnostics(const QString& path) const {
    return WriteZip(path, DiagnosticsEntries(QCoreApplication::applicationVersion(), &m_runLog,
                                             m_workflow.lastSendTrace()));
}

QList<EntryRestore> Desk::restoreNewest(NewestRestore which) {
    if (!allowed())
        return {};
    QList<EntryRestore> done;
    changePrograms(
        QStringLiteral("restore"),
        [&] {
            done = m_restorer.RestoreNewest(which);
            // The restore counts as a change, and goes on the undo stack, when any entry came
            // back.
            return !done.isEmpty();
        },
        true);
    showRestored(done);
    return done;
}

void Desk::showRestored(const QList<EntryRestore>& done) {
    bool anyProgram = false;
    for (const EntryRestore& e : done) {
        const HistoryKind kind = e.result.openHistory.Style;
        // Only successful entries of a program kind whose program was loaded are marked saved and
        // selected. With several entries, the last one stays selected.
        if (!e.result.status.ok() || !isProgramKind(kind) || !e.result.programLoaded)
            continue;
        const ProgramKind program =
            kind == HistoryKind::DutyProgram ? ProgramKind::Duty : ProgramKind::Normal;
        // The program is in the history: nothing of it is lost.
        m_unsaved[size_t(program)] = false;
        m_editor.selectItem(program, 0);
        anyProgram = true;
    }
    update();
    if (anyProgram)
        restartPreview();
    emit restored(done);
}

// ---- Undo --------------------------------------------------------------------

bool Desk::changePrograms(const QString& name, const std::function<bool()>& change,
                          bool withSettings) {
    // The lambdas undo their own partial changes before returning false, as openProgram's does,
    // because a false result pushes nothing.
    ProgramState before = programState(withSettings);
    if (!change())
        return false;
    m_undo.push(new ProgramChange(name, std::move(before), programState(withSettings),
                                  [this](const ProgramState& state) { applyState(state); }));
    return true;
}

ProgramState Desk::programState(bool withSettings) const {
    ProgramState state{m_model, m_unsaved, std::nullopt};
    if (withSettings)
        state.settings = TakeSettingsSnapshot(DataFolder::settingsFile(), {qs(kTime), qs(kBright)});
    return state;
}

void Desk::applyState(const ProgramState& state) {
    m_editor.dropPending();
    // A bitmap number once given is never given again: a text drawn since
    // keeps its file.
    const int bitmaps = std::max(m_model.BitmapCounter, state.model.BitmapCounter);
    m_model = state.model;
    m_model.BitmapCounter = bitmaps;
    if (state.settings) {
        const IniUpdate written =
            RestoreSettingsSnapshot(DataFolder::settingsFile(), *state.settings);
        if (!written.ok)
            m_user.tell(written.error);
    }
    // What was saved may differ from what comes back: a program with items
    // counts as unsaved.
    for (const ProgramKind kind : kProgramKinds)
        m_unsaved[size_t(kind)] =
            state.unsaved[size_t(kind)] || m_model.programs[size_t(kind)].committed() > 0;
    // The editor follows the model's selected kind and current item from the state.
    if (m_model.DutyMode)
        m_editor.selectItem(*m_model.DutyMode, m_model.CurrentItem);
    restartPreview();
}

// The stack moves its index only after the command ran: the windows learn
// what is left to undo and redo once it has.
void Desk::undo() {
    if (!allowed() || !m_undo.canUndo())
        return;
    // update() comes after undo() so the windows read the moved index.
    m_undo.undo();
    update();
}

void Desk::redo() {
    if (!allowed() || !m_undo.canRedo())
        return;
    m_undo.redo();
    update();
}

HistoryResult Desk::clearHistory() {
    // A send records its entry while it runs.
    if (!allowed())
        return HistoryResult::failure(HistoryError::Failed, MessageText("Busy"));
    // The busy check keeps the history from being cleared while a send is writing its entry.
    return m_restorer.ClearAll();
}

void Desk::startFollowUp(HistoryFollowUp followUp) {
    // A None follow-up sends nothing.
    if (followUp != HistoryFollowUp::None)
        runSend([this, followUp] { StartFollowUp(m_workflow, followUp); });
}

void Desk::receiveText(const QString& text) {
    const HistoryRequest request = ParseHistoryRequest(text);
    if (!request.show)
        return;
    // Buttons 1 to 3 map to rows 0 to 2 of kPressedRestore: 1 restores Both, 2 Normal and 3 Duty.
    // Any other value only shows the window.
    const bool restores = request.pressButton >= 1 && request.pressButton <= 3;
    // While busy, a request to restore shows nothing at all.
    if (restores && !allowed())
        return;
    emit historyWindowRequested(request.toFront);
    if (restores)
        restoreNewest(kPressedRestore[request.pressButton - 1]);
}

// ---- Settings ----------------------------------------------------------------

void Desk::setLanguage(const QString& language) {
    // The messages are loaded first, so the effect names and signal handlers see the new language.
    Messages::load(language);
    m_editor.languageIndex = LanguageIndex(language);
    m_effectNames =
        EntryEffectNames(IniDocument::load(DataFolder::settingsFile()), translationFile(language));
    emit languageChanged(language);
    update();
}

void Desk::giveDisplays(const QStringList& serials) {
    m_displays.giveDisplays(serials);
}

void Desk::runExchangeWindow(const std::function<void()>& show) {
    if (!allowed())
        return;
    // The exchange window runs while Desk counts as busy. The displays are read again afterwards,
    // since the window may have changed them.
    m_windowExchanges = true;
    update();
    show();
    m_windowExchanges = false;
    m_displays.reread();
    update();
}

// ---- Closing -------------------------------------------------------------------

CloseDecision Desk::requestClose() {
    // closeReady is emitted only from afterSend. A close requested during an exchange window
    // therefore waits for the next send to finish.
    if (busy()) {
        m_closeRequested = true;
        return CloseDecision::Later;
    }
    for (const ProgramKind kind : kProgramKinds)
        if (!keepOrSave(kind, Question::SaveBeforeClosing))
            return CloseDecision::Stay;
    m_preview.setPlayAll(false);
    showPreview(m_preview.stop());
    return CloseDecision::Close;
}

} // namespace cross
