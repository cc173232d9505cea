/*
 * Builds the modal "SELECT THE CROSSES" dialog as a view over a DisplaySelection owned elsewhere.
 * A click on a list box or on a sync answer goes to the selection first, and then refresh()
 * redraws every widget from the selection's state, so the boxes show what the selection decided,
 * not what was clicked. The m_refreshing flag stops the itemChanged signals that refresh() itself
 * causes from reaching Click again. On "OK", the selection is asked for a refusal, which is shown
 * through m_show, and the dialog is accepted only when there is none.
 */
#include "send/ui/DisplaySelectionWindow.h"

#include "send/DisplaySelection.h"
#include "settings/Localization.h"
#include "settings/ui/YesNoChoice.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace cross {

namespace {
// These are the ids of the yes and no buttons in m_answer. The idClicked handler and refresh()
// both rely on them, so they must match the ids YesNoChoice gives its buttons.
constexpr int kYes = 0;
constexpr int kNo = 1;
constexpr int kWidth = 380;
} // namespace

DisplaySelectionWindow::DisplaySelectionWindow(DisplaySelection& selection, QWidget* parent)
    : QDialog(parent), m_selection(selection) {
    setObjectName(QStringLiteral("FRegeditShow"));
    setWindowTitle(QStringLiteral("SELECT THE CROSSES"));
    m_show = [this](const QString& text) {
        QMessageBox::information(this, Messages::text("SystemMSG"), text);
    };

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("CheckListBox1"));
    m_list->setMinimumHeight(160);
    // itemChanged also fires when refresh() sets flags, text or check states, so the flag check
    // keeps those changes from being treated as user clicks.
    connect(m_list, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (m_refreshing)
            return;
        // The selection decides which boxes end up ticked.
        m_selection.Click(m_list->row(item));
        // A single click can change rows other than the one clicked, so the whole list is redrawn
        // from the selection.
        refresh();
    });

    m_syncQuestion =
        YesNoChoice(QStringLiteral("rg1"),
                    QStringLiteral("YOU HAVE CHOSEN MORE THAN ONE CROSS ,WOULD YOU WANT TO "
                                   "SYNCHRONIZE THEM?  "),
                    &m_answer, this);
    // The answer can change the master text and the enabled state, so the dialog refreshes after
    // storing it.
    connect(m_answer, &QButtonGroup::idClicked, this, [this](int id) {
        m_selection.setSyncAnswer(id == kYes);
        refresh();
    });

    m_lbl3 = new QLabel(QStringLiteral("IS THE MASTER CROSS"), this);
    m_lbl3->setObjectName(QStringLiteral("lbl3"));
    // The label stays hidden; only its text is used, as the prefix passed to masterText when edt1
    // is filled.
    m_lbl3->hide();
    m_edt1 = new QLineEdit(this);
    m_edt1->setObjectName(QStringLiteral("edt1"));
    m_edt1->setReadOnly(true);

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("Button1"));
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &DisplaySelectionWindow::confirm);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_ok);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addWidget(m_syncQuestion);
    layout->addWidget(m_edt1);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // The question in the box's title sets the width.
    m_list->setMinimumWidth(kWidth);
}

void DisplaySelectionWindow::refresh() {
    m_refreshing = true;
    const QList<DisplaySelection::Row>& rows = m_selection.rows();
    // Items are rebuilt only when the row count changes; otherwise the existing items are updated
    // in place below.
    if (m_list->count() != rows.size()) {
        m_list->clear();
        for (const DisplaySelection::Row& r : rows) {
            auto* item = new QListWidgetItem(r.display.serial, m_list);
            if (!r.display.usable)
                item->setToolTip(r.display.problem());
        }
    }
    for (int i = 0; i < rows.size(); ++i) {
        QListWidgetItem* item = m_list->item(i);
        item->setText(rows[i].display.serial);
        // An unusable display keeps its check box but is not enabled, so its row is greyed out and
        // cannot be toggled.
        Qt::ItemFlags flags = Qt::ItemIsUserCheckable;
        if (rows[i].display.usable)
            flags |= Qt::ItemIsEnabled;
        item->setFlags(flags);
        item->setCheckState(rows[i].ticked ? Qt::Checked : Qt::Unchecked);
    }
    m_syncQuestion->setEnabled(m_selection.syncPossible());
    m_answer->button(m_selection.syncAnswer() ? kYes : kNo)->setChecked(true);
    m_edt1->setText(m_selection.masterText(m_lbl3->text()));
    m_refreshing = false;
}

void DisplaySelectionWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Shows started by show() or exec() resync the dialog with the selection before the user sees
    // it.
    if (!event->spontaneous())
        refresh();
}

void DisplaySelectionWindow::confirm() {
    if (const QString refusal = m_selection.refusal(); !refusal.isEmpty()) {
        m_show(refusal);
        return;
    }
    accept();
}

} // namespace cross
