/*
 * Presents the two brightness dialogs as thin views over BrightnessForm and BrightnessChooser. In
 * BrightnessWindow every radio click calls one form method and then refresh(), which copies the
 * whole form state back onto the radios, so the form alone decides what is checked and enabled. A
 * show not caused by the window system reloads the form from the settings file, and Valider saves
 * it. BrightnessChooserWindow forwards each picture button to the chooser with the send list and
 * highlights whatever the chooser then reports. Its OK lets the chooser finish before accepting.
 */
#include "brightness/ui/BrightnessWindows.h"

#include "brightness/ui/BrightnessButtons.h"
#include "settings/IniFile.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <string_view>

namespace cross {

namespace {
constexpr std::array<std::string_view, 3> kLevelNames{"Faible", "Normale", "Forte"};

// autoDefault is off so that a focused button does not become the dialog's default for the Enter
// key.
QPushButton* button(const char* name, const char* text, QWidget* parent) {
    auto* b = new QPushButton(QString::fromUtf8(text), parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}
} // namespace

BrightnessWindow::BrightnessWindow(const QString& settingsPath, ProgramKind kind, QWidget* parent)
    : QDialog(parent), m_path(settingsPath), m_form(kind) {
    setObjectName(QStringLiteral("brightform"));
    setWindowTitle(QStringLiteral("Luminosite"));

    auto* modes = new QGroupBox(this);
    modes->setObjectName(QStringLiteral("GroupBox1"));
    m_auto = new QRadioButton(QStringLiteral("Automatique"), modes);
    m_auto->setObjectName(QStringLiteral("RadioButton1"));
    m_manual = new QRadioButton(QStringLiteral("Manuelle"), modes);
    m_manual->setObjectName(QStringLiteral("RadioButton2"));
    auto* modeLayout = new QVBoxLayout(modes);
    modeLayout->addWidget(m_auto);
    modeLayout->addWidget(m_manual);
    connect(m_auto, &QRadioButton::clicked, this, [this] {
        if (m_auto->isChecked())
            m_form.SelectAutomatic();
        // refresh runs after each click so the radios show the form's result rather than just the
        // clicked state.
        refresh();
    });
    connect(m_manual, &QRadioButton::clicked, this, [this] {
        if (m_manual->isChecked())
            m_form.SelectManual();
        refresh();
    });

    auto* levels = new QGroupBox(this);
    levels->setObjectName(QStringLiteral("GroupBox2"));
    auto* levelLayout = new QVBoxLayout(levels);
    m_levelGroup = new QButtonGroup(this);
    for (int l = 1; l <= 3; ++l) {
        auto* b = new QRadioButton(QString::fromUtf8(kLevelNames[size_t(l - 1)].data()), levels);
        b->setObjectName(QStringLiteral("RadioButton%1").arg(l + 2));
        // The group id is the level 1..3 that idClicked passes to CheckLevel.
        m_levelGroup->addButton(b, l);
        levelLayout->addWidget(b);
        m_levels[size_t(l - 1)] = b;
    }
    connect(m_levelGroup, &QButtonGroup::idClicked, this, [this](int l) {
        m_form.CheckLevel(l);
        refresh();
    });

    m_confirm = button("Button1", "Valider", this);
    connect(m_confirm, &QPushButton::clicked, this, [this] {
        // Save reports failure through its result; the window then stays open and emits
        // saveFailed.
        if (!m_form.Save(m_path))
            emit saveFailed();
    });
    m_quit = button("Button2", "Quitter", this);
    connect(m_quit, &QPushButton::clicked, this, &QDialog::reject);

    auto* groups = new QHBoxLayout;
    groups->addWidget(modes);
    groups->addWidget(levels);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_confirm);
    buttons->addWidget(m_quit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(groups);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    refresh();
}

void BrightnessWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous shows, such as restoring a minimised window, keep the on-screen choices; only a
    // show by the program reloads the file.
    if (event->spontaneous())
        return;
    m_form.Load(IniDocument::load(m_path));
    refresh();
}

void BrightnessWindow::refresh() {
    m_auto->setChecked(m_form.automaticChecked());
    m_manual->setChecked(m_form.manualChecked());
    // The levels may all be clear, which an exclusive group refuses.
    m_levelGroup->setExclusive(false);
    for (int l = 1; l <= 3; ++l) {
        m_levels[size_t(l - 1)]->setChecked(m_form.levelChecked(l));
        m_levels[size_t(l - 1)]->setEnabled(m_form.levelsEnabled());
    }
    // Exclusivity returns after the update so that a user click still leaves a single level
    // checked.
    m_levelGroup->setExclusive(true);
}

BrightnessChooserWindow::BrightnessChooserWindow(BrightnessChooser& chooser, SendDatabase& send,
                                                 QWidget* parent)
    : QDialog(parent), m_chooser(chooser), m_send(send) {
    setObjectName(QStringLiteral("frmNewBright"));
    setWindowTitle(QStringLiteral("LUMINOSITE"));
    m_buttons = new BrightnessButtons(this, Qt::Horizontal, true);
    connect(m_buttons, &BrightnessButtons::chosen, this, [this](int index) {
        m_chooser.ChooseButton(index, m_send);
        // The highlight comes from the chooser rather than the clicked index, so the chooser
        // decides what is shown.
        m_buttons->BitmapSeltct(m_chooser.highlighted());
    });
    m_confirm = button("Button1", "OK", this);
    connect(m_confirm, &QPushButton::clicked, this, [this] {
        m_chooser.Ok(m_send);
        accept();
    });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_confirm);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_buttons);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void BrightnessChooserWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // As in BrightnessWindow, only a show by the program refreshes the highlight.
    if (!event->spontaneous())
        m_buttons->BitmapSeltct(m_chooser.highlighted());
}

} // namespace cross
