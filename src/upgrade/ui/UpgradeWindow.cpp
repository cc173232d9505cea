/*
 * Builds the upgrade dialog and routes its three buttons to an UpgradeSession, which reports back
 * through a private Observer that drives the progress bar, the message sink, the logLine signal,
 * the version table and the application end. The window either owns a port, an event-loop waiter
 * and a link built from the port settings, or runs its session over a link passed in. Each button
 * handler wraps its session call in setRunning(true) and setRunning(false), so the start buttons
 * are off while an exchange runs. showEvent resets the session and every control on each
 * non-spontaneous show that finds no exchange running.
 */
#include "upgrade/ui/UpgradeWindow.h"

#include "link/KnownDisplays.h"
#include "link/Port.h"
#include "link/SignLink.h"
#include "link/Waiter.h"
#include "settings/DataFolder.h"
#include "upgrade/UpgradeSession.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace cross {

// Forwards the session's reports to the controls.
class UpgradeWindow::Observer final : public UpgradeObserver {
  public:
    // Keeps a plain reference: the window owns this observer through m_observer, declared before
    // m_session, so the session that calls it is destroyed first.
    explicit Observer(UpgradeWindow& w) : m_w(w) {}
    void progress(int percent) override { m_w.m_pb1->setValue(percent); }
    // Goes through the replaceable std::function members, so a sink or end installed by a setter
    // also receives the session's reports.
    void message(const QString& text) override { m_w.m_show(text); }
    void logLine(const QString& line) override { emit m_w.logLine(line); }
    void rowChanged(int row) override { m_w.showRow(row); }
    void endApplication() override { m_w.m_end(); }

  private:
    UpgradeWindow& m_w;
};

// Members start in declaration order, so m_port and m_waiter exist before the SignLink that takes
// references to them, and m_observer before the session that gets its pointer.
UpgradeWindow::UpgradeWindow(QWidget* parent)
    : QDialog(parent), m_port(std::make_unique<Port>()),
      m_waiter(std::make_unique<EventLoopWaiter>()),
      m_ownLink(std::make_unique<SignLink>(*m_port, *m_waiter, PortSelection::fromSettings())),
      m_observer(std::make_unique<Observer>(*this)),
      m_session(std::make_unique<UpgradeSession>(*m_ownLink, m_observer.get())) {
    build();
}

// Here m_port, m_waiter and m_ownLink stay null; the caller's link must outlive the window.
UpgradeWindow::UpgradeWindow(SignLink& link, QWidget* parent)
    : QDialog(parent), m_observer(std::make_unique<Observer>(*this)),
      m_session(std::make_unique<UpgradeSession>(link, m_observer.get())) {
    build();
}

UpgradeWindow::~UpgradeWindow() = default;

