/*
 * Shows the known displays as check rows, with FamilyChoice deciding which single row is ticked.
 * Ticking a row moves the tick, while unticking is undone by redrawing from the choice. "OK" only
 * accepts, and the caller reads choice().
 */
#include "send/ui/FamilyChooserWindow.h"
#include "settings/ui/SpokenName.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace cross {

FamilyChooserWindow::FamilyChooserWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormStyle"));
    setWindowTitle(QStringLiteral("Type d'enseigne"));
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("ListView1"));
    m_list->setHeaderHidden(true);
    m_list->setRootIsDecorated(false);
    SetSpokenName(m_list, "SpokenDisplays");
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("Button1"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addWidget(ok);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_list, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) {
        if (item->checkState(0) != Qt::Checked)
            return showChoice(); // a tick is only moved, never removed
        // A row's index matches the choice's index because load() adds one item per entry of
        // serials(), in that order.
        m_choice.tick(m_list->indexOfTopLevelItem(item));
        showChoice();
    });
    resize(260, 280);
}

void FamilyChooserWindow::load(const QStringList& displays) {
    m_choice = FamilyChoice(displays);
    // Signals are blocked so that building the items cannot trigger tick().
    const QSignalBlocker block(m_list);
    m_list->clear();
    for (const QString& serial : m_choice.serials()) {
        auto* item = new QTreeWidgetItem(m_list, {serial});
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
    }
    showChoice();
}

void FamilyChooserWindow::showChoice() {
    // Blocking here keeps setCheckState from calling the itemChanged handler again.
    const QSignalBlocker block(m_list);
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        m_list->topLevelItem(i)->setCheckState(0, m_choice.ticked(i) ? Qt::Checked : Qt::Unchecked);
}

} // namespace cross
