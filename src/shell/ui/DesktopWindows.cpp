/*
 * Builds and wires the desktop run. createFirst makes the Desk over the user, the main window and
 * the windows needed early. createRest makes the others and calls route, which connects menu
 * entries and window signals to the windows and to Desk slots. The two must run in that order,
 * since createRest reads m_desk, tpform and frmPortErr. Every window is parented to the main
 * window, so deleting tpform removes them all before the unique_ptrs release the desk and then the
 * user.
 */
#include "shell/ui/DesktopWindows.h"

#include "brightness/ui/BrightnessWindows.h"
#include "history/ui/HistoryWindow.h"
#include "link/KnownDisplays.h"
#include "link/SignLink.h"
#include "link/ui/PortErrorWindow.h"
#include "link/ui/PortWindow.h"
#include "link/ui/StatusWindow.h"
#include "programs/ui/AnimationPickerWindow.h"
#include "programs/ui/ItemDateWindowDialog.h"
#include "programs/ui/ProgramKindWindow.h"
#include "render/ui/NameWindow.h"
#include "schedules/ui/OpeningHoursWindow.h"
#include "schedules/ui/SpecialDaysWindow.h"
#include "send/ui/DisplaySelectionWindow.h"
#include "send/ui/FamilyChooserWindow.h"
#include "settings/DataFolder.h"
#include "settings/IniFile.h"
#include "settings/Localization.h"
#include "settings/ui/LanguageWindow.h"
#include "settings/ui/SkinWindow.h"
#include "settings/ui/SpokenName.h"
#include "settings/ui/WindowTranslator.h"
#include "settings/ui/YesNoChoice.h"
#include "shell/Desk.h"
#include "shell/ui/AboutWindow.h"
#include "shell/ui/DesktopUser.h"
#include "shell/ui/EditorArea.h"
#include "shell/ui/LogWindow.h"
#include "shell/ui/MainWindow.h"
#include "shell/ui/ProgramArea.h"
#include "upgrade/ui/UpgradeWindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QDateTime>
#include <QFileDialog>
#include <QMessageBox>

