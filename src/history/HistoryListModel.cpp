/*
 * Serves the history list as a four-column Qt table model that reads rows lazily in pages of
 * kPageRows. Pages and per-entry display receipts are cached until refresh or release discards
 * them. refresh stores the extent (count and newest entry) that bounds both rowCount and every
 * page query, so the view keeps one snapshot until refreshed; outdated compares a fresh extent
 * with it. Each cell is built from entry(), the kind names from setKindNames and the receipts,
 * formatted by ReceiptLines and ReceiptSummary.
 */
#include "history/HistoryListModel.h"

#include "link/SendProgress.h"
#include "settings/Localization.h"
#include "settings/SettingsKeys.h"

#include <QColor>

namespace cross {

HistoryListModel::HistoryListModel(HistoryDatabase& db, QObject* parent)
    : QAbstractTableModel(parent),
      m_db(db), m_titles{QStringLiteral("Datatime"), QStringLiteral("Name"),
                         QStringLiteral("Result"), QStringLiteral("Displays")} {}

HistoryResult HistoryListModel::refresh() {
    // Resetting around the clear stops views from keeping indexes into dropped pages; a failed
    // count leaves a zero extent, so the list shows empty.
    beginResetModel();
    m_pages.clear();
    m_receipts.clear();
    m_pageError.clear();
    const HistoryValue<HistoryListExtent> extent = m_db.ListExtent();
    m_extent = extent.ok() ? extent.value : HistoryListExtent{};
    endResetModel();
    return extent.status;
}

bool HistoryListModel::outdated() {
    const HistoryValue<HistoryListExtent> now = m_db.ListExtent();
    // A failed count does not count as outdated, so a database error alone does not prompt a
    // refresh.
    return now.ok() && (now.value.newest != m_extent.newest || now.value.count != m_extent.count);
}

void HistoryListModel::release() {
    beginResetModel();
    m_pages.clear();
    m_receipts.clear();
    m_extent = {};
    endResetModel();
}

const QList<HistoryListRow>* HistoryListModel::page(int number) const {
    if (const auto it = m_pages.constFind(number); it != m_pages.constEnd())
        return &*it;
    // Page n starts at row n*kPageRows and is queried with the same newest value as the count, so
    // later pages match the rows counted at refresh.
    const auto rows = m_db.ShowAllList(kPageRows, number * kPageRows, m_extent.newest);
    if (!rows.ok()) {
        // A failed page is not cached, so the next request retries the database; pageError
        // reflects only the latest read.
        m_pageError = rows.status.detail;
        return nullptr;
    }
    m_pageError.clear();
    return &*m_pages.insert(number, rows.value);
}

std::optional<HistoryListRow> HistoryListModel::entry(int row) const {
    if (row < 0 || row >= m_extent.count)
        return std::nullopt;
    // Example: row 600 is in page 2 (600/256) at position 88 (600%256); a page returning fewer
    // rows than that gives nullopt.
    const QList<HistoryListRow>* rows = page(row / kPageRows);
    const int at = row % kPageRows;
    if (!rows || at >= rows->size())
        return std::nullopt;
    return (*rows)[at];
}

void HistoryListModel::setKindNames(const HistoryKindNames& names) {
    m_kindNames = names;
    // With no rows there is no valid index range to signal.
    if (m_extent.count > 0)
        emit dataChanged(index(0, NameColumn), index(m_extent.count - 1, NameColumn));
}

void HistoryListModel::setTitles(const QString& time, const QString& name, const QString& result,
                                 const QString& displays) {
    m_titles[TimeColumn] = time;
    m_titles[NameColumn] = name;
    m_titles[ResultColumn] = result;
    m_titles[DisplaysColumn] = displays;
    emit headerDataChanged(Qt::Horizontal, TimeColumn, DisplaysColumn);
}

const QList<DisplayReceipt>& HistoryListModel::receipts(const HistoryListRow& row) const {
    if (const auto it = m_receipts.constFind(row.Bianhao); it != m_receipts.constEnd())
        return *it;
    // Cached per Bianhao, so the tool tip and the summary column share one read until refresh or
    // release.
    return *m_receipts.insert(row.Bianhao, m_db.GetDisplayResults(row.Bianhao).value);
}

int HistoryListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_extent.count;
}

int HistoryListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QStringList ReceiptLines(const QList<DisplayReceipt>& receipts) {
    QStringList lines;
    for (const DisplayReceipt& r : receipts) {
        // A display either received everything, missed without any step listed, or missed listed
        // steps, the last also showing the reason.
        if (r.received) {
            lines << MessageText("SendDisplayOk").arg(r.serial);
        } else if (r.missed.isEmpty()) {
            lines << MessageText("SendDisplayNothing").arg(r.serial);
        } else {
            lines << MessageText("SendDisplayMissed").arg(r.serial, StepListText(r.missed), r.why);
        }
    }
    return lines;
}

QString ReceiptSummary(const QList<DisplayReceipt>& receipts) {
    QStringList parts;
    for (const DisplayReceipt& r : receipts) {
        if (r.received) {
            parts << MessageText("HistoryDisplayOk").arg(r.serial);
        } else if (r.missed.isEmpty()) {
            parts << MessageText("HistoryDisplayNothing").arg(r.serial);
        } else {
            parts << MessageText("HistoryDisplayMissed").arg(r.serial, StepListText(r.missed));
        }
    }
    return parts.join(QStringLiteral("; "));
}

QVariant HistoryListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const bool result = index.column() == ResultColumn;
    const bool displays = index.column() == DisplaysColumn;
    // Time and name cells answer only the display role; result and displays cells also answer tool
    // tip and colour. Other roles return before any page is read.
    if (role != Qt::DisplayRole &&
        !((result || displays) && (role == Qt::ToolTipRole || role == Qt::ForegroundRole)))
        return {};
    const std::optional<HistoryListRow> row = entry(index.row());
    if (!row)
        return {};
    if (displays) {
        switch (role) {
        case Qt::ToolTipRole: {
            const QStringList lines = ReceiptLines(receipts(*row));
            return lines.isEmpty() ? QVariant() : lines.join(QLatin1Char('\n'));
        }
        case Qt::ForegroundRole:
            // Failed sends show red; other outcomes keep the view's default colour.
            return row->outcome == SendOutcome::Failed ? QVariant(QColor(200, 0, 0)) : QVariant();
        default:
            return ReceiptSummary(receipts(*row));
        }
    }
    if (!result)
        return index.column() == TimeColumn ? row->Datatime : ShownEntryName(*row, m_kindNames);
    const SendOutcomeRow& outcome = sendOutcomeRow(row->outcome);
    switch (role) {
    case Qt::ToolTipRole: {
        // What each display received, read when asked for.
        QStringList tip = ReceiptLines(receipts(*row));
        if (!row->outcomeDetail.isEmpty())
            tip.prepend(row->outcomeDetail);
        return tip.isEmpty() ? QVariant() : tip.join(QLatin1Char('\n'));
    }
    case Qt::ForegroundRole:
        return row->outcome == SendOutcome::Failed ? QVariant(QColor(200, 0, 0)) : QVariant();
    default:
        // An outcome without a message key shows nothing; one whose key has no translation falls
        // back to its built-in word.
        if (outcome.messageKey.empty())
            return {};
        const QString text = Messages::text(outcome.messageKey);
        return text.isEmpty() ? qs(outcome.word) : text;
    }
}

QVariant HistoryListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < ColumnCount)
        return m_titles[section];
    // Vertical headers and other roles keep Qt's defaults.
    return QAbstractTableModel::headerData(section, orientation, role);
}

} // namespace cross
