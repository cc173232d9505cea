#include "shell/ui/MainWindow.h"

#include "link/KnownDisplays.h"
#include "programs/EffectNames.h"
#include "programs/ItemRendering.h"
#include "programs/ProgramCodes.h"
#include "programs/ProgramFileActions.h"
#include "programs/ProgramStart.h"
#include "programs/SamplePrograms.h"
#include "programs/ui/AnimationPickerWindow.h"
#include "programs/ui/AskOpenWindow.h"
#include "programs/ui/FamilyChooserWindow.h"
#include "render/PreviewRecorder.h"
#include "render/ui/NameWindow.h"
#include "render/ui/PreviewTimers.h"
#include "render/ui/SignPreview.h"
#include "schedules/ui/WeekWindow.h"
#include "settings/DataFolder.h"
#include "settings/IniFile.h"
#include "settings/Localization.h"
#include "settings/SettingsKeys.h"
#include "settings/ui/Question.h"
#include "settings/ui/SkinWindow.h"
#include "shell/AppState.h"
#include "shell/ShellFiles.h"
#include "shell/ui/AboutWindow.h"
#include "shell/ui/EditorArea.h"
#include "shell/ui/LogWindow.h"
#include "shell/ui/ProgramArea.h"
#include "upgrade/ui/UpgradeWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace cross {

namespace {

// The client area below the menu bar; with the frame and the menu the window
// measures about 708 x 561.
constexpr int kClientWidth = 702;
constexpr int kAreaHeight = 506;

} // namespace

Ttpform::Ttpform(QWidget* parent) : QMainWindow(parent), m_state(std::make_unique<AppState>()) {
    setObjectName(QStringLiteral("tpform"));
    setWindowTitle(QStringLiteral("CrossDesk"));
    m_dialogs.ask = [this](const QString& q) { return AskQuestion(this, q); };
    m_dialogs.openFile = [this](const QString& folder, const QStringList& samples) {
        QFileDialog dialog(this, QString(), folder, QStringLiteral("*.db"));
        dialog.setFileMode(QFileDialog::ExistingFile);
        QList<QUrl> places{QUrl::fromLocalFile(folder)};
        for (const QString& sample : samples)
            places << QUrl::fromLocalFile(sample);
        dialog.setSidebarUrls(places);
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    };
    m_dialogs.saveFile = [this](const QString& folder) {
        return QFileDialog::getSaveFileName(this, QString(), folder, QStringLiteral("*.db"));
    };
    m_dialogs.inform = [this](const QString& text) {
        QMessageBox::information(this, Messages::text("SystemMSG"), text);
    };

    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("pnlClient"));
    QWidget* areaA = buildAreaA();
    areaA->setParent(central);
    areaA->setGeometry(0, 0, 220, kAreaHeight);
    m_editor = new EditorArea(*m_state, central);
    m_editor->setGeometry(218, 0, 259, kAreaHeight);
    m_banner = new QLabel(central);
    m_banner->setObjectName(QStringLiteral("lbl4"));
    m_banner->setGeometry(218, 0, 259, kAreaHeight);
    m_banner->setAlignment(Qt::AlignCenter);
    m_banner->setWordWrap(true);
    QFont bannerFont = m_banner->font();
    bannerFont.setPointSize(18);
    bannerFont.setBold(true);
    m_banner->setFont(bannerFont);
    m_banner->hide();
    m_programs = new ProgramArea(*m_state, central);
    m_programs->setGeometry(476, 0, 226, kAreaHeight);
    m_programs->setEnabled(false);
    setCentralWidget(central);
    buildMenus();

    m_timers = new PreviewTimers(m_director, this);
    connect(m_timers, &PreviewTimers::updated, this, &Ttpform::showPreview);

    connect(m_editor, &EditorArea::itemEdited, this, &Ttpform::startPreview);
    connect(m_editor, &EditorArea::infoFileRequested, this, [this] {
        const ProgramModel& m = m_state->model();
        showPreview(m_director.playInfoFile(ToPreviewItem(m.item(m.CurrentItem))));
    });
    connect(m_editor, &EditorArea::inverseChanged, this,
            [this](bool on) { showPreview(m_director.setInverse(on)); });
    connect(m_editor, &EditorArea::committed, this, &Ttpform::committed);
    connect(m_editor, &EditorArea::pickerRequested, this, &Ttpform::openPicker);
    connect(m_programs, &ProgramArea::itemSelected, this, &Ttpform::selectItem);
    connect(m_programs, &ProgramArea::itemsChanged, this, [this] {
        m_editor->showCurrent();
        startPreview();
    });
    connect(m_programs, &ProgramArea::deleteAllRequested, this, &Ttpform::deleteAll);
    connect(m_programs, &ProgramArea::previewClicked, this, &Ttpform::togglePlayAll);
    connect(m_programs, &ProgramArea::sendClicked, this, [this](ProgramKind kind) {
        if (m_hooks.send)
            runSend([this, kind] { m_hooks.send(kind); });
    });
    connect(m_programs, &ProgramArea::dateWindowRequested, this, [this](int index) {
        if (!m_hooks.dateWindow)
            return;
        m_hooks.dateWindow(index);
        m_programs->refresh();
    });
    updateHookedControls();
}

