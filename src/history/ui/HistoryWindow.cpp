/*
 * Builds a non-modal dialog over a HistoryListModel of the recorded sends and turns its buttons,
 * double-clicks and hidden buttons into signals; the owner does the restores, resends and
 * clearing, then hands the outcome back through report() and cleared(). The grid rereads the
 * database on every show and on reactivation when the model says it is outdated. The model lets go
 * of the database on hide and before a clear. m_changesEnabled is shared state: the restore and
 * clear buttons follow it directly, while the resend button is worked out again by
 * followSelection() each time the selection or that flag changes.
 */
#include "history/ui/HistoryWindow.h"

#include "settings/Localization.h"
#include "settings/ui/Question.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

namespace cross {

namespace {

// The hidden restore actions, in button order.
struct HiddenAction {
    // The object name given to the hidden button; the button carries no text of its own.
    const char* name;
    NewestRestore which;
};
// Entry i goes to m_hidden[i]. The constructor's loop runs over m_hidden.size(), which is 3, so
// this array must hold at least three entries.
constexpr HiddenAction kHiddenActions[] = {
    {"Button1", NewestRestore::Both},
    {"Button2", NewestRestore::Normal},
    {"Button3", NewestRestore::Duty},
};

constexpr int kTimeColumnWidth = 150;
constexpr int kNameColumnWidth = 170;
constexpr int kResultColumnWidth = 90;
constexpr int kDisplaysColumnWidth = 330;
// The grid's minimum height in rows. With a font 16 pixels high a row is 22 pixels, so the minimum
// height is 308.
constexpr int kVisibleRows = 14;

// The label is never shown. It only carries a text that is translated with the window and read
// back through text(). It is parented to the window, so it is deleted with it.
QLabel* hiddenText(const char* name, const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->hide();
    return l;
}

// setAutoDefault(false) keeps a focused button from becoming the dialog's default, so Enter does
// not restore or clear. The icon comes from the parent's style.
QPushButton* imageButton(const char* name, QStyle::StandardPixmap icon, const QString& text,
                         const QString& hint, QWidget* parent) {
    auto* b = new QPushButton(parent->style()->standardIcon(icon), text, parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(hint);
    b->setAutoDefault(false);
    return b;
}

} // namespace

// m_db is held by reference, so the database must outlive the window. m_ask and m_tell are
// defaults that setQuestion and setMessage can replace.
HistoryWindow::HistoryWindow(HistoryDatabase& db, QWidget* parent) : QDialog(parent), m_db(db) {
    setObjectName(QStringLiteral("frmHistory"));
    setWindowTitle(QStringLiteral("History"));
    m_model = new HistoryListModel(db, this);
    m_ask = [this](const QString& question) { return AskQuestion(this, question); };
    m_tell = [this](const QString& text) {
        // The warning is parented to the owner window when there is one. report() closes this
        // dialog just before telling.
        QMessageBox::warning(parentWidget() ? parentWidget() : this, Messages::text("SystemMSG"),
                             text);
    };

    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setModel(m_model);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setAlternatingRowColors(true);
    m_grid->setWordWrap(false);
    m_grid->verticalHeader()->hide();
    // Fixed row heights: the view never measures the rows it does not show.
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
    // What the displays received takes what the other columns leave.
    m_grid->horizontalHeader()->setSectionResizeMode(HistoryListModel::DisplaysColumn,
                                                     QHeaderView::Stretch);
    m_grid->setColumnWidth(HistoryListModel::TimeColumn, kTimeColumnWidth);
    m_grid->setColumnWidth(HistoryListModel::NameColumn, kNameColumnWidth);
    m_grid->setColumnWidth(HistoryListModel::ResultColumn, kResultColumnWidth);
    // With the widths above, the minimum width is 150 + 170 + 90 + 330 + 4 = 744 pixels.
    m_grid->setMinimumSize(kTimeColumnWidth + kNameColumnWidth + kResultColumnWidth +
                               kDisplaysColumnWidth + 4,
                           m_grid->verticalHeader()->defaultSectionSize() * kVisibleRows);
    // A double-click goes through restoreSelected(). That method checks the restore button's
    // enabled state, so double-clicking obeys setChangesEnabled() as the button does.
    connect(m_grid, &QTableView::doubleClicked, this, &HistoryWindow::restoreSelected);
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &HistoryWindow::followSelection);

    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("lblError"));
    m_error->setStyleSheet(QStringLiteral("color: rgb(200, 0, 0);"));
    m_error->setWordWrap(true);
    m_error->hide();

    m_restore =
        imageButton("btn1", QStyle::SP_BrowserReload, QStringLiteral("Restaurer"),
                    QStringLiteral("Remettre en place l'envoi choisi pour le renvoyer"), this);
    connect(m_restore, &QPushButton::clicked, this, &HistoryWindow::restoreSelected);
    m_resend = imageButton(
        "btnResend", QStyle::SP_MediaSeekForward, QStringLiteral("Renvoyer aux enseignes en échec"),
        QStringLiteral("Renvoyer l'envoi choisi aux enseignes qui ne l'ont pas reçu en entier"),
        this);
    connect(m_resend, &QPushButton::clicked, this, &HistoryWindow::resendSelected);
    m_clearAll = imageButton("btnBitBtn3", QStyle::SP_TrashIcon, QStringLiteral("Tout effacer"),
                             QStringLiteral("Effacer tout l'historique des envois"), this);
    connect(m_clearAll, &QPushButton::clicked, this, &HistoryWindow::clearAll);
    // Each hidden button emits newestRequested with its table entry's value. The value is captured
    // by copy, so the lambda does not depend on the loop variable.
    for (size_t i = 0; i < m_hidden.size(); ++i) {
        const HiddenAction& a = kHiddenActions[i];
        m_hidden[i] = new QPushButton(this);
        m_hidden[i]->setObjectName(QLatin1String(a.name));
        m_hidden[i]->hide();
        connect(m_hidden[i], &QPushButton::clicked, this,
                [this, which = a.which] { emit newestRequested(which); });
    }

