#pragma once

#include <QList>
#include <QString>
#include <memory>

class QWidget;

namespace cross {

class Desk;
class DesktopUser;
class LogWindow;
class ItemDateWindowDialog;
class DisplaySelectionWindow;
class FamilyChooserWindow;
class BrightnessWindow;
class AnimationPickerWindow;
class ProgramKindWindow;
class HistoryWindow;
class BrightnessChooserWindow;
class PortErrorWindow;
class UpgradeWindow;
class StatusWindow;
class LanguageWindow;
class NameWindow;
class SpecialDaysWindow;
class AboutWindow;
class PortWindow;
class SkinWindow;
class OpeningHoursWindow;
class MainWindow;

// The desktop program's run and every window over it, created once at start
// in the entry sequence's order and shown on demand. It owns the run (and
// its user) and the main window, which owns the other windows; it routes
// the main window's commands that open other windows.
class DesktopWindows {
  public:
    // The real questions and dialogs, or those of `user` (tests).
    DesktopWindows();
    explicit DesktopWindows(std::unique_ptr<DesktopUser> user);
    ~DesktopWindows();
    DesktopWindows(const DesktopWindows&) = delete;
    DesktopWindows& operator=(const DesktopWindows&) = delete;

    Desk& desk() { return *m_desk; }
    DesktopUser& user() { return *m_user; }

    MainWindow* tpform = nullptr;
    // Created before the splash.
    FamilyChooserWindow* FormStyle = nullptr;
    SpecialDaysWindow* newTime = nullptr;
    ProgramKindWindow* frmAskOpen = nullptr;
    HistoryWindow* frmHistory = nullptr;
    PortErrorWindow* frmPortErr = nullptr;
    AnimationPickerWindow* frmAnimationFlash = nullptr;
    UpgradeWindow* frmUpgrade = nullptr;
    // Created after the splash.
    AboutWindow* oakfen = nullptr;
    StatusWindow* formerror = nullptr;
    PortWindow* setform = nullptr;
    NameWindow* nameForm = nullptr;
    OpeningHoursWindow* timeForm = nullptr;
    SkinWindow* sknForm = nullptr;
    BrightnessWindow* brightform = nullptr;
    LanguageWindow* languageForm = nullptr;
    ItemDateWindowDialog* FDTsel = nullptr;
    DisplaySelectionWindow* FRegeditShow = nullptr;
    BrightnessChooserWindow* frmNewBright = nullptr;
    LogWindow* log = nullptr;

    // The run, the main window and the windows created before the splash.
    void createFirst();
    // The windows created after the splash; then the main window's commands
    // are routed to them.
    void createRest();
    // Every window at once, without the splash: the main window's first
    // show run and everything translated into `language` (screenshots,
    // tests).
    void createAll(const QString& language);
    // Every window, for translation and screenshots, main window first.
    QList<QWidget*> all() const;

  private:
    void route();
    // The animation picker over the selected program.
    void openPicker();
    // The date window of item `index`.
    void openDateWindow(int index);
    // "Save diagnostics...": the file dialog, the file, what went wrong told.
    void saveDiagnostics();

    std::unique_ptr<DesktopUser> m_user;
    std::unique_ptr<Desk> m_desk;
};

// Translates every window into `language` (window texts from its
// translation file, then the messages and what depends on them).
void TranslateWindows(const DesktopWindows& windows, const QString& language);

// The history window as a view over the run: its restores and clearing are
// the run's commands, its restore buttons usable while no exchange runs.
void ConnectHistoryWindow(HistoryWindow& window, Desk& desk);

// Gives every control that shows no text of its own an accessible name from
// its hint (icon buttons), so screen readers can name it.
void NameIconControls(QWidget* window);

} // namespace cross
