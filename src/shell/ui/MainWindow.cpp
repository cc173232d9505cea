#include "shell/ui/MainWindow.h"

#include "programs/ProgramFile.h"
#include "programs/ui/WeekWindow.h"
#include "render/ui/PreviewTimers.h"
#include "render/ui/SignPreview.h"
#include "settings/DataFolder.h"
#include "settings/IniFile.h"
#include "settings/Localization.h"
#include "settings/SettingsKeys.h"
#include "settings/ui/SkinWindow.h"
#include "settings/ui/WindowTranslator.h"
#include "shell/Desk.h"
#include "shell/ShellFiles.h"
#include "shell/ui/EditorArea.h"
#include "shell/ui/ProgramArea.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QUrl>
#include <QVBoxLayout>

namespace cross {

namespace {

// The design's client area below the menu bar, the window's first size where
// the screen has room; with the frame and the menu about 708 x 561.
constexpr int kClientWidth = 702;
constexpr int kAreaHeight = 506;

} // namespace

MainWindow::MainWindow(Desk& desk, QWidget* parent) : QMainWindow(parent), m_desk(desk) {
    setObjectName(QStringLiteral("tpform"));
    setWindowTitle(QStringLiteral("CrossDesk"));

    // The three areas side by side in a layout, so the window shrinks and
    // grows with the screen and its scale; below its natural size the areas
    // scroll rather than leave the screen.
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("pnlClient"));
    QWidget* areaA = buildAreaA();
    areaA->setParent(central);
    m_editor = new EditorArea(desk, central);
    m_banner = new QLabel(central);
    m_banner->setObjectName(QStringLiteral("lbl4"));
    m_banner->setAlignment(Qt::AlignCenter);
    m_banner->setWordWrap(true);
    QFont bannerFont = m_banner->font();
    bannerFont.setPointSize(18);
    bannerFont.setBold(true);
    m_banner->setFont(bannerFont);
    m_banner->hide();
    // The banner stands in for the editor while the whole program plays.
    m_banner->setMinimumWidth(m_editor->minimumSizeHint().width());
    m_programs = new ProgramArea(desk, central);
    auto* areas = new QHBoxLayout(central);
    areas->setContentsMargins(0, 0, 0, 0);
    areas->setSpacing(0);
    areas->addWidget(areaA, 1);
    areas->addWidget(m_editor, 1);
    areas->addWidget(m_banner, 1);
    areas->addWidget(m_programs, 1);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("pnlScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(central);
    setCentralWidget(scroll);
    buildMenus();

    m_timers = new PreviewTimers(desk.preview(), this);
    connect(m_timers, &PreviewTimers::updated, &desk, &Desk::previewTicked);
    connect(&desk, &Desk::previewUpdated, this, &MainWindow::showPreview);
    connect(&desk, &Desk::changed, this, &MainWindow::follow);
    connect(&desk, &Desk::refused, this, &MainWindow::showRefusal);
    connect(&desk, &Desk::closeReady, this, &QWidget::close);
    follow();
}

MainWindow::~MainWindow() = default;

QWidget* MainWindow::buildAreaA() {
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
    m_start = big("btn11", QStringLiteral("START"));
    m_dutyProgram = big("btn12", QStringLiteral("PROGRAMME DE GARDE"));
    m_openProgram = big("btn13", QStringLiteral("OUVRIR UN PROGRAMME"));
    m_faq = big("btn14", QStringLiteral("QUESTIONS / REPONSES"));
    // The preview takes the room below the buttons and centres the sign in
    // it, larger as the window grows.
    m_preview = new SignPreview(m_desk.preview(), area);
    layout->addWidget(m_preview, 1);
    connect(m_start, &QPushButton::clicked, this,
            [this] { m_desk.startProgram(ProgramKind::Normal); });
    connect(m_dutyProgram, &QPushButton::clicked, this,
            [this] { m_desk.startProgram(ProgramKind::Duty); });
    connect(m_openProgram, &QPushButton::clicked, &m_desk, &Desk::openProgram);
    connect(m_faq, &QPushButton::clicked, this, &MainWindow::openFaq);
    return area;
}

void MainWindow::buildMenus() {
    QMenu* tools = menuBar()->addMenu(QStringLiteral("Outils"));
    tools->setObjectName(QStringLiteral("N1Menu"));
    tools->menuAction()->setObjectName(QStringLiteral("N1"));
    const auto add = [this, tools](const char* name, const QString& text) {
        QAction* a = tools->addAction(text);
        a->setObjectName(QLatin1String(name));
        return a;
    };
    m_undoMenu = add("UndoMenu", QStringLiteral("Annuler"));
    m_undoMenu->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    m_redoMenu = add("RedoMenu", QStringLiteral("Rétablir"));
    m_redoMenu->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    tools->addSeparator();
    QAction* bright = add("BrightMenu", QStringLiteral("BRIGHTNESS CONTROL"));
    QAction* hours = add("HourMenu", QStringLiteral("WORKING HOURS CONTROL"));
    QAction* time = add("TimeMenu", QStringLiteral("SET TIME"));
    tools->addSeparator();
    QAction* port = add("ReglerHeure1", QStringLiteral("Port Com"));
    QAction* history = add("History1", QStringLiteral("History"));
    QAction* week = add("WeekMenu", QStringLiteral("La semaine en un coup d'œil"));
    tools->addSeparator();
    m_saveMenu = add("SaveMenu", QStringLiteral("Enregistrer le programme..."));
    m_pickerMenu = add("AnimMenu", QStringLiteral("Choisir les animations..."));
    QAction* names = add("NameMenu", QStringLiteral("Noms des animations..."));
    QAction* style = add("StyleMenu", QStringLiteral("Type d'enseigne..."));
    QAction* skin = add("SkinMenu", QStringLiteral("Apparence..."));
    add("LogMenu", QStringLiteral("Journal"));
    add("DiagMenu", QStringLiteral("Enregistrer le diagnostic..."));
    tools->addSeparator();
    QAction* faq = add("menu_FAQ", QStringLiteral("FAQ"));
    QAction* upgrade = add("UPGRADE1", QStringLiteral("UPGRADE"));
    add("OAKFEN1", QStringLiteral("contant"));
    tools->addSeparator();
    QAction* exit = add("N9", QStringLiteral("Exit"));
    QAction* language = menuBar()->addAction(QStringLiteral("Language"));
    language->setObjectName(QStringLiteral("Language1"));
    // While an exchange runs, nothing may start another one or change the
    // program being sent.
    m_idleEntries = {bright, hours, time, port, history, names, style, skin, upgrade, language};

    connect(m_undoMenu, &QAction::triggered, &m_desk, &Desk::undo);
    connect(m_redoMenu, &QAction::triggered, &m_desk, &Desk::redo);
    connect(bright, &QAction::triggered, &m_desk, &Desk::sendBrightness);
    connect(hours, &QAction::triggered, &m_desk, &Desk::sendOpeningHours);
    connect(time, &QAction::triggered, &m_desk, &Desk::setClock);
    connect(m_saveMenu, &QAction::triggered, &m_desk, &Desk::saveSelectedProgram);
    connect(faq, &QAction::triggered, this, &MainWindow::openFaq);
    connect(week, &QAction::triggered, this, [this] { ShowWeekWindow(this); });
    connect(exit, &QAction::triggered, this, &QWidget::close);

    // The frequent commands from the keyboard. Preview and send act on the
    // program being edited, as its buttons would, and only when they could be
    // clicked.
    m_saveMenu->setShortcut(QKeySequence::Save);
    history->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    const auto clickOfSelected = [this](QPushButton* (ProgramArea::*button)(ProgramKind) const) {
        return [this, button] {
            if (const std::optional<ProgramKind> kind = m_desk.model().DutyMode)
                if (QPushButton* b = (m_programs->*button)(*kind); b->isEnabled())
                    b->click();
        };
    };
    connect(new QShortcut(QKeySequence(Qt::Key_F5), this), &QShortcut::activated, this,
            clickOfSelected(&ProgramArea::previewButton));
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return), this), &QShortcut::activated,
            this, clickOfSelected(&ProgramArea::sendButton));
    // F10 opens the menu bar, as on other desktops.
    connect(new QShortcut(QKeySequence(Qt::Key_F10), this), &QShortcut::activated, this,
            [this, tools] { menuBar()->setActiveAction(tools->menuAction()); });
    giveMnemonics(this);
}