namespace cross {

// m_user is declared before m_desk, so the desk, built over the user, is destroyed before the
// user.
DesktopWindows::DesktopWindows() : m_user(std::make_unique<DesktopUser>()) {}

DesktopWindows::DesktopWindows(std::unique_ptr<DesktopUser> user) : m_user(std::move(user)) {}

// The main window goes first, with every window it owns; the run they
// showed goes last.
DesktopWindows::~DesktopWindows() {
    // Deleting tpform also deletes every window created with tpform as parent.
    delete tpform;
}

void DesktopWindows::createFirst() {
    m_desk = std::make_unique<Desk>(*m_user);
    // attach only stores this object's address. The user reads the window pointers through it at
    // call time, so windows created later are reached without another attach.
    m_user->attach(*this);
    Desk& desk = *m_desk;
    SendWorkflow& workflow = desk.workflow();
    tpform = new MainWindow(desk);
    FormStyle = new FamilyChooserWindow(tpform);
    // The special-days window here and the opening-hours window in createRest both edit over
    // workflow.validatedSend().
    newTime = new SpecialDaysWindow(workflow.specialDays(), workflow.validatedSend(), tpform);
    frmAskOpen = new ProgramKindWindow(tpform);
    frmHistory = new HistoryWindow(desk.history(), tpform);
    frmPortErr = new PortErrorWindow(DataFolder::settingsFile(), tpform);
    frmAnimationFlash = new AnimationPickerWindow(tpform);
    frmUpgrade = new UpgradeWindow(desk.link(), tpform);
}

void DesktopWindows::createRest() {
    Desk& desk = *m_desk;
    SendWorkflow& workflow = desk.workflow();
    const QString settings = DataFolder::settingsFile();
    oakfen = new AboutWindow(tpform);
    formerror = new StatusWindow(settings, tpform);
    // The status window is given the port-error window, which createFirst made.
    formerror->setPortErrorWindow(frmPortErr);
    // Every exchange reports to the status window.
    desk.link().setObserver(formerror);
    setform = new PortWindow(desk.link(), tpform);
    setform->setStatusWindow(formerror);
    nameForm = new NameWindow(settings, tpform);
    timeForm = new OpeningHoursWindow(workflow.openingHours(), workflow.validatedSend(), tpform);
    sknForm = new SkinWindow(settings, tpform);
    brightform = new BrightnessWindow(settings, ProgramKind::Normal, tpform);
    languageForm = new LanguageWindow(settings, tpform);
    FDTsel = new ItemDateWindowDialog(desk.model().dates, tpform);
    FRegeditShow = new DisplaySelectionWindow(workflow.selection(), tpform);
    frmNewBright =
        new BrightnessChooserWindow(workflow.brightness(), workflow.validatedSend(), tpform);
    log = new LogWindow(desk, tpform);
    // route runs last, because it connects to every window pointer, and all of them are set only
    // by now.
    route();
}

void DesktopWindows::route() {
    Desk& desk = *m_desk;
    MainWindow* main = tpform;
    const auto menu = [main](const char* name) { return main->menuEntry(name); };
    // exec turns a dialog into a slot that shows it modally. Each connection uses its target as
    // context, so it ends when that object is deleted.
    const auto exec = [](QDialog* dialog) { return [dialog] { dialog->exec(); }; };

    // The Port window and the upgrade run exchanges of their own.
    for (auto [entry, window] : {std::pair<const char*, QDialog*>{"ReglerHeure1", setform},
                                 std::pair<const char*, QDialog*>{"UPGRADE1", frmUpgrade}})
        QObject::connect(menu(entry), &QAction::triggered, window,
                         [&desk, window] { desk.runExchangeWindow([window] { window->exec(); }); });
    QObject::connect(menu("Language1"), &QAction::triggered, languageForm, exec(languageForm));
    QObject::connect(menu("OAKFEN1"), &QAction::triggered, oakfen, exec(oakfen));
    QObject::connect(menu("LogMenu"), &QAction::triggered, log, &QWidget::show);
    QObject::connect(menu("History1"), &QAction::triggered, frmHistory,
                     [history = frmHistory] { history->showRequested(true); });
    QObject::connect(menu("NameMenu"), &QAction::triggered, nameForm, [form = nameForm] {
        form->load();
        form->exec();
    });
    QObject::connect(menu("SkinMenu"), &QAction::triggered, sknForm, [form = sknForm] {
        form->load();
        form->exec();
    });
    QObject::connect(menu("StyleMenu"), &QAction::triggered, FormStyle, [&desk, form = FormStyle] {
        // The known displays are listed afresh at each opening; only an accepted choice reaches
        // chooseFamily.
        form->load(ListKnownDisplays());
        if (form->exec() == QDialog::Accepted)
            desk.chooseFamily(form->choice().family());
    });
    QObject::connect(menu("AnimMenu"), &QAction::triggered, main, [this] { openPicker(); });
    QObject::connect(main->editorArea(), &EditorArea::pickerRequested, main,
                     [this] { openPicker(); });
    QObject::connect(main->programArea(), &ProgramArea::dateWindowRequested, main,
                     [this](int index) { openDateWindow(index); });
    QObject::connect(FDTsel, &ItemDateWindowDialog::nonStopChosen, &desk, &Desk::setNonStop);
    QObject::connect(nameForm, &NameWindow::namesSaved, &desk, &Desk::renameAnimations);
    QObject::connect(frmUpgrade, &UpgradeWindow::logLine, &desk, &Desk::logNote);
    QObject::connect(menu("DiagMenu"), &QAction::triggered, main, [this] { saveDiagnostics(); });
    QObject::connect(frmPortErr, &PortErrorWindow::faqRequested, main, &MainWindow::openFaq);
    // finished covers every way of closing the status window.
    QObject::connect(formerror, &QDialog::finished, &desk, [&desk] { desk.statusOk(); });
    QObject::connect(formerror, &StatusWindow::cancelRequested, &desk, &Desk::cancelSend);
    QObject::connect(formerror, &StatusWindow::resendRequested, &desk, &Desk::resendMissed);

    // The language chooser stores the language; the run and every window
    // follow it.
    QObject::connect(languageForm, &LanguageWindow::languageChosen, &desk, &Desk::setLanguage);
    // Desk::setLanguage emits languageChanged, and this slot retranslates every window; createAll
    // relies on that path.
    QObject::connect(&desk, &Desk::languageChanged, main,
                     [this](const QString& language) { TranslateWindows(*this, language); });

    ConnectHistoryWindow(*frmHistory, desk);
}

void ConnectHistoryWindow(HistoryWindow& window, Desk& desk) {
    HistoryWindow* history = &window;
    // Desk requests decide when the history window shows, and restore results are reported back to
    // it.
    QObject::connect(&desk, &Desk::historyWindowRequested, history, &HistoryWindow::showRequested);
    QObject::connect(&desk, &Desk::restored, history, &HistoryWindow::report);
    QObject::connect(history, &HistoryWindow::restoreRequested, &desk,
                     [&desk](const HistoryListRow& row) { desk.restoreEntry(row); });
    QObject::connect(history, &HistoryWindow::resendRequested, &desk,
                     [&desk](const HistoryListRow& row) { desk.resendEntry(row, true); });
    QObject::connect(history, &HistoryWindow::newestRequested, &desk, &Desk::restoreNewest);
    QObject::connect(history, &HistoryWindow::clearRequested, &desk,
                     [&desk, history] { history->cleared(desk.clearHistory()); });
    // followBusy runs on every Desk::changed and once right away, so the buttons match the desk's
    // idle state before the first change.
    const auto followBusy = [&desk, history] { history->setChangesEnabled(desk.controls().idle); };
    QObject::connect(&desk, &Desk::changed, history, followBusy);
    followBusy();
}

void DesktopWindows::openPicker() {
    Desk& desk = *m_desk;
    // When the desk's controls disallow programs, both the menu entry and the editor's request do
    // nothing.
    if (!desk.controls().programs)
        return;
    frmAnimationFlash->load(desk.model(), desk.animationFiles());
    if (frmAnimationFlash->exec() == QDialog::Accepted)
        desk.applyAnimations(frmAnimationFlash->picker());
}

void DesktopWindows::openDateWindow(int index) {
    Desk& desk = *m_desk;
    if (!desk.controls().dateWindow)
        return;
    // The slot is set before exec so the dialog edits item `index`; only Accepted writes the
    // window back.
    FDTsel->setSlot(index);
    if (FDTsel->exec() == QDialog::Accepted)
        desk.setDateWindow(index, FDTsel->window());
}

void DesktopWindows::saveDiagnostics() {
    const QString proposed = DataFolder::path(
        QStringLiteral("crossdesk-diagnostics-%1.zip")
            .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"))));
    // The menu entry's text, with its '&' mnemonic markers removed, becomes the dialog title.
    const QString title = tpform->menuEntry("DiagMenu")->text().remove(QLatin1Char('&'));
    const QString path =
        QFileDialog::getSaveFileName(tpform, title, proposed, QStringLiteral("*.zip"));
    // An empty path means the dialog was cancelled, and nothing is written.
    if (path.isEmpty())
        return;
    // An empty string from the desk means success; any other text is the error, shown as a
    // warning.
    if (const QString error = m_desk->saveDiagnostics(path); !error.isEmpty())
        QMessageBox::warning(tpform, Messages::text("SystemMSG"), error);
    else
        QMessageBox::information(tpform, title, MessageText("DiagnosticsSaved").arg(path));
}

void DesktopWindows::createAll(const QString& language) {
    createFirst();
    createRest();
    // FormShow runs before setLanguage, so the main window's first show comes before the
    // translation.
    tpform->FormShow();
    // Through the run's core object, so that what it names (the effects)
    // speaks the language too; the windows follow its signal.
    desk().setLanguage(language);
}

QList<QWidget*> DesktopWindows::all() const {
    // Null pointers are skipped, so after createFirst alone only the windows made so far are
    // listed.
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
    // Messages and Qt's own language are loaded before the loop, so texts and standard dialogs set
    // up per window use the new language.
    Messages::load(language);
    UseQtLanguage(language);
    const IniDocument file = translationFile(language);
    const QLocale locale = LocaleOfLanguage(language);
    for (QWidget* w : windows.all()) {
        translateWindow(w, file);
        // Calendars and date pickers follow the language, not the system.
        w->setLocale(locale);
        ApplyYesNoCaptions(w, language);
        // NameIconControls runs after translateWindow, so accessible names copy whatever hints the
        // translation left.
        NameIconControls(w);
        ApplySpokenNames(w);
    }
    // The main, history and log windows apply their message texts after the common pass. Each is
    // checked for null, since `windows` may be only partly created.
    if (windows.tpform)
        windows.tpform->applyMessages(language);
    if (windows.frmHistory)
        windows.frmHistory->applyMessages();
    if (windows.log)
        windows.log->applyMessages();
}

void NameIconControls(QWidget* window) {
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
        if (b->text().isEmpty() && !b->toolTip().isEmpty())
            b->setAccessibleName(b->toolTip());
}

} // namespace cross
