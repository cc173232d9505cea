#pragma once

#include "history/HistoryFollowUp.h"
#include "programs/ProgramKind.h"
#include "render/PreviewDirector.h"
#include "shell/InstanceMessage.h"
#include "shell/ui/DesktopWindows.h"

#include <QMainWindow>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QLabel;
class QMenu;
class QPushButton;

namespace cross {

class AppState;
class EditorArea;
class PreviewTimers;
class ProgramArea;
class SignPreview;

// The main window (`Ttpform`): the sign preview and the program buttons
// (`Area_A`), the item editor (`Area_B`), the two programs (`Area_C`), the
// menus and the preview timers. It holds the application's state and hands
// it to the windows it opens; every rule lives in the core.
class Ttpform : public QMainWindow {
    Q_OBJECT
  public:
    explicit Ttpform(QWidget* parent = nullptr);
    ~Ttpform() override;

    AppState& state() { return *m_state; }
    const PreviewDirector& director() const { return m_director; }

    // The other windows of the run, created by the entry sequence; their
    // menu entries stay disabled until then.
    void setWindows(const DesktopWindows& windows);

    // What windows built elsewhere do for the main window. A hook that is
    // not set leaves its menu entry or button disabled.
    struct Hooks {
        std::function<void()> brightness;                   // BrightMenu
        std::function<void()> openingHours;                 // HourMenu
        std::function<void()> setTime;                      // TimeMenu
        std::function<void(HistoryFollowUp)> followUp;      // the send after a restore
        std::function<void()> portSettings;                 // ReglerHeure1
        std::function<void()> language;                     // Language1
        std::function<void(const HistoryRequest&)> history; // History1 and sent texts
        std::function<void(ProgramKind kind)> send;         // button6, cxButton5
        std::function<void(int index)> dateWindow;          // popup "Date"
        // Several known displays: the selection window, which settles the
        // displays of the run on "OK".
        std::function<void()> chooseDisplays;
    };
    void setHooks(Hooks hooks);

    // Questions, file dialogs and messages, replaceable where no user sits
    // in front of the window.
    struct Dialogs {
        std::function<bool(const QString& question)> ask; // yes/no, "no" preselected
        // Starts in `folder`; `samples` are the shared sample folders offered
        // beside it.
        std::function<QString(const QString& folder, const QStringList& samples)> openFile;
        std::function<QString(const QString& folder)> saveFile;
        std::function<void(const QString& text)> inform;
    };
    Dialogs& dialogs() { return m_dialogs; }

    // `FormShow`, run once before the window is first shown.
    void FormShow();
    // Translates the texts that come from messages (preview buttons, yes/no
    // captions, the text hint) after the windows were translated.
    void applyMessages(const QString& language);

    // The entry points of the buttons, also reached from menus and tests.
    void startProgram(ProgramKind kind); // btn11, btn12
    void openProgram();                  // btn13
    void saveProgram();                  // the selected program, with a file dialog
    // The save dialog in `folder` (created if need be); a chosen name gets
    // ".db". Empty when cancelled.
    QString chooseSaveFile(const QString& folder);
    void togglePlayAll(ProgramKind kind); // button16, cxButton6
    void selectItem(ProgramKind kind, int index);
    // The programs area after the selected program was filled: enabled,
    // with that program's list, preview and send buttons.
    void showPrograms();
    // A history entry put a program back into the model: that program is
    // shown for editing, its first item selected.
    void programRestored(ProgramKind kind);
    // The send that follows a restore, started as its menu command or send
    // button is (`StartFollowUp`); nothing while a send runs.
    void startFollowUp(HistoryFollowUp followUp);
    // A second start or a text from another process.
    void bringToFront();
    void textReceived(const QString& text);
    // `btn14` and `menu_FAQ`: the FAQ document of the interface language.
    void openFaq();

    // A send sequence runs: the preview stops, the send buttons and menu
    // entries, the editing areas and every other exchange are disabled, and
    // the window cannot close until it ends (the link keeps the events
    // flowing while it waits); then the program's first item is shown.
    void runSend(const std::function<void()>& sequence);
    bool sending() const { return m_sending; }

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    QWidget* buildAreaA();
    void buildMenus();
    void updateHookedControls();
    bool chooseDisplays();
    void newProgram(ProgramKind kind);
    void saveProgramOf(ProgramKind kind);
    void startPreview();
    void showPreview(const PreviewUpdate& update);
    void proView();
    void committed();
    void openPicker();
    void deleteAll(ProgramKind kind);

    std::unique_ptr<AppState> m_state;
    PreviewDirector m_director;
    PreviewTimers* m_timers = nullptr;
    DesktopWindows m_windows;
    Hooks m_hooks;
    Dialogs m_dialogs;
    bool m_shown = false;
    bool m_sending = false;
    // The programs area was enabled by a started or opened program.
    bool m_programsShown = false;

    SignPreview* m_preview = nullptr;
    EditorArea* m_editor = nullptr;
    ProgramArea* m_programs = nullptr;
    QPushButton* m_btn11 = nullptr;
    QPushButton* m_btn12 = nullptr;
    QPushButton* m_btn13 = nullptr;
    QPushButton* m_btn14 = nullptr;
    QLabel* m_banner = nullptr;
    QAction* m_brightMenu = nullptr;
    QAction* m_hourMenu = nullptr;
    QAction* m_timeMenu = nullptr;
    QAction* m_portMenu = nullptr;
    QAction* m_historyMenu = nullptr;
    QAction* m_languageMenu = nullptr;
    QAction* m_upgradeMenu = nullptr;
    QAction* m_aboutMenu = nullptr;
    QAction* m_nameMenu = nullptr;
    QAction* m_styleMenu = nullptr;
    QAction* m_skinMenu = nullptr;
    QAction* m_logMenu = nullptr;
    QAction* m_pickerMenu = nullptr;
    QAction* m_saveMenu = nullptr;
};

} // namespace cross
