/*
 * Builds the port-error dialog: one framed panel per language, each with a bold driver message, a
 * link label and a hidden red advice label, plus a grey detail line under all panels. prepare
 * chooses the visible panel from the language, diagnoses the device and judges the trouble against
 * the plugged transmitters. It then fills each panel with messages in that panel's own language.
 * showFor does the same, then shows, raises and activates the window.
 */
#include "link/ui/PortErrorWindow.h"

#include "link/ui/LanguagePanels.h"
#include "settings/DataFolder.h"
#include "settings/IniFile.h"
#include "settings/SettingsKeys.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>
#include <string_view>

namespace cross {

namespace {

// Every text label gets this fixed width, so wrapping long messages makes the fixed-size window
// taller, not wider.
constexpr int kTextWidth = 420;

} // namespace

PortErrorWindow::PortErrorWindow(const QString& settingsPath, QWidget* parent)
    : QDialog(parent), m_settingsPath(settingsPath),
      m_diagnose([](const QString& device) { return DiagnoseDevice(device); }) {
    setObjectName(QStringLiteral("frmPortErr"));
    setWindowTitle(QStringLiteral("EMETTEUR"));
    setWindowFlag(Qt::WindowStaysOnTopHint);

    auto* layout = new QVBoxLayout(this);
    for (int i = 0; i < kLanguagePanels; ++i) {
        auto* panel = new QFrame(this);
        panel->setObjectName(QStringLiteral("pnl%1").arg(i + 1));
        panel->setFrameShape(QFrame::StyledPanel);
        auto* message = new QLabel(panel);
        message->setObjectName(QStringLiteral("lbl%1").arg(i + 1));
        QFont bold = message->font();
        bold.setBold(true);
        message->setFont(bold);
        auto* link = new QLabel(panel);
        link->setObjectName(QStringLiteral("lblLink%1").arg(i + 1));
        link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
        // linkActivated carries the href, but faqRequested takes no argument, so any link in the
        // label asks for the same FAQ command.
        connect(link, &QLabel::linkActivated, this, &PortErrorWindow::faqRequested);
        auto* rights = new QLabel(panel);
        rights->setObjectName(QStringLiteral("lblRights%1").arg(i + 1));
        rights->setStyleSheet(QStringLiteral("color: rgb(160, 0, 0);"));
        // Stays hidden until prepare finds advice for this panel.
        rights->hide();
        for (QLabel* l : {message, link, rights}) {
            l->setWordWrap(true);
            l->setFixedWidth(kTextWidth);
        }
        auto* inner = new QVBoxLayout(panel);
        inner->addWidget(message);
        inner->addWidget(link);
        inner->addWidget(rights);
        // Panel i is stored at index i in all three arrays, so showLanguagePanel and the loop in
        // prepare address the same language by the same index.
        m_panels[size_t(i)] = panel;
        m_driver[size_t(i)] = {message, link};
        m_rights[size_t(i)] = rights;
        layout->addWidget(panel);
    }
    // What the system said, for whoever helps the user.
    m_detail = new QLabel(this);
    m_detail->setObjectName(QStringLiteral("lblDetail"));
    m_detail->setWordWrap(true);
    m_detail->setFixedWidth(kTextWidth);
    m_detail->setStyleSheet(QStringLiteral("color: gray;"));
    layout->addWidget(m_detail);
    // With a fixed-size constraint, the window shrinks and grows as prepare hides or shows labels.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

PortErrorWindow::PortErrorWindow(QWidget* parent)
    : PortErrorWindow(DataFolder::settingsFile(), parent) {}

void PortErrorWindow::showFor(const QString& device, const QString& error) {
    prepare(device, error);
    show();
    raise();
    activateWindow();
}

void PortErrorWindow::prepare(const QString& device, const QString& error) {
    // The language is read from the settings file on each prepare, so a change made since
    // construction is followed.
    showLanguagePanel(m_panels, panelsLanguage(m_settingsPath));
    const DeviceDiagnosis d = m_diagnose(device);
    const QStringList transmitters = m_transmitters();
    m_trouble = JudgePortTrouble(d, false, transmitters);
    // The driver is in question only when no transmitter port is there.
    const bool driver = m_trouble == PortTrouble::NoDriver || m_trouble == PortTrouble::Other;
    for (int i = 0; i < kLanguagePanels; ++i) {
        // Each panel in its own language.
        const QString advice = PortTroubleAdvice(
            m_trouble, d, transmitters, [i](std::string_view key) { return panelMessage(i, key); });
        m_driver[size_t(i)][0]->setText(panelMessage(i, "DriverMissing"));
        // DriverProcedure's %1 receives an anchor with href faq wrapped around the panel's
        // DriverLinkWord; that anchor is what emits faqRequested.
        m_driver[size_t(i)][1]->setText(panelMessage(i, "DriverProcedure")
                                            .arg(QStringLiteral("<a href=\"faq\">%1</a>")
                                                     .arg(panelMessage(i, "DriverLinkWord"))));
        m_rights[size_t(i)]->setText(advice);
        // Empty advice hides the red label, so a panel may show only the driver texts, only the
        // advice, or both.
        m_rights[size_t(i)]->setVisible(!advice.isEmpty());
        for (QLabel* l : m_driver[size_t(i)])
            l->setVisible(driver);
    }
    m_detail->setText(error);
    // An empty system message hides the grey line.
    m_detail->setVisible(!error.isEmpty());
}

} // namespace cross
