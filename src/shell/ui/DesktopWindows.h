#pragma once

#include <QList>
#include <QString>

class QWidget;

namespace cross {

class LogWindow;
class TFormStyle;
class TfrmAnimationFlash;
class TfrmAskOpen;
class TfrmHistory;
class TfrmUpgrade;
class TnameForm;
class Toakfen;
class Ttpform;
class TsknForm;

// Every window of the desktop program, created once at start in the entry
// sequence's order and shown on demand. The main window owns the others.
struct DesktopWindows {
    Ttpform* tpform = nullptr;
    // Created before the splash.
    TFormStyle* FormStyle = nullptr;
    TfrmAskOpen* frmAskOpen = nullptr;
    TfrmHistory* frmHistory = nullptr;
    TfrmAnimationFlash* frmAnimationFlash = nullptr;
    TfrmUpgrade* frmUpgrade = nullptr;
    // Created after the splash.
    Toakfen* oakfen = nullptr;
    TnameForm* nameForm = nullptr;
    TsknForm* sknForm = nullptr;
    LogWindow* log = nullptr;

    // The main window and the windows created before the splash.
    void createFirst();
    // The windows created after the splash; then the main window is told
    // about all of them.
    void createRest();
    // Every window, for translation and screenshots, main window first.
    QList<QWidget*> all() const;
};

// Translates every window into `language` (window texts from its
// translation file, then the messages and what depends on them).
void TranslateWindows(const DesktopWindows& windows, const QString& language);

// Gives every control that shows no text of its own an accessible name from
// its hint (icon buttons), so screen readers can name it.
void NameIconControls(QWidget* window);

} // namespace cross