QAction* MainWindow::menuEntry(const char* name) const {
    return findChild<QAction*>(QLatin1String(name));
}

void MainWindow::follow() {
    const DeskControls c = m_desk.controls();
    for (QAction* a : m_idleEntries)
        a->setEnabled(c.idle);
    m_saveMenu->setEnabled(c.save);
    m_undoMenu->setEnabled(c.undo);
    m_redoMenu->setEnabled(c.redo);
    m_pickerMenu->setEnabled(c.programs);
    for (QPushButton* b : {m_start, m_dutyProgram, m_openProgram})
        b->setEnabled(c.idle);
    m_programs->popupMenu()->findChild<QAction*>(QStringLiteral("Times"))->setEnabled(c.dateWindow);
    const bool playing = m_desk.playingAll();
    m_editor->setVisible(!playing);
    m_banner->setVisible(playing);
    // The preview buttons say what a click does; a new caption gets its key.
    const QString preview = Messages::text(playing ? "StopPreview" : "StartPreview");
    bool recaptioned = false;
    for (const ProgramKind kind : {ProgramKind::Normal, ProgramKind::Duty})
        if (QPushButton* b = m_programs->previewButton(kind);
            withoutMnemonic(b->text()) != preview) {
            b->setText(preview);
            recaptioned = true;
        }
    if (recaptioned)
        giveMnemonics(this);
}