    m_askClear = hiddenText(
        "lblAskClear",
        QStringLiteral("Effacer tout l'historique des envois et les copies des programmes ?"),
        this);
    m_notRestored =
        hiddenText("lblNotRestored",
                   QStringLiteral("Ces parties de l'envoi n'ont pas pu être remises :"), this);
    m_notCleared =
        hiddenText("lblNotCleared", QStringLiteral("L'historique n'a pas pu être effacé :"), this);
    m_notRead = hiddenText("lblNotRead", QStringLiteral("L'historique n'a pas pu être lu :"), this);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_restore);
    buttons->addWidget(m_resend);
    buttons->addStretch(1);
    buttons->addWidget(m_clearAll);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addWidget(m_error);
    layout->addLayout(buttons);
}

HistoryWindow::~HistoryWindow() = default;

// Bringing the window to the front activates it, which can refresh the list through changeEvent()
// when the model is outdated.
void HistoryWindow::showRequested(bool toFront) {
    if (!isVisible())
        show();
    if (toFront) {
        raise();
        activateWindow();
    }
}

// The flag is stored before followSelection() runs, because that call reads it to decide whether
// resend is usable. The grid is disabled as well, so the selection cannot move while changes are
// off.
void HistoryWindow::setChangesEnabled(bool enabled) {
    m_changesEnabled = enabled;
    followSelection();
    m_restore->setEnabled(enabled);
    m_clearAll->setEnabled(enabled);
    for (QPushButton* b : m_hidden)
        b->setEnabled(enabled);
    m_grid->setEnabled(enabled);
}

// The list is reread before the base class shows the window, so every show starts from the
// database as it stands.
void HistoryWindow::showEvent(QShowEvent* event) {
    refresh();
    QDialog::showEvent(event);
}

// While hidden, the model releases its hold on the database. The next show refreshes it again.
void HistoryWindow::hideEvent(QHideEvent* event) {
    m_model->release();
    QDialog::hideEvent(event);
}

void HistoryWindow::changeEvent(QEvent* event) {
    // A send recorded while the window stood open appears when the user
    // comes back to it.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && isVisible() &&
        m_model->outdated())
        refresh();
    QDialog::changeEvent(event);
}

void HistoryWindow::applyMessages() {
    m_model->setTitles(Messages::text("HISTORYTIME"), Messages::text("HISTORYNAME"),
                       Messages::text("HISTORYRESULT"), Messages::text("HISTORYDISPLAYS"));
    m_model->setKindNames(CurrentHistoryKindNames());
}

// Titles and kind names are set first, so the reread rows use the current language. A read failure
// shows the text of the hidden lblNotRead label followed by the detail. Selecting row 0 picks the
// newest entry. An empty list changes no selection and so emits no currentRowChanged, which is why
// followSelection() is called explicitly at the end.
void HistoryWindow::refresh() {
    applyMessages();
    const HistoryResult r = m_model->refresh();
    m_error->setVisible(!r.ok());
    m_error->setText(r.ok() ? QString() : m_notRead->text() + QLatin1Char(' ') + r.detail);
    if (m_model->rowCount() > 0)
        m_grid->selectRow(0);
    m_grid->scrollToTop();
    followSelection();
}

// MissedDisplays is only asked for when changes are enabled. When entry() yields no row, missed
// stays false and the resend button is disabled.
void HistoryWindow::followSelection() {
    bool missed = false;
    if (m_changesEnabled)
        if (const std::optional<HistoryListRow> row = m_model->entry(m_grid->currentIndex().row()))
            missed = !MissedDisplays(m_db, *row).value.isEmpty();
    m_resend->setEnabled(missed);
}

// This checks the button's state rather than the flag, so a call from elsewhere keeps the same
// rule as a click.
void HistoryWindow::resendSelected() {
    if (!m_resend->isEnabled())
        return;
    if (const std::optional<HistoryListRow> row = m_model->entry(m_grid->currentIndex().row()))
        emit resendRequested(*row);
}

void HistoryWindow::restoreSelected() {
    if (!m_restore->isEnabled())
        return;
    if (const std::optional<HistoryListRow> row = m_model->entry(m_grid->currentIndex().row()))
        emit restoreRequested(*row);
}

// The window closes before the problems are gathered. With no problems nothing is told. With two
// problems a and b, the text is the lblNotRestored text, a blank line, then "- a" and "- b" on
// separate lines.
void HistoryWindow::report(const QList<EntryRestore>& done) {
    close();
    QStringList problems;
    for (const EntryRestore& e : done)
        problems << RestoreProblems(e.result);
    if (!problems.isEmpty())
        m_tell(m_notRestored->text() + QStringLiteral("\n\n- ") +
               problems.join(QStringLiteral("\n- ")));
}

// Answering "no" to the question, or a disabled button, does nothing. The release happens before
// the signal so the model holds nothing open on the tables being emptied.
void HistoryWindow::clearAll() {
    if (!m_clearAll->isEnabled() || !m_ask(m_askClear->text()))
        return;
    // No page statement stays open while the tables are emptied.
    m_model->release();
    emit clearRequested();
}

// The list is refreshed whether or not the clear worked, so it shows whatever remains before any
// failure is told.
void HistoryWindow::cleared(const HistoryResult& result) {
    refresh();
    if (!result.ok())
        m_tell(m_notCleared->text() + QStringLiteral("\n\n") + result.detail);
}

} // namespace cross
