#pragma once

#include "history/HistoryActions.h"
#include "history/HistoryDatabase.h"
#include "history/HistoryFollowUp.h"
#include "history/HistoryKind.h"
#include "link/RunLog.h"
#include "programs/ItemEditor.h"
#include "programs/ProgramFile.h"
#include "programs/ProgramModel.h"
#include "render/PreviewDirector.h"
#include "send/RunDisplays.h"
#include "send/SendWorkflow.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUndoStack>
#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace cross {

class AnimationPicker;
class ItemDateWindow;
class Port;
class ProgramItemsModel;
class SignLink;
class Waiter;
struct EditorView;
struct ProgramState;

// What the run asks of the person in front of it: the windows and
// questions of a send, and the program-kind question and file dialogs of
// opening a program. The desktop program answers with its windows, the
// command line with its options, tests with scripts.
class DeskUser : public SendWindows {
  public:
    // The program-kind question before a saved program is opened
    // (`ProgramKindWindow`); none when it was closed without an answer.
    virtual std::optional<ProgramKind> chooseProgramKind() = 0;
    // The open dialog of program files in `folder`, with the shared sample
    // folders `samples` offered beside it; empty when cancelled.
    virtual QString chooseFileToOpen(const QString& folder, const QStringList& samples) = 0;
};

// Which commands can be used now. The windows enable their controls from
// this and nothing else.
struct DeskControls {
    // No exchange runs: the commands that start one or change the programs
    // are usable.
    bool idle = true;
    // `Area_C` and the program commands of the menu: a program is edited.
    bool programs = false;
    // A program's list with its delete, move and delete-all buttons.
    std::array<bool, 2> lists{};
    // A program's preview and send buttons: the selected program has items.
    std::array<bool, 2> sendButtons{};
    // The date window of the popup menu: an item is selected.
    bool dateWindow = false;
    // Saving: the selected program has items.
    bool save = false;
    // Undo and Redo: a change of the programs to take back or make again.
    bool undo = false;
    bool redo = false;
};

// What closing the main window comes to.
enum class CloseDecision {
    Close, // nothing is lost: close
    Stay,  // the user cancelled
    Later, // a send runs: the window closes when it has ended (`closeReady`)
};

// The one owner of the run: the two programs and their editor, the item
// lists the windows show, the displays of the run, the link, the history,
// the send workflow, the preview and the busy state. Every command is one
// of its methods; while an exchange runs, each command that would start
// another exchange or change the programs is refused with a translated
// reason (`refused`). It announces every change; the windows follow.
//
// The desktop program makes one over the real port; the command line over
// its own link (a port, or the dry run's simulated line).
class Desk : public QObject {
    Q_OBJECT
  public:
    // Over the port of the settings, waiting in the event loop.
    explicit Desk(DeskUser& user, QObject* parent = nullptr);
    // Over a link of someone else's; `writeHistory` false records no send
    // (a dry run).
    Desk(DeskUser& user, SignLink& link, bool writeHistory, QObject* parent = nullptr);
    ~Desk() override;

    // --- State, for the windows to show.
    const ProgramModel& model() const { return m_model; }
    const ItemEditor& editor() const { return m_editor; }
    // The committed items of one program as a Qt item model.
    ProgramItemsModel& items(ProgramKind kind) const { return *m_items[size_t(kind)]; }
    EditorView editorView() const;
    DeskControls controls() const;
    // An exchange runs (a send sequence here, or an exchange of another
    // window's).
    bool busy() const;
    bool sending() const { return m_workflow.running(); }
    // The program has changed since it was last started, opened or saved.
    bool unsaved(ProgramKind kind) const { return m_unsaved[size_t(kind)]; }
    const RunDisplays& displays() const { return m_displays; }
    // What the preview needs to find animation files.
    AnimationFiles animationFiles() const;
    PreviewDirector& preview() { return m_preview; }
    bool playingAll() const { return m_preview.playAll(); }
    SignLink& link() { return m_link; }
    HistoryDatabase& history() { return m_history; }
    SendWorkflow& workflow() { return m_workflow; }
    const SendWorkflow& workflow() const { return m_workflow; }
    const HistoryActions& restorer() const { return m_restorer; }

    // The local time of the sends' clock frames; now by default.
    void setLocalTime(std::function<QDateTime()> localTime);