void MainWindow::fitToScreen() {
    // The design size, or the areas' own size where the text needs more, but
    // never more than the screen offers.
    const QSize wanted =
        QSize(kClientWidth, kAreaHeight + menuBar()->sizeHint().height())
            .expandedTo(centralWidget()->sizeHint() + QSize(0, menuBar()->sizeHint().height()));
    const QScreen* screen = this->screen();
    const QSize room = screen ? screen->availableSize() : wanted;
    resize(wanted.boundedTo(room));
}

void MainWindow::FormShow() {
    if (m_shown)
        return;
    m_shown = true;
    fitToScreen();
    SubstituteBitmap(); // "1.bmp", the stand-in for a missing text bitmap
    const QString settingsPath = DataFolder::settingsFile();
    ApplyStoredSkin(settingsPath);
    const QString caption = settingText(IniDocument::load(settingsPath), kSystem, "Caption");
    m_banner->setText(caption);
    setWindowTitle(caption);
    QApplication::setApplicationDisplayName(caption);
    m_programs->BitmapSeltct(4);
}

void MainWindow::applyMessages(const QString& language) {
    m_editor->applyMessages(language);
    follow();
    // The Italian caption needs a smaller font; any other language takes
    // the window's font back.
    QFont f;
    if (language == QLatin1String("ITALIANO")) {
        f = font();
        f.setPointSize(7);
    }
    findChild<QPushButton*>(QStringLiteral("OK"))->setFont(f);
}

void MainWindow::showPreview(const PreviewUpdate& update) {
    m_timers->sync();
    m_preview->display(update);
}

void MainWindow::showRefusal(const QString& reason) {
    // Refusals in a row share one box rather than pile up.
    auto* box = findChild<QMessageBox*>(QStringLiteral("refusal"));
    if (!box) {
        box = new QMessageBox(QMessageBox::Information, Messages::text("SystemMSG"), reason,
                              QMessageBox::Ok, this);
        box->setObjectName(QStringLiteral("refusal"));
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setWindowModality(Qt::NonModal);
    }
    box->setText(reason);
    box->show();
    box->raise();
}

void MainWindow::openFaq() {
    const QString file = FaqDocumentFile(currentLanguage());
    if (!file.isEmpty())
        QDesktopServices::openUrl(QUrl::fromLocalFile(DataFolder::asset(file)));
}

void MainWindow::bringToFront() {
    showNormal();
    raise();
    activateWindow();
    if (QWidget* dialog = QApplication::activeModalWidget();
        dialog && dialog != this && dialog->isVisible() && dialog->isEnabled()) {
        dialog->raise();
        dialog->activateWindow();
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // A send in progress runs below this event: the window closes when it
    // has ended. An unsaved program is asked about first.
    if (m_desk.requestClose() != CloseDecision::Close) {
        event->ignore();
        return;
    }
    m_timers->sync();
    RemoveRunBitmaps();
    QMainWindow::closeEvent(event);
}

} // namespace cross
