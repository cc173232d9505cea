#pragma once

#include "link/LinkObserver.h"
#include "settings/Localization.h"

#include <QDialog>
#include <array>

class QLabel;
class QProgressBar;
class QPushButton;

namespace cross {

class SendProgress;
struct AccountLine;
class PortErrorWindow;

// Text colours of the status line.
inline constexpr QRgb kStatusGreen = 0xFF008000; // RGB 0, 128, 0
inline constexpr QRgb kStatusRed = 0xFFFF0000;   // RGB 255, 0, 0

// The communication status window: always on top and never modal, it shows
// what the exchanges report. `Label1` is the status text in green or red,
// `ProgressBar1` the progress of the current exchange, `Panel1` the
// troubleshooting advice (one panel per language, `pnl1`..`pnl4`, with the
// contact address of the settings) shown after a failure, and `Button1`
// "OK" closes it, enabled only once the sequence allows closing
// (`SendFinished`); until then a close request is refused. During a send it
// shows the send's own account (`showProgress`) and offers `btnCancel`.
class StatusWindow : public QDialog, public LinkObserver {
    Q_OBJECT
  public:
    explicit StatusWindow(const QString& settingsPath, QWidget* parent = nullptr);
    // Over the data folder's settings file.
    explicit StatusWindow(QWidget* parent = nullptr);

    // A sequence starts: the window shows `text` in green ("patientez
    // svp...", `Sending`, `SendingOk`), the progress at 0, no advice, and
    // cannot be closed until setSendFinished(true).
    void begin(const QString& text);
    // The same state without showing the window.
    void prepare(const QString& text);
    void setStatus(const QString& text, StatusColour colour);
    // `SendFinished`: the sequence allows closing; "OK" is enabled.
    void setSendFinished(bool finished);
    bool sendFinished() const { return m_sendFinished; }
    // A send's account: what it does now and the bar while it runs (with
    // "Cancel"), one line per display once it has ended, green when every
    // display got everything, red otherwise.
    void showProgress(const SendProgress& progress);
    // The window that a port that cannot be opened brings up instead.
    void setPortErrorWindow(PortErrorWindow* window) { m_portError = window; }

    // LinkObserver.
    void statusText(std::string_view key, StatusColour colour) override;
    void progress(int percent) override;
    void troubleshooting() override;
    void portOpenFailed(const QString& device, const QString& error) override;

  signals:
    // The port could not be opened; the window has closed itself.
    void portNotOpened(const QString& device, const QString& error);
    // "Cancel" was pressed during a send.
    void cancelRequested();
    // "Resend to the missed signs" was pressed after a send.
    void resendRequested();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

  private:
    void confirm();
    void fillAdvice();
    void colourAccountLines(const QList<AccountLine>& lines);

    QString m_settingsPath;
    bool m_sendFinished = false;
    PortErrorWindow* m_portError = nullptr;
    QLabel* m_statusLine = nullptr;
    QProgressBar* m_progressBar1 = nullptr;
    QWidget* m_advicePanel = nullptr;
    std::array<QWidget*, kLanguagePanels> m_panels{};
    std::array<QLabel*, kLanguagePanels> m_advice{};
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_resend = nullptr;
};

} // namespace cross