    // --- Programs.
    // START and the duty program's button: the displays of the run, then a
    // new empty program of `kind` (asking before unsaved items are lost)
    // with a new free text in the editor.
    void startProgram(ProgramKind kind);
    // OPEN: the program kind, the displays, the file; the program's first
    // item shown. Cancelling any step leaves everything as it was.
    void openProgram();
    // The save dialog and the file; true when saved.
    bool saveProgram(ProgramKind kind);
    // The selected program when it has items.
    bool saveSelectedProgram();
    // Reads a program file into program `kind` as it stands, the settings
    // untouched (the command line's send; a dry run's `options` keep the
    // text bitmaps out of the data folder).
    LoadResult loadProgram(ProgramKind kind, const QString& path, const OpenOptions& options = {});

    // --- The editor and the lists.
    // The type buttons (EditorKind): a new pending item; the
    // animation button takes the first animation of the list.
    void chooseType(int editorType);
    // A row of the animation list `lst1`.
    void chooseAnimation(int row);
    // `OK`.
    void commitItem();
    void selectItem(ProgramKind kind, int index);
    void deleteItem(ProgramKind kind, int index);
    void moveItem(ProgramKind kind, int index, bool up);
    // Delete-all, after the question.
    void deleteAllItems(ProgramKind kind);
    void setChecked(ProgramKind kind, int index, bool checked);
    void setOption(ItemOption option, int value);
    // Refused (false) when the text is longer than a program file holds.
    bool setFreeText(const QString& text);
    void setTwoLines(const QString& first, const QString& second);
    void setDateWindow(int index, const ItemDateWindow& window);
    // The date window's "NON-STOP" mode, the whole program's.
    void setNonStop(bool on);
    void copyDateWindow(int from, int to);
    void removeDateWindow(int index);
    // The animation picker's "OK".
    void applyAnimations(const AnimationPicker& picker);
    // The family chooser and the naming window.
    void chooseFamily(int family);
    void renameAnimations(const QStringList& names);

    // --- The preview.
    // A program's preview button: play every item of it, or stop.
    void togglePlayAll(ProgramKind kind);
    // A tick of the preview's timers made `update`.
    void previewTicked(const PreviewUpdate& update);

    // --- Sends.
    void sendProgram(ProgramKind kind);
    void setClock();
    void sendBrightness();
    void sendOpeningHours();
    void sendPrepared(const PreparedSend& prepared);
    // The status window's "OK".
    bool statusOk() { return m_workflow.statusOk(); }
    // The status window's "Cancel": the send stops before its next record.
    // Allowed while busy, of course.
    void cancelSend() { m_workflow.cancel(); }
    // The status window's "Resend to the missed signs": the last send again
    // to the displays that did not receive everything.
    void resendMissed();

    // The run log: every exchange of every send of the run, one line each,
    // with its bytes (`logged` announces each line).
    const RunLog& runLog() const { return m_runLog; }
    RunLog& runLog() { return m_runLog; }
    // A line of another exchange for the run log (the upgrade's).
    void logNote(const QString& text) { m_runLog.note(text); }
    // Writes the run log as text to `path` (with the bytes folded in when
    // `withBytes`). Why not in the user's language, empty when written.
    QString saveRunLog(const QString& path, bool withBytes) const;
    // Writes the diagnostics file (a ZIP, see shell/Diagnostics.h) to
    // `path`: the versions, the settings, the known displays, the newest
    // history entries, the run log and the bytes of the last send. Why not
    // in the user's language, empty when written.
    QString saveDiagnostics(const QString& path) const;

    // --- The history.
    // The restore button: the entry, then (unless `followUp` is false) the
    // command that follows its kind.
    EntryRestore restoreEntry(const HistoryListRow& row, bool followUp = true);
    // What a resend of an entry did: the displays it went to (none: every
    // display had received everything), and the plan sent; an entry
    // recorded before plans were kept is restored and sent again through
    // its windows (`restore`).
    struct EntryResend {
        EntryRestore restore;
        QStringList displays;
        std::optional<SendPlan> plan;
        HistoryResult status; // why the entry could not be read
    };
    // The history window's "Resend to the signs that missed it" and
    // `crossctl history resend`: the entry's recorded plan again, with the
    // same records and synchronisation, to the displays that missed
    // something (`onlyMissed`) or to all of the entry's, recorded as a send
    // of its own. Nothing is restored: the programs and settings stay as
    // they are. `beforeSend` is told what will be sent before the send
    // starts.
    EntryResend resendEntry(const HistoryListRow& row, bool onlyMissed,
                            const std::function<void(const EntryResend&)>& beforeSend = {});
    // The hidden restore actions.
    QList<EntryRestore> restoreNewest(NewestRestore which);
    // The clear-all button; refused while a send records into the history.
    HistoryResult clearHistory();
    // The command that follows a restored entry, as if the user started it.
    void startFollowUp(HistoryFollowUp followUp);
    // A text from another process ("ProgramShow", "CurrenShow" + n,
    // "HistoryShow").
    void receiveText(const QString& text);

