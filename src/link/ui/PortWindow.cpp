/*
 * Builds and runs the Port dialog. It edits the SignLink's port selection and manual device, the
 * known displays kept as files in a folder, and the hardware settings in the settings file. The
 * constructor builds the widgets once and reads the stored settings. Each show that is not
 * spontaneous reloads the widgets from the link's selection and m_stored. Each change writes only
 * the keys it concerns and then re-reads m_stored, so later writes start from what the file holds.
 * OK, the temperature button and the style button save, then send one setting to the chosen
 * display, and do nothing while another exchange runs.
 */
#include "link/ui/PortWindow.h"

#include "link/CommandCatalogue.h"
#include "link/DeviceAccess.h"
#include "link/KnownDisplays.h"
#include "link/PortSelection.h"
#include "link/SignLink.h"
#include "link/ui/StatusWindow.h"
#include "settings/DataFolder.h"
#include "settings/Localization.h"
#include "settings/ui/Question.h"
#include "settings/ui/RadioGroup.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QVBoxLayout>

namespace cross {

namespace {

// Numbered port items Com1 to Com6; a selection port number n maps to item n - 1.
constexpr int kPortItems = 6;

QPushButton* button(const char* name, const QString& text, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    // Without auto-default, a focused button does not become the dialog's default, so Return in
    // the serial field runs addDisplay and not a button.
    b->setAutoDefault(false);
    return b;
}

QLabel* label(const char* name, const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

// A message of the display row: red, hidden until needed.
QLabel* serialMessage(const char* name, const QString& text, QWidget* parent) {
    QLabel* l = label(name, text, parent);
    l->setStyleSheet(QStringLiteral("color: rgb(200, 0, 0);"));
    l->setWordWrap(true);
    l->hide();
    return l;
}

} // namespace

PortWindowFiles PortWindowFiles::dataFolder() {
    // The data folder's settings file and its known-displays folder, used when the caller gives no
    // files.
    return {DataFolder::settingsFile(), KnownDisplaysFolder()};
}

PortWindow::PortWindow(SignLink& link, PortWindowFiles files, QWidget* parent)
    : QDialog(parent), m_link(link), m_files(std::move(files)) {
    // build installs the default device lister and question before anything else runs, so a
    // replacement set after construction takes their place.
    build();
    // Created once: the stored outline, style and addressed display.
    m_stored = PortSettings::read(m_files.settings);
}

PortWindow::PortWindow(SignLink& link, QWidget* parent)
    : PortWindow(link, PortWindowFiles::dataFolder(), parent) {}

void PortWindow::build() {
    setObjectName(QStringLiteral("setform"));
    setWindowTitle(QStringLiteral("Port"));
    m_listDevices = [] { return ListSerialDevices(); };
    m_ask = [this](const QString& question) { return AskQuestion(this, question); };

    // The port: numbered adapters, or in manual mode any device.
    QStringList ports;
    for (int i = 1; i <= kPortItems; ++i)
        ports << QStringLiteral("Com%1").arg(i);
    m_rdcom =
        new RadioGroup(QStringLiteral("rdcom"), QStringLiteral("Port"), ports, kPortItems, this);
    // Each item's tip names the device its number stands for, from NumberedDevice(number).
    for (int i = 0; i < kPortItems; ++i)
        m_rdcom->button(i)->setToolTip(NumberedDevice(i + 1));
    m_manual = new QCheckBox(this);
    m_manual->setObjectName(QStringLiteral("CheckBox1"));
    connect(m_manual, &QCheckBox::clicked, this, &PortWindow::setManualMode);
    m_cbbDevice = new QComboBox(this);
    m_cbbDevice->setObjectName(QStringLiteral("cbbDevice"));
    m_cbbDevice->setEditable(true);
    m_cbbDevice->setInsertPolicy(QComboBox::NoInsert);
    m_cbbDevice->setMinimumContentsLength(28);
    m_cbbDevice->lineEdit()->setPlaceholderText(QStringLiteral("/dev/ttyUSB0"));
    connect(m_cbbDevice, &QComboBox::activated, this, [this](int index) {
        // An item's text may carry a description and a no-access mark, so its data, the bare
        // device path, is put in the field before deviceChosen reads it.
        m_cbbDevice->setEditText(m_cbbDevice->itemData(index).toString());
        deviceChosen();
    });
    // Typing a path and leaving the field saves it too. deviceChosen ignores an unchanged path, so
    // activated followed by editingFinished writes only once.
    connect(m_cbbDevice->lineEdit(), &QLineEdit::editingFinished, this, &PortWindow::deviceChosen);
    auto* manual = new QHBoxLayout;
    manual->addWidget(label("Label1", QStringLiteral("REGLAGE MANUEL:"), this));
    manual->addWidget(m_manual);
    manual->addWidget(m_cbbDevice, 1);
    // What to do about a transmitter this user may not open; its text comes
    // from the messages, as it names the device.
    m_noAccess = serialMessage("lblNoAccess", QString(), this);

    // The displays the settings go to.
    auto* displays = new QGroupBox(QStringLiteral("AFFICHEUR"), this);
    displays->setObjectName(QStringLiteral("GroupBox1"));
    m_displays = new QComboBox(displays);
    m_displays->setObjectName(QStringLiteral("cbb1"));
    m_displays->setMinimumContentsLength(12);
    m_btnRemove = button("btnRemove", QStringLiteral("OUBLIER"), displays);
    connect(m_btnRemove, &QPushButton::clicked, this, &PortWindow::removeDisplay);
    m_edtSerial = new QLineEdit(displays);
    m_edtSerial->setObjectName(QStringLiteral("edtSerial"));
    m_edtSerial->setMaxLength(16);
    m_edtSerial->setPlaceholderText(QStringLiteral("LD010-0006"));
    m_btnAdd = button("btnAdd", QStringLiteral("AJOUTER"), displays);
    connect(m_btnAdd, &QPushButton::clicked, this, &PortWindow::addDisplay);
    connect(m_edtSerial, &QLineEdit::returnPressed, this, &PortWindow::addDisplay);
    // Only one of the three red messages is shown at a time, through showSerialMessage.
    m_badSerial = serialMessage(
        "lblBadSerial",
        QStringLiteral("Numéro de série invalide : deux lettres, trois chiffres, « - », quatre "
                       "chiffres (LD010-0006)."),
        displays);
    m_knownSerial =
        serialMessage("lblKnownSerial", QStringLiteral("Cet afficheur est déjà connu."), displays);
    m_notWritten =
        serialMessage("lblNotWritten",
                      QStringLiteral("Le fichier de l'afficheur n'a pas pu être écrit."), displays);
    // The question's text, kept in a hidden label so that it is translated
    // with the window; %1 is the serial.
    m_removeQuestion = label("lblRemove", QStringLiteral("Oublier l'afficheur %1 ?"), displays);
    m_removeQuestion->hide();
    auto* displayGrid = new QGridLayout(displays);
    displayGrid->addWidget(m_displays, 0, 0);
    displayGrid->addWidget(m_btnRemove, 0, 1);
    displayGrid->addWidget(m_edtSerial, 1, 0);
    displayGrid->addWidget(m_btnAdd, 1, 1);
    displayGrid->addWidget(m_badSerial, 2, 0, 1, 2);
    displayGrid->addWidget(m_knownSerial, 3, 0, 1, 2);
    displayGrid->addWidget(m_notWritten, 4, 0, 1, 2);
    displayGrid->setColumnStretch(0, 1);

    // The hardware settings.
    m_outline = new RadioGroup(QStringLiteral("rg1"), QString(),
                               {QStringLiteral("BB1"), QStringLiteral("BB2")}, 2, this);
    m_ok = button("Button1", QStringLiteral("OK"), this);
    m_ok->setToolTip(QStringLiteral(
        "Enregistre les réglages et envoie le contour choisi à l'enseigne choisie."));
    // Said before OK is pressed: OK talks to the sign.
    m_outlineSends = label(
        "lblOutlineSends",
        QStringLiteral("OK enregistre et envoie ce contour (BB1/BB2) à l'enseigne choisie."), this);
    m_outlineSends->setWordWrap(true);
    connect(m_ok, &QPushButton::clicked, this, &PortWindow::saveAndClose);
    m_calibration = new QSpinBox(this);
    m_calibration->setObjectName(QStringLiteral("SpinEdit1"));
    // The spin box starts at 0 within kCalibrationMin to kCalibrationMax, and that value is what
    // sendCalibration sends.
    m_calibration->setRange(kCalibrationMin, kCalibrationMax);
    m_calibration->setValue(0);
    m_sendCalibration = button("Button2", QStringLiteral("℃"), this);
    m_sendCalibration->setToolTip(QStringLiteral(
        "Enregistre la correction de température et l'envoie à l'enseigne choisie."));
    connect(m_sendCalibration, &QPushButton::clicked, this, &PortWindow::sendCalibration);
    m_showStyle = button("rzbtbtn1", QStringLiteral("…"), this);
    m_showStyle->setToolTip(QStringLiteral("DM13 / 595"));
    m_showStyle->setFlat(true);
    // The style row starts hidden and is toggled by the … button; its send button follows the
    // row's visibility, and showEvent hides both again.
    connect(m_showStyle, &QPushButton::clicked, this, [this] {
        m_rgStyle->setVisible(!m_rgStyle->isVisible());
        m_sendStyle->setVisible(m_rgStyle->isVisible());
    });
    m_rgStyle = new RadioGroup(QStringLiteral("rgStyle"), QString(),
                               {QStringLiteral("DM13"), QStringLiteral("595")}, 2, this);
    m_sendStyle = button("btn1", QStringLiteral("OK"), this);
    connect(m_sendStyle, &QPushButton::clicked, this, &PortWindow::sendStyle);

    // Each setting on its row, its button at the right end.
    auto* calibration = new QHBoxLayout;
    calibration->addWidget(label("Label2", QStringLiteral("TEMPERATURE :"), this));
    calibration->addWidget(m_calibration);
    auto* settings = new QGridLayout;
    settings->addWidget(m_outline, 0, 0);
    settings->addWidget(m_ok, 0, 2);
    // What OK does, right under it.
    settings->addWidget(m_outlineSends, 1, 0, 1, 3);
    settings->addLayout(calibration, 2, 0);
    settings->addWidget(m_sendCalibration, 2, 2);
    settings->addWidget(m_rgStyle, 3, 0);
    settings->addWidget(m_sendStyle, 3, 2);
    settings->addWidget(m_showStyle, 4, 2, Qt::AlignRight);
    settings->setColumnStretch(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_rdcom);
    layout->addLayout(manual);
    layout->addWidget(m_noAccess);
    layout->addWidget(displays);
    layout->addLayout(settings);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_rgStyle->hide();
    m_sendStyle->hide();

    // What each setting means, as tool tips; the texts are hidden labels so
    // that they are translated with the window.
    const auto hint = [this](const char* name, const QString& text, QWidget* control) {
        QLabel* l = label(name, text, this);
        l->hide();
        m_hints.append({l, control});
    };
    hint("lblHintPort",
         QStringLiteral("Le port de l'émetteur quand il n'est pas trouvé tout seul : Com1 est "
                        "/dev/ttyUSB0, Com2 /dev/ttyUSB1, etc."),
         m_rdcom);
    hint("lblHintManual",
         QStringLiteral("Coché : toujours le périphérique choisi ici. Décoché : l'émetteur est "
                        "cherché avant chaque envoi. Le choix est gardé au prochain démarrage."),
         m_manual);
    hint("lblHintOutline",
         QStringLiteral("La variante de contour de la croix (l'éclairage de sa bordure)."),
         m_outline);
    hint("lblHintTemperature",
         QStringLiteral("Corrige la température affichée par l'enseigne, de -10 à +10 degrés."),
         m_calibration);
    hint("lblHintDisplay",
         QStringLiteral("L'enseigne à laquelle les réglages ci-dessous sont envoyés."), m_displays);
}

void PortWindow::applyHints() {
    // Done at show time, so tooltips carry the labels' current text rather than what they held
    // when built.
    for (const auto& [text, control] : m_hints)
        control->setToolTip(text->text());
}

void PortWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, such as restoring a minimized window; it
    // reloads nothing, so unsaved edits stay.
    if (event->spontaneous())
        return;
    m_rgStyle->hide();
    m_sendStyle->hide();
    applyHints();
    const PortSelection& sel = m_link.selection();
    // A port number without an item leaves the group without a choice.
    m_rdcom->setItemIndex(sel.portNumber - 1);
    m_outline->setItemIndex(m_stored.Outline);
    m_rgStyle->setItemIndex(m_stored.HardStyle);
    // The list is rebuilt from the files, preselecting the stored HardSN.
    fillDisplays(m_stored.HardSN);
    m_manual->setChecked(sel.manualMode);
    // fillDevices puts back the text the box already held, and the next line then replaces it with
    // the selection's device.
    fillDevices();
    m_cbbDevice->setEditText(sel.manualDevice);
    m_cbbDevice->setEnabled(sel.manualMode);
    showSerialMessage(nullptr);
}

void PortWindow::fillDisplays(const QString& select) {
    m_displays->clear();
    // Every file, a malformed name included, so that it can be removed here.
    for (const KnownDisplay& d : RebuildKnownDisplays(m_files.displays))
        m_displays->addItem(d.serial);
    // A single file is selected whatever select says. Otherwise findText returns -1 when select is
    // empty or absent, leaving no choice and OUBLIER disabled.
    m_displays->setCurrentIndex(m_displays->count() == 1 ? 0 : m_displays->findText(select));
    m_btnRemove->setEnabled(m_displays->currentIndex() >= 0);
}

void PortWindow::fillDevices() {
    // Read before clear and restored after the refill, so a typed path survives.
    const QString typed = m_cbbDevice->currentText();
    m_cbbDevice->clear();
    // Every device is listed; one this user may not open is marked so, with
    // what to do as its tip. The advice is shown for the first such
    // transmitter, or the device of the manual setting.
    QString advice;
    for (const SerialDeviceEntry& d : m_listDevices()) {
        // For example, /dev/ttyACM0 with description "USB Serial" shows as "/dev/ttyACM0  USB
        // Serial", while the item data keeps the bare path.
        QString text = d.description.isEmpty()
                           ? d.device
                           : QStringLiteral("%1  %2").arg(d.device, d.description);
        // Empty advice leaves an item unmarked. Non-empty advice adds the PortNoAccess mark and
        // becomes the item's tooltip.
        const QString whatToDo = AccessAdvice(d.access, &Messages::text);
        if (!whatToDo.isEmpty())
            text += QStringLiteral("  (%1)").arg(Messages::text("PortNoAccess"));
        m_cbbDevice->addItem(text, d.device);
        m_cbbDevice->setItemData(m_cbbDevice->count() - 1, whatToDo, Qt::ToolTipRole);
        // The first entry in list order that is a transmitter or the typed device, and that has
        // advice, supplies the text shown under the port row; later matches are ignored.
        if (advice.isEmpty() && (IsTransmitter(d) || d.device == typed.trimmed()))
            advice = whatToDo;
    }
    m_cbbDevice->setEditText(typed);
    m_noAccess->setText(advice);
    m_noAccess->setVisible(!advice.isEmpty());
}

void PortWindow::setManualMode(bool on) {
    // The link's selection changes at once, and the settings file gets only CommManualKey, written
    // from a copy of m_stored.
    m_link.selection().manualMode = on;
    // Kept for the next start, as the device is.
    PortSettings values = m_stored;
    values.commmanual = on ? 1 : 0;
    WritePortSettings(m_files.settings, values, CommManualKey);
    m_stored = PortSettings::read(m_files.settings);
    m_cbbDevice->setEnabled(on);
    // Turning manual mode on refreshes the list, so it holds the devices present now; turning it
    // off only disables the box.
    if (on)
        fillDevices();
}

void PortWindow::deviceChosen() {
    // Trimmed and compared with the selection, so spaces around a path or a repeated signal for
    // the same path write nothing.
    const QString device = m_cbbDevice->currentText().trimmed();
    if (device == m_link.selection().manualDevice)
        return;
    m_link.selection().manualDevice = device;
    PortSettings values = m_stored;
    values.commdevice = device;
    WritePortSettings(m_files.settings, values, CommDeviceKey);
    m_stored = PortSettings::read(m_files.settings);
}

void PortWindow::showSerialMessage(QLabel* shown) {
    // At most one of the three messages is visible; nullptr hides all of them.
    for (QLabel* l : {m_badSerial, m_knownSerial, m_notWritten})
        l->setVisible(l == shown);
}

void PortWindow::addDisplay() {
    // Once added, the list is refilled and r.serial is selected, and displaysChanged tells
    // listeners the set of displays changed.
    const AddDisplayResult r = AddKnownDisplay(m_edtSerial->text(), m_files.displays);
    switch (r.outcome) {
    case AddDisplayOutcome::Added:
        showSerialMessage(nullptr);
        m_edtSerial->clear();
        fillDisplays(r.serial);
        emit displaysChanged();
        return;
    case AddDisplayOutcome::BadFormat:
        showSerialMessage(m_badSerial);
        return;
    // An already known serial is selected in the list, and the field keeps what was typed.
    case AddDisplayOutcome::AlreadyKnown:
        showSerialMessage(m_knownSerial);
        fillDisplays(r.serial);
        return;
    case AddDisplayOutcome::WriteFailed:
        showSerialMessage(m_notWritten);
        return;
    }
}

void PortWindow::removeDisplay() {
    const QString serial = m_displays->currentText();
    // The question is asked only when a display is selected, with the serial put into the hidden
    // label's %1; a refusal changes nothing.
    if (serial.isEmpty() || !m_ask(m_removeQuestion->text().arg(serial)))
        return;
    showSerialMessage(nullptr);
    QString error;
    // The error text goes unused; the window shows only its generic not-written message.
    if (!RemoveKnownDisplay(serial, &error, m_files.displays)) {
        showSerialMessage(m_notWritten);
        return;
    }
    // Refilled with no preselection: if one file is left it is selected, otherwise no display is
    // chosen.
    fillDisplays(QString());
    emit displaysChanged();
}

PortSettings PortWindow::taken() const {
    // Starts from m_stored, so values the window does not edit, such as commmanual and commdevice,
    // keep their stored values.
    PortSettings v = m_stored;
    // No item chosen (a stored port above 6): the port number stays.
    if (m_rdcom->itemIndex() >= 0)
        v.commport = m_rdcom->itemIndex() + 1;
    else
        v.commport = m_link.selection().portNumber;
    // With no outline choice, the value counts as 0, the BB1 item; HardStyle likewise falls back
    // to 0, DM13.
    v.Outline = std::max(m_outline->itemIndex(), 0);
    v.regulateTem = m_calibration->value();
    v.HardStyle = std::max(m_rgStyle->itemIndex(), 0);
    // Empty when no display is chosen, and sendSetting then sends nothing.
    v.HardSN = m_displays->currentText();
    return v;
}

void PortWindow::sendSetting(HardwareSetting setting, const QString& serial, int value) {
    // With no display there is no exchange, and the status window is not touched either.
    if (serial.isEmpty())
        return;
    // An attached status window frames the exchange with begin and setSendFinished.
    if (m_status)
        m_status->begin(Messages::text("Sending"));
    SendHardwareSetting(m_link, setting, serial, value);
    if (m_status)
        m_status->setSendFinished(true);
}

void PortWindow::saveAndClose() {
    // One exchange at a time: a click during another one does nothing.
    if (SignLink::exchangeRunning())
        return;
    const PortSettings v = taken();
    // OK saves port, outline, temperature and display but not HardStyle, then updates the link's
    // port number so the send uses the chosen port.
    WritePortSettings(m_files.settings, v, CommPortKey | OutlineKey | RegulateTemKey | HardSNKey);
    m_stored = PortSettings::read(m_files.settings);
    m_link.selection().portNumber = v.commport;
    // The dialog is accepted before the outline is sent, so it closes first and the exchange runs
    // after.
    accept();
    sendSetting(HardwareSetting::Outline, v.HardSN, v.Outline);
}

void PortWindow::sendCalibration() {
    if (SignLink::exchangeRunning())
        return;
    const PortSettings v = taken();
    // Unlike OK, this also saves HardStyle and leaves the dialog open.
    WritePortSettings(m_files.settings, v,
                      CommPortKey | OutlineKey | RegulateTemKey | HardStyleKey | HardSNKey);
    m_stored = PortSettings::read(m_files.settings);
    m_link.selection().portNumber = v.commport;
    sendSetting(HardwareSetting::Calibration, v.HardSN, v.regulateTem);
}

void PortWindow::sendStyle() {
    if (SignLink::exchangeRunning())
        return;
    const PortSettings v = taken();
    // Only style and display are saved; the link's port number is left as it was.
    WritePortSettings(m_files.settings, v, HardStyleKey | HardSNKey);
    m_stored = PortSettings::read(m_files.settings);
    sendSetting(HardwareSetting::Style, v.HardSN, v.HardStyle);
}

} // namespace cross
