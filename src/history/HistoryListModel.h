#pragma once

#include "history/HistoryDatabase.h"
#include "history/HistoryKindNames.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <optional>

namespace cross {

// The history list (`ShowAllList`), newest first, read a page at a time as
// the view asks for rows: opening a history of years costs one count and the
// first page. The list is the one counted at the last `refresh`; entries
// recorded since appear at the next one. Three columns, `Datatime`, the
// name (its kind's name in the language in force, else `Name`), how the
// send ended (as its tool tip the reason of a failed one and what each
// display received) and, short, what each display received; every row's
// `Bianhao` and kind through `entry`.
// What each display of an entry received, one line each in the user's
// language (empty for an entry recorded before results were kept).
QStringList ReceiptLines(const QList<DisplayReceipt>& receipts);
// The same on one line, short, for the list's column: "LD010-0006 ✓,
// LD010-0007 missed: program".
QString ReceiptSummary(const QList<DisplayReceipt>& receipts);

class HistoryListModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    enum Column { TimeColumn, NameColumn, ResultColumn, DisplaysColumn, ColumnCount };
    static constexpr int kPageRows = 256;

    explicit HistoryListModel(HistoryDatabase& db, QObject* parent = nullptr);

    // Counts the entries again and forgets the pages read. On failure the
    // list is empty and the reason returned.
    HistoryResult refresh();
    // Whether an entry was recorded or the history cleared since `refresh`.
    bool outdated();
    // Empties the list without reading, so no statement stays open while
    // nobody looks.
    void release();

    std::optional<HistoryListRow> entry(int row) const;
    // Why the last page could not be read, empty when it could.
    const QString& pageError() const { return m_pageError; }

    // `HISTORYTIME`, `HISTORYNAME`, `HISTORYRESULT` and `HISTORYDISPLAYS`.
    void setTitles(const QString& time, const QString& name, const QString& result,
                   const QString& displays);
    // What each display of the entry of `row` received (read once per
    // refresh).
    const QList<DisplayReceipt>& receipts(const HistoryListRow& row) const;
    // The kind names of the language in force.
    void setKindNames(const HistoryKindNames& names);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  private:
    const QList<HistoryListRow>* page(int number) const;

    HistoryDatabase& m_db;
    HistoryListExtent m_extent;
    mutable QHash<int, QList<HistoryListRow>> m_pages;
    mutable QString m_pageError;
    mutable QHash<qint64, QList<DisplayReceipt>> m_receipts;
    QString m_titles[ColumnCount];
    HistoryKindNames m_kindNames;
};

} // namespace cross