Ttpform::~Ttpform() = default;

QWidget* Ttpform::buildAreaA() {
    auto* area = new QGroupBox(this);
    area->setObjectName(QStringLiteral("Area_A"));
    auto* layout = new QVBoxLayout(area);
    layout->setContentsMargins(8, 6, 8, 8);
    layout->setSpacing(6);
    const auto big = [area, layout](const char* name, const QString& text) {
        auto* b = new QPushButton(text, area);
        b->setObjectName(QLatin1String(name));
        b->setMinimumHeight(42);
        b->setAutoDefault(false);
        QFont f = b->font();
        f.setBold(true);
        b->setFont(f);
        layout->addWidget(b);
        return b;
    };
    m_btn11 = big("btn11", QStringLiteral("START"));
    m_btn12 = big("btn12", QStringLiteral("PROGRAMME DE GARDE"));
    m_btn13 = big("btn13", QStringLiteral("OUVRIR UN PROGRAMME"));
    m_btn14 = big("btn14", QStringLiteral("QUESTIONS / REPONSES"));
    layout->addStretch(1);
    m_preview = new SignPreview(m_director, area);
    layout->addWidget(m_preview, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    connect(m_btn11, &QPushButton::clicked, this, [this] { startProgram(ProgramKind::Normal); });
    connect(m_btn12, &QPushButton::clicked, this, [this] { startProgram(ProgramKind::Duty); });
    connect(m_btn13, &QPushButton::clicked, this, &Ttpform::openProgram);
    connect(m_btn14, &QPushButton::clicked, this, &Ttpform::openFaq);
    return area;
}

void Ttpform::buildMenus() {
    QMenu* tools = menuBar()->addMenu(QStringLiteral("Outils"));
    tools->setObjectName(QStringLiteral("N1Menu"));
    tools->menuAction()->setObjectName(QStringLiteral("N1"));
    const auto add = [this, tools](const char* name, const QString& text) {
        QAction* a = tools->addAction(text);
        a->setObjectName(QLatin1String(name));
        return a;
    };
    m_brightMenu = add("BrightMenu", QStringLiteral("BRIGHTNESS CONTROL"));
    m_hourMenu = add("HourMenu", QStringLiteral("WORKING HOURS CONTROL"));
    m_timeMenu = add("TimeMenu", QStringLiteral("SET TIME"));
    tools->addSeparator();
    m_portMenu = add("ReglerHeure1", QStringLiteral("Port Com"));
    m_historyMenu = add("History1", QStringLiteral("History"));
    QAction* week = add("WeekMenu", QStringLiteral("La semaine en un coup d'œil"));
    tools->addSeparator();
    m_saveMenu = add("SaveMenu", QStringLiteral("Enregistrer le programme..."));
    m_pickerMenu = add("AnimMenu", QStringLiteral("Choisir les animations..."));
    m_nameMenu = add("NameMenu", QStringLiteral("Noms des animations..."));
    m_styleMenu = add("StyleMenu", QStringLiteral("Type d'enseigne..."));
    m_skinMenu = add("SkinMenu", QStringLiteral("Apparence..."));
    m_logMenu = add("LogMenu", QStringLiteral("Journal"));
    tools->addSeparator();
    QAction* faq = add("menu_FAQ", QStringLiteral("FAQ"));
    m_upgradeMenu = add("UPGRADE1", QStringLiteral("UPGRADE"));
    m_aboutMenu = add("OAKFEN1", QStringLiteral("contant"));
    tools->addSeparator();
    QAction* exit = add("N9", QStringLiteral("Exit"));
    m_languageMenu = menuBar()->addAction(QStringLiteral("Language"));
    m_languageMenu->setObjectName(QStringLiteral("Language1"));

    connect(m_brightMenu, &QAction::triggered, this, [this] { runSend(m_hooks.brightness); });
    connect(m_hourMenu, &QAction::triggered, this, [this] { runSend(m_hooks.openingHours); });
    connect(m_timeMenu, &QAction::triggered, this, [this] { runSend(m_hooks.setTime); });
    connect(m_portMenu, &QAction::triggered, this, [this] { m_hooks.portSettings(); });
    connect(m_historyMenu, &QAction::triggered, this, [this] { m_hooks.history({true, 0, true}); });
    connect(m_languageMenu, &QAction::triggered, this, [this] { m_hooks.language(); });
    connect(m_saveMenu, &QAction::triggered, this, &Ttpform::saveProgram);
    connect(m_pickerMenu, &QAction::triggered, this, &Ttpform::openPicker);
    connect(faq, &QAction::triggered, this, &Ttpform::openFaq);
    connect(week, &QAction::triggered, this, [this] { ShowWeekWindow(this); });
    connect(exit, &QAction::triggered, this, &QWidget::close);
}

void Ttpform::setWindows(const DesktopWindows& windows) {
    m_windows = windows;
    connect(m_upgradeMenu, &QAction::triggered, windows.frmUpgrade, &QDialog::exec);
    connect(m_aboutMenu, &QAction::triggered, windows.oakfen, &QDialog::exec);
    connect(m_logMenu, &QAction::triggered, windows.log, &QWidget::show);
    connect(m_nameMenu, &QAction::triggered, windows.nameForm, [form = windows.nameForm] {
        form->load();
        form->exec();
    });
    connect(m_skinMenu, &QAction::triggered, windows.sknForm, [form = windows.sknForm] {
        form->load();
        form->exec();
    });
    connect(m_styleMenu, &QAction::triggered, windows.FormStyle, [this, form = windows.FormStyle] {
        form->load(ListKnownDisplays());
        if (form->exec() == QDialog::Accepted && form->choice().family() >= 0)
            m_state->chooseDisplays({form->choice().family()});
    });
    connect(windows.nameForm, &TnameForm::namesSaved, this,
            [this](const QStringList& names) { m_state->renameAnimations(names); });
    connect(windows.frmUpgrade, &TfrmUpgrade::logLine, windows.log, &LogWindow::append);
    updateHookedControls();
}

void Ttpform::setHooks(Hooks hooks) {
    m_hooks = std::move(hooks);
    updateHookedControls();
}

void Ttpform::updateHookedControls() {
    // While a send runs, nothing may start another exchange or change the
    // program being sent.
    const bool idle = !m_sending;
    m_brightMenu->setEnabled(idle && m_hooks.brightness);
    m_hourMenu->setEnabled(idle && m_hooks.openingHours);
    m_timeMenu->setEnabled(idle && m_hooks.setTime);
    m_portMenu->setEnabled(idle && m_hooks.portSettings);
    m_historyMenu->setEnabled(idle && m_hooks.history);
    m_languageMenu->setEnabled(idle && m_hooks.language);
    m_upgradeMenu->setEnabled(idle && m_windows.frmUpgrade != nullptr);
    m_aboutMenu->setEnabled(m_windows.oakfen != nullptr);
    m_nameMenu->setEnabled(idle && m_windows.nameForm != nullptr);
    m_styleMenu->setEnabled(idle && m_windows.FormStyle != nullptr);
    m_skinMenu->setEnabled(idle && m_windows.sknForm != nullptr);
    m_logMenu->setEnabled(m_windows.log != nullptr);
    m_pickerMenu->setEnabled(idle && m_windows.frmAnimationFlash != nullptr);
    m_saveMenu->setEnabled(idle);
    for (QWidget* w : std::initializer_list<QWidget*>{m_btn11, m_btn12, m_btn13, m_editor})
        w->setEnabled(idle);
    m_programs->setEnabled(idle && m_programsShown);
    m_programs->popupMenu()
        ->findChild<QAction*>(QStringLiteral("Times"))
        ->setEnabled(bool(m_hooks.dateWindow));
    // The send buttons follow the selected program (`enableProgramButtons`);
    // without the send sequence they stay off.
    if (!m_hooks.send)
        for (const ProgramKind kind : {ProgramKind::Normal, ProgramKind::Duty})
            m_programs->sendButton(kind)->setEnabled(false);
}

void Ttpform::FormShow() {
    if (m_shown)
        return;
    m_shown = true;
    ProgramModel& m = m_state->model();
    m.BitmapCounter = -1;
    setFixedSize(kClientWidth, kAreaHeight + menuBar()->sizeHint().height());
    SubstituteBitmap(); // "1.bmp", the stand-in for a missing text bitmap
    const IniDocument settings = IniDocument::load(m_state->settingsPath());
    ApplyStoredSkin(m_state->settingsPath());
    const QString caption = settingText(settings, kSystem, "Caption");
    m_banner->setText(caption);
    setWindowTitle(caption);
    QApplication::setApplicationDisplayName(caption);
    m_editor->setEffectNames(EntryEffectNames(settings));
    m_editor->showCurrent();
    m_programs->BitmapSeltct(4);
}

void Ttpform::applyMessages(const QString& language) {
    m_editor->applyMessages(language);
    for (const ProgramKind kind : {ProgramKind::Normal, ProgramKind::Duty})
        m_programs->previewButton(kind)->setText(
            Messages::text(m_director.playAll() ? "StopPreview" : "StartPreview"));
    if (language == QLatin1String("ITALIANO")) {
        QFont f = font();
        f.setPointSize(7);
        findChild<QPushButton*>(QStringLiteral("OK"))->setFont(f);
    }
}

bool Ttpform::chooseDisplays() {
    const QStringList displays = ListKnownDisplays();
    if (displays.isEmpty())
        return false;
    if (displays.size() == 1) {
        m_state->chooseDisplays({FamilyOfSerial(displays.first())});
        return true;
    }
    if (m_hooks.chooseDisplays) {
        m_hooks.chooseDisplays();
        return true;
    }
    // Until the display selection of the send sequence is wired in, the
    // family chooser settles the family of the run.
    if (m_windows.FormStyle) {
        m_windows.FormStyle->load(displays);
        m_windows.FormStyle->exec();
        m_state->chooseDisplays({m_windows.FormStyle->choice().family()});
    } else {
        m_state->chooseDisplays({FamilyOfSerial(displays.first())});
    }
    return true;
}

void Ttpform::startProgram(ProgramKind kind) {
    if (ListKnownDisplays().isEmpty())
        return;
    chooseDisplays();
    newProgram(kind);
    m_editor->setTypeButtonsEnabled(true);
    m_editor->typeButton(FreeTextEditor)->click();
}

void Ttpform::newProgram(ProgramKind kind) {
    ProgramModel& m = m_state->model();
    const NewProgramQuestions q = NewProgramQuestionsFor(m, kind, m.CurrentFamily);
    m_programs->setListControlsEnabled(ProgramKind::Normal, false);
    m_programs->setListControlsEnabled(ProgramKind::Duty, false);
    m_state->editor().selectItem(kind, -1);
    if (q.askSave && m_dialogs.ask(Messages::text("AskSavetext")))
        saveProgramOf(kind);
    if (q.askDelete && !m_dialogs.ask(Messages::text("DeleteALL"))) {
        m_programs->setListControlsEnabled(kind, true);
        return;
    }
    m.DeleteAllItems();
    m_programs->refresh();
    m_editor->showCurrent();
    showPreview(m_director.stop());
}

void Ttpform::saveProgram() {
    const ProgramModel& m = m_state->model();
    if (!m.DutyMode || m.selected().committed() == 0)
        return;
    saveProgramOf(*m.DutyMode);
}

void Ttpform::saveProgramOf(ProgramKind kind) {
    ProgramModel& m = m_state->model();
    m_state->editor().selectItem(kind, m.CurrentItem);
    const QString path =
        chooseSaveFile(ProgramFolder(kind, m.programs[size_t(kind)].slot[0].GBHDarray));
    if (path.isEmpty())
        return;
    const SaveResult saved = SaveProgramFile(m, path);
    if (!saved.ok)
        m_dialogs.inform(saved.error);
}

QString Ttpform::chooseSaveFile(const QString& folder) {
    QDir().mkpath(folder);
    QString path = m_dialogs.saveFile(folder);
    if (!path.isEmpty() && !path.endsWith(QLatin1String(".db"), Qt::CaseInsensitive))
        path += QStringLiteral(".db");
    return path;
}

void Ttpform::openProgram() {
    if (ListKnownDisplays().isEmpty())
        return;
    const ProgramKind kind =
        m_windows.frmAskOpen ? m_windows.frmAskOpen->ask() : ProgramKind::Normal;
    chooseDisplays();
    m_programs->setListControlsEnabled(ProgramKind::Normal, kind == ProgramKind::Normal);
    m_programs->setListControlsEnabled(ProgramKind::Duty, kind == ProgramKind::Duty);
    ProgramModel& m = m_state->model();
    m_state->editor().selectItem(kind, -1);
    const QString folder = ProgramFolder(kind, m.CurrentFamily);
    QDir().mkpath(folder);
    const QString path = m_dialogs.openFile(folder, SampleProgramFolders(kind, m.CurrentFamily));
    if (!path.isEmpty()) {
        const LoadResult loaded = OpenProgramFile(m, path);
        if (!loaded.error.isEmpty())
            m_dialogs.inform(loaded.error);
        if (loaded.loaded)
            showPrograms();
    }
    m_editor->setTypeButtonsEnabled(true);
    m_editor->typeButton(AnimationEditor)->click();
}

void Ttpform::showPrograms() {
    const std::optional<ProgramKind> kind = m_state->model().DutyMode;
    if (!kind)
        return;
    m_programsShown = true;
    m_programs->setListControlsEnabled(*kind, true);
    m_programs->enableProgramButtons(*kind);
    updateHookedControls();
    m_programs->refreshBrightness();
    m_programs->refresh();
}

void Ttpform::committed() {
    showPrograms();
    startPreview();
}

void Ttpform::openPicker() {
    TfrmAnimationFlash* picker = m_windows.frmAnimationFlash;
    if (!picker || !m_state->model().DutyMode)
        return;
    picker->load();
    if (picker->exec() != QDialog::Accepted)
        return;
    ProgramModel& m = m_state->model();
    showPrograms();
    const int last = m.selected().committed() - 1;
    if (last >= 0)
        selectItem(*m.DutyMode, last);
    else
        m_programs->refresh();
}

void Ttpform::deleteAll(ProgramKind kind) {
    if (!m_dialogs.ask(Messages::text("DeleteALL")))
        return;
    m_state->editor().selectItem(kind, -1);
    m_state->model().DeleteAllItems(kind == ProgramKind::Duty);
    m_programs->refresh();
    showPreview(m_director.stop());
    m_editor->typeButton(AnimationEditor)->click();
}

void Ttpform::selectItem(ProgramKind kind, int index) {
    if (!m_state->editor().selectItem(kind, index))
        return;
    m_programs->refresh();
    m_editor->showCurrent();
    startPreview();
}

void Ttpform::startPreview() {
    const ProgramModel& m = m_state->model();
    if (!m.DutyMode || m.CurrentItem < 0 || m.CurrentItem >= m.itemCount()) {
        showPreview(m_director.stop());
        return;
    }
    const PreviewItem item = ToPreviewItem(m.item(m.CurrentItem));
    m_director.setFiles(m_state->animationFiles());
    showPreview(m_director.start(item, QDateTime::currentDateTime(), loadLd0Bitmap(item)));
}

void Ttpform::showPreview(const PreviewUpdate& update) {
    m_timers->sync();
    m_preview->display(update);
    if (update.nextItem)
        proView();
}

void Ttpform::proView() {
    const ProgramModel& m = m_state->model();
    const int count = m.selected().committed();
    if (!m.DutyMode || count == 0)
        return;
    selectItem(*m.DutyMode, (m.CurrentItem + 1) % count);
}

void Ttpform::togglePlayAll(ProgramKind kind) {
    if (m_state->model().programs[size_t(kind)].committed() == 0)
        return;
    const bool start = !m_director.playAll();
    m_director.setPlayAll(start);
    m_editor->setVisible(!start);
    m_banner->setVisible(start);
    selectItem(kind, 0);
    const QString caption = Messages::text(start ? "StopPreview" : "StartPreview");
    for (const ProgramKind k : {ProgramKind::Normal, ProgramKind::Duty})
        m_programs->previewButton(k)->setText(caption);
}

void Ttpform::openFaq() {
    const QString file = FaqDocumentFile(currentLanguage());
    if (!file.isEmpty())
        QDesktopServices::openUrl(QUrl::fromLocalFile(DataFolder::asset(file)));
}

void Ttpform::programRestored(ProgramKind kind) {
    m_programs->setListControlsEnabled(ProgramKind::Normal, kind == ProgramKind::Normal);
    m_programs->setListControlsEnabled(ProgramKind::Duty, kind == ProgramKind::Duty);
    m_state->editor().selectItem(kind, -1);
    showPrograms();
    m_editor->setTypeButtonsEnabled(true);
    m_editor->showCurrent();
    showPreview(m_director.stop());
    selectItem(kind, 0);
}

void Ttpform::startFollowUp(HistoryFollowUp followUp) {
    if (followUp != HistoryFollowUp::None && m_hooks.followUp)
        runSend([this, followUp] { m_hooks.followUp(followUp); });
}

void Ttpform::bringToFront() {
    showNormal();
    raise();
    activateWindow();
    if (QWidget* dialog = QApplication::activeModalWidget();
        dialog && dialog != this && dialog->isVisible() && dialog->isEnabled()) {
        dialog->raise();
        dialog->activateWindow();
    }
}

void Ttpform::textReceived(const QString& text) {
    const HistoryRequest request = ParseHistoryRequest(text);
    if (request.show && m_hooks.history)
        m_hooks.history(request);
}

void Ttpform::runSend(const std::function<void()>& sequence) {
    if (m_sending || !sequence)
        return;
    showPreview(m_director.stop());
    m_sending = true;
    updateHookedControls();
    sequence();
    m_sending = false;
    updateHookedControls();
    if (m_programsShown)
        showPrograms(); // a menu send selects the normal program
    const ProgramModel& m = m_state->model();
    if (m.DutyMode && m.selected().committed() > 0)
        selectItem(*m.DutyMode, 0);
}

void Ttpform::closeEvent(QCloseEvent* event) {
    // The send in progress runs below this event; it has to end first.
    if (m_sending) {
        event->ignore();
        return;
    }
    m_director.setPlayAll(false);
    m_director.stop();
    m_timers->sync();
    DeleteRunBitmaps(DataFolder::root());
    QMainWindow::closeEvent(event);
}

} // namespace cross
