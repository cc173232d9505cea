#pragma once

#include <QDialog>
#include <functional>
#include <memory>

class QGroupBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTreeWidget;

namespace cross {

class Port;
class SignLink;
class UpgradeSession;
class Waiter;

// The upgrade window "UpGrade": step 1 reads the versions of the known
// displays, step 2 opens a package, LOAD sends it. A view over
// UpgradeSession; the buttons that start an exchange are disabled while one
// runs.
class UpgradeWindow : public QDialog {
    Q_OBJECT
  public:
    // Over its own link: the port of the settings, waiting in the event loop.
    explicit UpgradeWindow(QWidget* parent = nullptr);
    // Over a link owned by someone else.
    explicit UpgradeWindow(SignLink& link, QWidget* parent = nullptr);
    ~UpgradeWindow() override;

    UpgradeSession& session() { return *m_session; }

    // The package file dialog, the message boxes and the end of the
    // application, replaceable where no user sits in front of them.
    void setPackageChooser(std::function<QString()> choose) { m_choose = std::move(choose); }
    void setMessageSink(std::function<void(const QString&)> show) { m_show = std::move(show); }
    void setApplicationEnd(std::function<void()> end) { m_end = std::move(end); }

  signals:
    // One line for the main window's diagnostic log view.
    void logLine(const QString& line);

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    class Observer;
    void build();
    void readVersions();
    void choosePackage();
    void transfer();
    void showRow(int row);
    void setRunning(bool running);

    std::unique_ptr<Port> m_port;
    std::unique_ptr<Waiter> m_waiter;
    std::unique_ptr<SignLink> m_ownLink;
    std::unique_ptr<Observer> m_observer;
    std::unique_ptr<UpgradeSession> m_session;
    std::function<QString()> m_choose;
    std::function<void(const QString&)> m_show;
    std::function<void()> m_end;
    bool m_anyAnswered = false;

    QGroupBox* m_step1 = nullptr;
    QGroupBox* m_step2 = nullptr;
    QPushButton* m_readVersions = nullptr;
    QTreeWidget* m_lv1 = nullptr;
    QPushButton* m_upgrade = nullptr;
    QLineEdit* m_packagePath = nullptr;
    QPushButton* m_loadPackage = nullptr;
    QProgressBar* m_pb1 = nullptr;
};

} // namespace cross
