/*
 * Builds and drives the non-modal status dialog that reports link exchanges: a coloured status
 * line, a 0..100 progress bar, a hidden advice panel holding one framed label per language, and
 * Resend, Cancel and OK buttons. A sequence starts with begin or prepare, which turn the line
 * green, set the bar to 0, hide advice and resend, and lock closing. The observer calls
 * (statusText, progress, troubleshooting, portOpenFailed) and showProgress update the window while
 * the sequence runs. OK, Escape, the title bar and close events are refused until
 * setSendFinished(true), and reject clears that flag again so the next sequence starts locked.
 */
#include "link/ui/StatusWindow.h"

#include "link/SendProgress.h"
#include "link/ui/LanguagePanels.h"
#include "link/ui/PortErrorWindow.h"
#include "settings/DataFolder.h"
#include "settings/IniFile.h"
#include "settings/SettingsKeys.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <string_view>

namespace cross {

namespace {

constexpr int kWidth = 420;

} // namespace

StatusWindow::StatusWindow(const QString& settingsPath, QWidget* parent)
    : QDialog(parent), m_settingsPath(settingsPath) {
    setObjectName(QStringLiteral("formerror"));
    setWindowTitle(QStringLiteral("Communication"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setModal(false);

    m_statusLine = new QLabel(QStringLiteral("通信中……"), this);
    m_statusLine->setObjectName(QStringLiteral("Label1"));
    m_statusLine->setAlignment(Qt::AlignCenter);
    m_statusLine->setWordWrap(true);
    QFont big = m_statusLine->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.3);
    m_statusLine->setFont(big);

    m_progressBar1 = new QProgressBar(this);
    m_progressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    m_progressBar1->setRange(0, 100);
    m_progressBar1->setValue(0);

    m_advicePanel = new QFrame(this);
    m_advicePanel->setObjectName(QStringLiteral("Panel1"));
    auto* panelLayout = new QVBoxLayout(m_advicePanel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    // Each language gets its own framed label; fillAdvice fills every label and passes the frames
    // to showLanguagePanel together with the settings' language.
    for (int i = 0; i < kLanguagePanels; ++i) {
        auto* panel = new QFrame(m_advicePanel);
        panel->setObjectName(QStringLiteral("pnl%1").arg(i + 1));
        panel->setFrameShape(QFrame::StyledPanel);
        auto* advice = new QLabel(panel);
        advice->setObjectName(QStringLiteral("lbl%1").arg(i + 1));
        advice->setWordWrap(true);
        auto* inner = new QVBoxLayout(panel);
        inner->addWidget(advice);
        m_panels[size_t(i)] = panel;
        m_advice[size_t(i)] = advice;
        panelLayout->addWidget(panel);
    }
    m_advicePanel->hide();

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("Button1"));
    // Starts disabled; only setSendFinished(true) enables it.
    m_ok->setEnabled(false);
    connect(m_ok, &QPushButton::clicked, this, &StatusWindow::confirm);
    m_cancel = new QPushButton(QStringLiteral("Annuler"), this);
    m_cancel->setObjectName(QStringLiteral("btnCancel"));
    m_cancel->hide();
    // The button disables itself so a second press cannot emit again, and showProgress keeps it
    // disabled once the progress reports a cancel request.
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        m_cancel->setEnabled(false);
        emit cancelRequested();
    });
    m_resend = new QPushButton(QStringLiteral("Renvoyer aux enseignes en échec"), this);
    m_resend->setObjectName(QStringLiteral("btnResend"));
    m_resend->hide();
    // Hidden on press; only showProgress shows it again, after a send that has ended with missed
    // displays.
    connect(m_resend, &QPushButton::clicked, this, [this] {
        m_resend->hide();
        emit resendRequested();
    });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_resend);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_ok);
    buttons->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_statusLine);
    layout->addWidget(m_progressBar1);
    layout->addWidget(m_advicePanel);
    layout->addLayout(buttons);
    // The dialog follows its contents' size, so showing the advice panel makes it taller, while
    // the fixed 420 width on the wrapped line and panel keeps its width steady.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_statusLine->setFixedWidth(kWidth);
    m_advicePanel->setFixedWidth(kWidth);
}

StatusWindow::StatusWindow(QWidget* parent) : StatusWindow(DataFolder::settingsFile(), parent) {}

void StatusWindow::begin(const QString& text) {
    prepare(text);
    show();
    raise();
}

