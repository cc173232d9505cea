#include "shell/ui/DesktopWindows.h"

#include "brightness/ui/BrightnessWindows.h"
#include "history/ui/HistoryWindow.h"
#include "link/ui/PortErrorWindow.h"
#include "link/ui/StatusWindow.h"
#include "programs/ui/AnimationPickerWindow.h"
#include "programs/ui/AskOpenWindow.h"
#include "programs/ui/DisplaySelectionWindow.h"
#include "programs/ui/FamilyChooserWindow.h"
#include "render/ui/NameWindow.h"
#include "schedules/ui/ItemDateWindowDialog.h"
#include "schedules/ui/OpeningHoursWindow.h"
#include "schedules/ui/SpecialDaysWindow.h"
#include "settings/IniFile.h"
#include "settings/Localization.h"
#include "settings/ui/LanguageWindow.h"
#include "settings/ui/PortWindow.h"
#include "settings/ui/SkinWindow.h"
#include "settings/ui/WindowTranslator.h"
#include "settings/ui/YesNoChoice.h"
#include "shell/AppState.h"
#include "shell/ui/AboutWindow.h"
#include "shell/ui/DesktopSendWindows.h"
#include "shell/ui/LogWindow.h"
#include "shell/ui/MainWindow.h"
#include "upgrade/ui/UpgradeWindow.h"

#include <QAbstractButton>

namespace cross {

void DesktopWindows::createFirst() {
    tpform = new Ttpform;
    AppState& state = tpform->state();
    send = new DesktopSendWindows(state, *tpform);
    SendWorkflow& workflow = send->workflow();
    FormStyle = new TFormStyle(tpform);
    newTime = new TnewTime(workflow.specialDays(), workflow.Send, tpform);
    frmAskOpen = new TfrmAskOpen(tpform);
    frmHistory = new TfrmHistory(
        std::make_unique<HistoryActions>(
            state.history(), RestoreTarget{state.settingsPath(), workflow.openingHours(),
                                           workflow.specialDays(), state.model()}),
        tpform);
    frmHistory->setHooks(
        {[tpform = tpform](ProgramKind kind) { tpform->programRestored(kind); },
         [workflow = &workflow](const QStringList& displays) { workflow->RestoredEntry(displays); },
         [tpform = tpform](HistoryFollowUp followUp) { tpform->startFollowUp(followUp); }});
    frmPortErr = new TfrmPortErr(state.settingsPath(), tpform);
    frmAnimationFlash = new TfrmAnimationFlash(
        state.model(), [&state] { return state.animationFiles(); }, tpform);
    frmUpgrade = new TfrmUpgrade(state.link(), tpform);
}

namespace {

// Where the main window's commands go.
void routeCommands(const DesktopWindows& w) {
    Ttpform* tpform = w.tpform;
    SendWorkflow& workflow = w.send->workflow();
    Ttpform::Hooks hooks;
    hooks.send = [&workflow](ProgramKind kind) { workflow.ProgramSend(kind); };
    hooks.setTime = [&workflow] { workflow.TimeMenu(); };
    hooks.brightness = [&workflow] { workflow.BrightMenu(); };
    hooks.openingHours = [&workflow] { workflow.HourMenu(); };
    hooks.followUp = [&workflow](HistoryFollowUp followUp) { StartFollowUp(workflow, followUp); };
    hooks.chooseDisplays = [&workflow] { workflow.ChooseDisplays(); };
    hooks.portSettings = [form = w.setform] { form->exec(); };
    hooks.language = [form = w.languageForm] { form->exec(); };
    hooks.history = [history = w.frmHistory](const HistoryRequest& r) {
        history->request(r.toFront, r.pressButton);
    };
    hooks.dateWindow = [form = w.FDTsel](int index) {
        form->setSlot(index);
        form->exec();
    };
    tpform->setHooks(std::move(hooks));
    QObject::connect(w.languageForm, &TlanguageForm::languageChosen, tpform,
                     [w](const QString& language) { TranslateWindows(w, language); });
    QObject::connect(w.frmPortErr, &TfrmPortErr::faqRequested, tpform, &Ttpform::openFaq);
}

} // namespace

void DesktopWindows::createRest() {
    AppState& state = tpform->state();
    SendWorkflow& workflow = send->workflow();
    oakfen = new Toakfen(tpform);
    formerror = new Tformerror(state.settingsPath(), tpform);
    formerror->setPortErrorWindow(frmPortErr);
    // Every exchange reports to the status window.
    state.link().setObserver(formerror);
    setform = new Tsetform(state.link(), tpform);
    setform->setStatusWindow(formerror);
    nameForm = new TnameForm(state.settingsPath(), tpform);
    timeForm = new TtimeForm(workflow.openingHours(), workflow.Send, tpform);
    sknForm = new TsknForm(state.settingsPath(), tpform);
    brightform = new Tbrightform(state.settingsPath(), ProgramKind::Normal, tpform);
    languageForm = new TlanguageForm(state.settingsPath(), tpform);
    FDTsel = new TFDTsel(state.model(), tpform);
    FRegeditShow = new TFRegeditShow(workflow.selection(), tpform);
    frmNewBright = new TfrmNewBright(workflow.brightness(), workflow.Send, tpform);
    log = new LogWindow(tpform);
    send->setWindows({FRegeditShow, frmNewBright, timeForm, newTime, formerror});
    tpform->setWindows(*this);
    routeCommands(*this);
}

void DesktopWindows::createAll(const QString& language) {
    createFirst();
    createRest();
    tpform->FormShow();
    TranslateWindows(*this, language);
}

QList<QWidget*> DesktopWindows::all() const {
    QList<QWidget*> out;
    for (QWidget* w :
         std::initializer_list<QWidget*>{tpform,     FormStyle,    newTime,           frmAskOpen,
                                         frmHistory, frmPortErr,   frmAnimationFlash, frmUpgrade,
                                         oakfen,     formerror,    setform,           nameForm,
                                         timeForm,   sknForm,      brightform,        languageForm,
                                         FDTsel,     FRegeditShow, frmNewBright,      log})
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
    if (windows.frmHistory)
        windows.frmHistory->applyMessages();
}

void NameIconControls(QWidget* window) {
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
        if (b->text().isEmpty() && !b->toolTip().isEmpty())
            b->setAccessibleName(b->toolTip());
}

} // namespace cross
