#pragma once

#include <QList>
#include <QString>

class QWidget;

namespace cross {

class DesktopSendWindows;
class LogWindow;
class TFDTsel;
class TFRegeditShow;
class TFormStyle;
class Tbrightform;
class TfrmAnimationFlash;
class TfrmAskOpen;
class TfrmHistory;
class TfrmNewBright;
class TfrmPortErr;
class TfrmUpgrade;
class Tformerror;
class TlanguageForm;
class TnameForm;
class TnewTime;
class Toakfen;
class Tsetform;
class TsknForm;
class TtimeForm;
class Ttpform;

// Every window of the desktop program, created once at start in the entry
// sequence's order and shown on demand. The main window owns the others.
struct DesktopWindows {
    Ttpform* tpform = nullptr;
    // The send workflow and the windows it shows.
    DesktopSendWindows* send = nullptr;
    // Created before the splash.
    TFormStyle* FormStyle = nullptr;
    TnewTime* newTime = nullptr;
    TfrmAskOpen* frmAskOpen = nullptr;
    TfrmHistory* frmHistory = nullptr;
    TfrmPortErr* frmPortErr = nullptr;
    TfrmAnimationFlash* frmAnimationFlash = nullptr;
    TfrmUpgrade* frmUpgrade = nullptr;
    // Created after the splash.
    Toakfen* oakfen = nullptr;
    Tformerror* formerror = nullptr;
    Tsetform* setform = nullptr;
    TnameForm* nameForm = nullptr;
    TtimeForm* timeForm = nullptr;
    TsknForm* sknForm = nullptr;
    Tbrightform* brightform = nullptr;
    TlanguageForm* languageForm = nullptr;
    TFDTsel* FDTsel = nullptr;
    TFRegeditShow* FRegeditShow = nullptr;
    TfrmNewBright* frmNewBright = nullptr;
    LogWindow* log = nullptr;

    // The main window and the windows created before the splash.
    void createFirst();
    // The windows created after the splash; then the main window is told
    // about all of them and its commands are routed to them.
    void createRest();
    // Every window at once, without the splash: the main window's first
    // show run and everything translated into `language` (screenshots,
    // tests).
    void createAll(const QString& language);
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
