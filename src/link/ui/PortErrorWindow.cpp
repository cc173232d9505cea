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

// One panel per language: the message, and the invitation with the link
// word in place of %1.
struct PanelText {
    std::string_view message;
    std::string_view invitation;
    std::string_view linkWord;
};
constexpr std::array<PanelText, kLanguagePanels> kPanels{{
    {"Le pilote (ou driver) de l'émetteur n'a pas été installé correctement.",
     "Cliquez %1 pour lire la procédure d'installation du pilote.", "ici"},
    {"The pilot (or driver) of the transmitter has not been installed correctly.",
     "Click %1 to read the driver installation procedure.", "here"},
    {"De piloot (of bestuurder) van de zender is niet correct geïnstalleerd.",
     "Klik %1 om de installatieprocedure van het stuurprogramma te lezen.", "hier"},
    {"Il pilota o driver dell'emettitore di segnale non è stato installato correttamente.",
     "Cliccate %1 per leggere la procedura di installazione del driver.", "qui"},
}};

QString text(std::string_view s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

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
        const PanelText& t = kPanels[size_t(i)];
        auto* panel = new QFrame(this);
        panel->setObjectName(QStringLiteral("pnl%1").arg(i + 1));
        panel->setFrameShape(QFrame::StyledPanel);
        auto* message = new QLabel(text(t.message), panel);
        message->setObjectName(QStringLiteral("lbl%1").arg(i + 1));
        QFont bold = message->font();
        bold.setBold(true);
        message->setFont(bold);
        auto* link = new QLabel(
            text(t.invitation).arg(QStringLiteral("<a href=\"faq\">%1</a>").arg(text(t.linkWord))),
            panel);
        link->setObjectName(QStringLiteral("lblLink%1").arg(i + 1));
        link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
        connect(link, &QLabel::linkActivated, this, &PortErrorWindow::faqRequested);
        auto* rights = new QLabel(panel);
        rights->setObjectName(QStringLiteral("lblRights%1").arg(i + 1));
        rights->setStyleSheet(QStringLiteral("color: rgb(160, 0, 0);"));
        rights->hide();
        for (QLabel* l : {message, link, rights}) {
            l->setWordWrap(true);
            l->setFixedWidth(kTextWidth);
        }
        auto* inner = new QVBoxLayout(panel);
        inner->addWidget(message);
        inner->addWidget(link);
        inner->addWidget(rights);
        m_panels[size_t(i)] = panel;
        m_driver[size_t(i)] = {message, link};
        m_rights[size_t(i)] = rights;
        layout->addWidget(panel);
    }
    // What the system said, for whoever helps the user.
    m_detail = new QLabel(this);
    m_detail->setWordWrap(true);
    m_detail->setFixedWidth(kTextWidth);
    m_detail->setStyleSheet(QStringLiteral("color: gray;"));
    layout->addWidget(m_detail);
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
    const IniDocument settings = IniDocument::load(m_settingsPath);
    showLanguagePanel(m_panels, settingText(settings, kLanguage, "Language"));
    const DeviceDiagnosis d = m_diagnose(device);
    const QStringList transmitters = m_transmitters();
    m_trouble = JudgePortTrouble(d, false, transmitters);
    // The driver is in question only when no transmitter port is there.
    const bool driver = m_trouble == PortTrouble::NoDriver || m_trouble == PortTrouble::Other;
    for (int i = 0; i < kLanguagePanels; ++i) {
        // Each panel in its own language; a translation file without the
        // texts (an old copy in the data folder) gives the interface's.
        const IniDocument translation = translationFile(panelLanguage(i));
        const QString advice =
            PortTroubleAdvice(m_trouble, d, transmitters, [&](std::string_view key) {
                const QString t = messageIn(translation, key);
                return t.isEmpty() ? Messages::text(key) : t;
            });
        m_rights[size_t(i)]->setText(advice);
        m_rights[size_t(i)]->setVisible(!advice.isEmpty());
        for (QLabel* l : m_driver[size_t(i)])
            l->setVisible(driver);
    }
    m_detail->setText(error);
    m_detail->setVisible(!error.isEmpty());
}

} // namespace cross