void UpgradeWindow::build() {
    setObjectName(QStringLiteral("frmUpgrade"));
    setWindowTitle(QStringLiteral("UpGrade"));
    // Defaults for the three hooks; build runs in the constructor, so setters called afterwards
    // replace them.
    m_choose = [this] {
        return QFileDialog::getOpenFileName(this, QString(), DataFolder::root(),
                                            QStringLiteral("*.cross"));
    };
    m_show = [this](const QString& text) { QMessageBox::information(this, windowTitle(), text); };
    // Ends the whole application, not only this dialog.
    m_end = [] { QCoreApplication::quit(); };

    m_step1 = new QGroupBox(QStringLiteral("Step1"), this);
    m_step1->setObjectName(QStringLiteral("grp1"));
    m_readVersions = new QPushButton(QStringLiteral("CHECK MY CURRENT VERSION"), m_step1);
    m_readVersions->setObjectName(QStringLiteral("btn1"));
    m_lv1 = new QTreeWidget(m_step1);
    m_lv1->setObjectName(QStringLiteral("lv1"));
    m_lv1->setHeaderLabels(
        {QStringLiteral("CROSS"), QStringLiteral("VERSION"), QStringLiteral("UPGRADE")});
    m_lv1->setRootIsDecorated(false);
    m_lv1->setSelectionMode(QAbstractItemView::NoSelection);
    m_lv1->header()->setSectionResizeMode(QHeaderView::Stretch);
    auto* step1 = new QVBoxLayout(m_step1);
    step1->addWidget(m_readVersions);
    step1->addWidget(m_lv1);

    m_step2 = new QGroupBox(QStringLiteral("Step2"), this);
    m_step2->setObjectName(QStringLiteral("grp2"));
    m_upgrade = new QPushButton(QStringLiteral("UPGRADE MY VERSION "), m_step2);
    m_upgrade->setObjectName(QStringLiteral("btn2"));
    m_packagePath = new QLineEdit(m_step2);
    m_packagePath->setObjectName(QStringLiteral("Edit1"));
    // The path of the package opened by "UPGRADE MY VERSION": LOAD sends that package.
    m_packagePath->setReadOnly(true);
    m_loadPackage = new QPushButton(QStringLiteral("LOAD"), m_step2);
    m_loadPackage->setObjectName(QStringLiteral("btn3"));
    auto* step2 = new QHBoxLayout(m_step2);
    step2->addWidget(m_upgrade);
    step2->addWidget(m_packagePath, 1);
    step2->addWidget(m_loadPackage);

    m_pb1 = new QProgressBar(this);
    m_pb1->setObjectName(QStringLiteral("pb1"));
    m_pb1->setRange(0, 100);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_step1, 1);
    layout->addWidget(m_step2);
    layout->addWidget(m_pb1);
    resize(560, 400);

    connect(m_readVersions, &QPushButton::clicked, this, &UpgradeWindow::readVersions);
    connect(m_upgrade, &QPushButton::clicked, this, &UpgradeWindow::choosePackage);
    connect(m_loadPackage, &QPushButton::clicked, this, &UpgradeWindow::transfer);
    // LOAD follows the path field, but stays off while the session reports an exchange running.
    connect(m_packagePath, &QLineEdit::textChanged, this, [this] {
        m_loadPackage->setEnabled(!m_packagePath->text().isEmpty() && !m_session->running());
    });
}

void UpgradeWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Restoring a minimised window is no new start.
    if (event->spontaneous() || m_session->running())
        return;
    m_session->Reset(ListKnownDisplays());
    m_anyAnswered = false;
    m_pb1->setValue(0);
    m_packagePath->clear();
    m_lv1->clear();
    // The table was just cleared, so showRow recreates one item per session row.
    for (int i = 0; i < m_session->rows().size(); ++i)
        showRow(i);
    setRunning(false);
}

void UpgradeWindow::showRow(int row) {
    const UpgradeRow& r = m_session->rows().at(row);
    // Appends empty items until the index exists: a report for row 2 with one item present adds
    // two and fills the last.
    while (m_lv1->topLevelItemCount() <= row)
        m_lv1->addTopLevelItem(new QTreeWidgetItem(m_lv1));
    QTreeWidgetItem* item = m_lv1->topLevelItem(row);
    item->setText(0, r.serial);
    item->setText(1, r.version);
    item->setText(2, r.upgrade);
}

void UpgradeWindow::setRunning(bool running) {
    m_readVersions->setEnabled(!running);
    // The upgrade button needs at least one display to have answered a version read.
    m_upgrade->setEnabled(!running && m_anyAnswered);
    m_loadPackage->setEnabled(!running && !m_packagePath->text().isEmpty());
}

void UpgradeWindow::readVersions() {
    setRunning(true);
    // ReadVersions runs first and is then ORed with the old flag, so a later read that nobody
    // answers does not disable step 2 again.
    m_anyAnswered = m_session->ReadVersions() || m_anyAnswered;
    setRunning(false);
}

void UpgradeWindow::choosePackage() {
    const QString path = m_choose();
    if (path.isEmpty())
        return;
    setRunning(true);
    // The path is shown before the package opens; on failure it is cleared, and the closing
    // setRunning(false) then leaves LOAD disabled.
    m_packagePath->setText(path);
    if (!m_session->OpenPackage(path))
        m_packagePath->clear();
    setRunning(false);
}

void UpgradeWindow::transfer() {
    setRunning(true);
    // The outcome arrives through the observer; the window only re-enables the buttons once
    // Transfer returns.
    m_session->Transfer();
    setRunning(false);
}

} // namespace cross
