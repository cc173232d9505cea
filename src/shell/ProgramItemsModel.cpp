/*
 * Mirrors one program's committed items as list rows. shown() builds caption and check-mark rows
 * from the desk's model. sync compares these with m_rows, which rowCount and data answer from, and
 * announces the smallest change it recognises. A check set in the list goes back to the desk
 * through setChecked and does not edit m_rows.
 */
#include "shell/ProgramItemsModel.h"

#include "shell/Desk.h"

#include <algorithm>

namespace cross {

ProgramItemsModel::ProgramItemsModel(Desk& desk, ProgramKind kind, QObject* parent)
    : QAbstractListModel(parent), m_desk(desk), m_kind(kind) {}

std::vector<ProgramItemsModel::Row> ProgramItemsModel::shown() const {
    const ProgramTable& table = m_desk.model().programs[size_t(m_kind)];
    std::vector<Row> rows;
    // Only the first committed() entries become rows; any entries past them are not listed.
    for (int i = 0; i < table.committed(); ++i) {
        const ProgramEntry& e = table.entries[size_t(i)];
        rows.push_back({ItemListText(e, table.slot[size_t(i)]), e.checked});
    }
    return rows;
}

void ProgramItemsModel::sync() {
    std::vector<Row> now = shown();
    if (now == m_rows)
        return;
    const int n = int(now.size());
    if (now.size() == m_rows.size()) {
        // Sizes are equal but the rows differ, so both scans stop at a differing row: [A,B,C] to
        // [A,X,C] gives first = last = 1 and one dataChanged for row 1.
        int first = 0;
        while (now[size_t(first)] == m_rows[size_t(first)])
            ++first;
        int last = n - 1;
        while (now[size_t(last)] == m_rows[size_t(last)])
            --last;
        m_rows = std::move(now);
        emit dataChanged(index(first), index(last));
        return;
    }
    // Exactly one row was appended and the old rows are unchanged, e.g. [A,B] to [A,B,C]: row n-1
    // = 2 is inserted. Removals, moves and any other change reset the model.
    if (now.size() == m_rows.size() + 1 && std::equal(m_rows.begin(), m_rows.end(), now.begin())) {
        beginInsertRows({}, n - 1, n - 1);
        m_rows = std::move(now);
        endInsertRows();
        return;
    }
    beginResetModel();
    m_rows = std::move(now);
    endResetModel();
}

int ProgramItemsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ProgramItemsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const Row& e = m_rows[size_t(index.row())];
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return e.text;
    if (role == Qt::CheckStateRole)
        return e.checked ? Qt::Checked : Qt::Unchecked;
    return {};
}

bool ProgramItemsModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::CheckStateRole)
        return false;
    // The desk applies the mark. The row is then redrawn from m_rows, which only sync replaces, so
    // a mark the desk refused reads back unchanged.
    m_desk.setChecked(m_kind, index.row(), value.toInt() == Qt::Checked);
    // The run decides: a duty item stays checked, and the row says so.
    emit dataChanged(index, index);
    return true;
}

Qt::ItemFlags ProgramItemsModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
}

} // namespace cross