    // --- Undo.
    // Every change of the programs (committing an item, moving, deleting,
    // deleting all, starting or opening a program, restoring entries, check
    // marks, date windows, the animation picker's choice) is one command on
    // this stack; a restore or an opened file takes back the settings it
    // wrote too. The options and texts of the item being edited go with the
    // command that follows them. A send changes no program and clears
    // nothing.
    const QUndoStack& undoStack() const { return m_undo; }
    void undo();
    void redo();

    // --- Settings.
    // The language chooser: every message and window text in `language`.
    void setLanguage(const QString& language);
    // The displays of the run are given instead of the known ones (the
    // command line's --serial).
    void giveDisplays(const QStringList& serials);
    // A window that runs exchanges of its own (the Port window's settings,
    // the upgrade) is shown by `show`; meanwhile every other command that
    // would start an exchange or change the programs is refused. Then what
    // it may have changed is read again: the known displays (one forgotten
    // is no longer among the run's) and the animation catalog.
    void runExchangeWindow(const std::function<void()>& show);

    // --- Closing.
    // Asks before an unsaved program is lost; a send in progress defers the
    // close until it ends.
    CloseDecision requestClose();

  signals:
    // The programs, the current item or the busy state changed: every
    // window shows the state again.
    void changed();
    void previewUpdated(const cross::PreviewUpdate& update);
    // A command was refused; the reason is in the user's language.
    void refused(const QString& reason);
    // The history window is to be shown (in front or not).
    void historyWindowRequested(bool toFront);
    // Entries were restored (the history window reports what could not be).
    void restored(const QList<cross::EntryRestore>& done);
    // The language changed: the windows translate themselves.
    void languageChanged(const QString& language);
    // A close asked for during a send may happen now.
    void closeReady();
    // A line was added to the run log.
    void logged(const cross::RunLogLine& line);

  private:
    Desk(DeskUser& user, SignLink* link, bool writeHistory, QObject* parent);
    // Refuses (with the reason told) while an exchange runs.
    bool allowed();
    // Announces a change of the programs or the editor.
    void update();
    // The programs were changed by the user (not saved any more).
    void edited(ProgramKind kind);
    void restartPreview(PreviewChange change = PreviewChange::Restart);
    void showPreview(const PreviewUpdate& update);
    // One sequence of the workflow, with the preview stopped and the
    // program's first item shown after it.
    void runSend(const std::function<void()>& sequence);
    void afterSend();
    // Asks before the unsaved items of `kind` are lost; false when the user
    // cancelled (or the save was cancelled).
    bool keepOrSave(ProgramKind kind, Question question);
    bool chooseDisplays();
    // The resend of an entry without a recorded plan: restored, then sent
    // again through the windows of its kind.
    EntryResend resendRestoredEntry(const HistoryListRow& row, EntryResend done,
                                    const std::function<void(const EntryResend&)>& beforeSend);
    void showRestored(const QList<EntryRestore>& done);
    // Makes `change` one command on the undo stack; `withSettings` keeps the
    // settings sections a restore or an opened file writes as well. Nothing
    // is kept when `change` changed nothing (returned false).
    bool changePrograms(const QString& name, const std::function<bool()>& change,
                        bool withSettings = false);
    ProgramState programState(bool withSettings) const;
    void applyState(const ProgramState& state);
    void displaysChanged();

    DeskUser& m_user;
    std::unique_ptr<Port> m_port;
    std::unique_ptr<Waiter> m_waiter;
    std::unique_ptr<SignLink> m_ownLink;
    SignLink& m_link;
    ProgramModel m_model;
    ItemEditor m_editor{m_model};
    RunDisplays m_displays;
    HistoryDatabase m_history;
    SendWorkflow m_workflow;
    HistoryActions m_restorer;
    std::array<ProgramItemsModel*, 2> m_items{};
    PreviewDirector m_preview;
    QStringList m_effectNames;
    std::array<bool, 2> m_unsaved{};
    bool m_sending = false;
    bool m_windowExchanges = false;
    bool m_closeRequested = false;
    QUndoStack m_undo;
    RunLog m_runLog;
};

} // namespace cross