// The alignment is reset because an earlier final account left the line aligned left.
void StatusWindow::prepare(const QString& text) {
    m_statusLine->setAlignment(Qt::AlignCenter);
    m_advicePanel->hide();
    m_resend->hide();
    m_progressBar1->setValue(0);
    setStatus(text, StatusColour::Green);
    setSendFinished(false);
}

// Any per-line HTML from colourAccountLines is replaced, and the palette colour applies to the
// whole text.
void StatusWindow::setStatus(const QString& text, StatusColour colour) {
    m_statusLine->setText(text);
    QPalette p = m_statusLine->palette();
    p.setColor(QPalette::WindowText,
               QColor::fromRgba(colour == StatusColour::Red ? kStatusRed : kStatusGreen));
    m_statusLine->setPalette(p);
}

void StatusWindow::setSendFinished(bool finished) {
    m_sendFinished = finished;
    m_ok->setEnabled(finished);
}

// For example, a running send is green and centred with Cancel visible; an ended send where every
// display received everything is green and aligned left; an ended send with misses turns red, and
// then colourAccountLines may give each display its own colour.
void StatusWindow::showProgress(const SendProgress& progress) {
    const bool running = progress.running();
    const bool good = running || progress.allReceived();
    setStatus(progress.statusLine(), good ? StatusColour::Green : StatusColour::Red);
    if (!running && !good)
        colourAccountLines(progress.accountLines());
    // The final account is one line per display: read down, not centred.
    m_statusLine->setAlignment(running ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
    m_progressBar1->setValue(progress.percent());
    m_cancel->setVisible(running);
    m_cancel->setEnabled(running && !progress.cancelRequested());
    m_resend->setVisible(!running && !progress.missedDisplays().isEmpty());
}

// For example, three lines where only the second was received give green, red, red spans joined by
// line breaks; each text is escaped so that its characters are not read as markup.
void StatusWindow::colourAccountLines(const QList<AccountLine>& lines) {
    // All red is right when nothing arrived; a display that got everything
    // keeps its line green among the others.
    if (std::none_of(lines.begin(), lines.end(), [](const AccountLine& l) { return l.received; }))
        return;
    QStringList html;
    for (const AccountLine& l : lines)
        html << QStringLiteral("<span style=\"color:%1\">%2</span>")
                    .arg(QColor::fromRgba(l.received ? kStatusGreen : kStatusRed).name(),
                         l.text.toHtmlEscaped());
    m_statusLine->setText(html.join(QStringLiteral("<br>")));
}

void StatusWindow::statusText(std::string_view key, StatusColour colour) {
    setStatus(Messages::text(key), colour);
}

void StatusWindow::progress(int percent) {
    m_progressBar1->setValue(percent);
}

// The settings file is read again on each failure, so a contact address saved after construction
// is used.
void StatusWindow::fillAdvice() {
    const QString contact =
        settingText(IniDocument::load(m_settingsPath), kSystem, "ContactAddress").trimmed();
    for (int i = 0; i < kLanguagePanels; ++i) {
        QString advice = panelMessage(i, "TroubleAdvice");
        // Without a contact set there is nobody to name.
        if (!contact.isEmpty())
            advice += QLatin1Char('\n') + panelMessage(i, "TroubleContact").arg(contact);
        m_advice[size_t(i)]->setText(advice);
    }
    showLanguagePanel(m_panels, panelsLanguage(m_settingsPath));
}

void StatusWindow::troubleshooting() {
    fillAdvice();
    m_advicePanel->show();
}

// The signal is emitted even when no port error window is set.
void StatusWindow::portOpenFailed(const QString& device, const QString& error) {
    // The driver-problem window takes over; nothing of this exchange is
    // left to watch here.
    hide();
    if (m_portError)
        m_portError->showFor(device, error);
    emit portNotOpened(device, error);
}

// Goes through reject, so the close lock applies to OK as well.
void StatusWindow::confirm() {
    reject();
}

void StatusWindow::closeEvent(QCloseEvent* event) {
    if (!m_sendFinished) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event); // through reject()
}

// Clearing the flag disables OK, so a window shown again stays locked until its own sequence
// allows closing.
void StatusWindow::reject() {
    // Escape and the title bar count as close requests.
    if (!m_sendFinished)
        return;
    setSendFinished(false);
    QDialog::reject();
}

} // namespace cross
