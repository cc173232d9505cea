#include "shell/ui/DesktopWindows.h"

#include "history/ui/HistoryWindow.h"
#include "programs/ui/AnimationPickerWindow.h"
#include "programs/ui/AskOpenWindow.h"
#include "programs/ui/FamilyChooserWindow.h"
#include "render/ui/NameWindow.h"
#include "settings/IniFile.h"
#include "settings/Localization.h"
#include "settings/ui/SkinWindow.h"
#include "settings/ui/WindowTranslator.h"
#include "settings/ui/YesNoChoice.h"
#include "shell/AppState.h"
#include "shell/ui/AboutWindow.h"
#include "shell/ui/LogWindow.h"
#include "shell/ui/MainWindow.h"
#include "upgrade/ui/UpgradeWindow.h"

#include <QAbstractButton>

namespace cross {

namespace {

// The main window's hooks that the windows created here answer.
Ttpform::Hooks windowHooks(const DesktopWindows& w) {
    Ttpform::Hooks hooks;
    hooks.history = [history = w.frmHistory](const HistoryRequest& r) {
        history->request(r.toFront, r.pressButton);
    };
    return hooks;
}

} // namespace

void DesktopWindows::createFirst() {
    tpform = new Ttpform;
    AppState& state = tpform->state();
    FormStyle = new TFormStyle(tpform);
    // (TnewTime, the special days, comes here.)
    frmAskOpen = new TfrmAskOpen(tpform);
    frmHistory = new TfrmHistory(
        std::make_unique<HistoryActions>(state.model(), state.settingsPath()), tpform);
    frmHistory->setHooks(
        {[tpform = tpform](ProgramKind kind) { tpform->programRestored(kind); },
         {},
         [tpform = tpform](HistoryFollowUp followUp) { tpform->startFollowUp(followUp); }});
    // (TfrmPortErr comes here.)
    frmAnimationFlash = new TfrmAnimationFlash(
        state.model(), [&state] { return state.animationFiles(); }, tpform);
    frmUpgrade = new TfrmUpgrade(state.link(), tpform);
}

void DesktopWindows::createRest() {
    AppState& state = tpform->state();
    oakfen = new Toakfen(tpform);
    // (Tformerror, Tsetform come here.)
    nameForm = new TnameForm(state.settingsPath(), tpform);
    // (TtimeForm comes here.)
    sknForm = new TsknForm(state.settingsPath(), tpform);
    // (Tbrightform, TlanguageForm, TFDTsel, TFRegeditShow, TfrmNewBright
    // come here.)
    log = new LogWindow(tpform);
    tpform->setWindows(*this);
    tpform->setHooks(windowHooks(*this));
}

QList<QWidget*> DesktopWindows::all() const {
    QList<QWidget*> out;
    for (QWidget* w : std::initializer_list<QWidget*>{tpform, FormStyle, frmAskOpen, frmHistory,
                                                      frmAnimationFlash, frmUpgrade, oakfen,
                                                      nameForm, sknForm, log})
        if (w)
            out << w;
    return out;
}

void TranslateWindows(const DesktopWindows& windows, const QString& language) {
    Messages::load(language);
    const IniDocument file = translationFile(language);
    for (QWidget* w : windows.all()) {
        translateWindow(w, file);
        ApplyYesNoCaptions(w, language);
        NameIconControls(w);
    }
    if (windows.tpform)
        windows.tpform->applyMessages(language);
}

void NameIconControls(QWidget* window) {
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
        if (b->text().isEmpty() && !b->toolTip().isEmpty())
            b->setAccessibleName(b->toolTip());
}

} // namespace cross
