#pragma once

#include "common/ProgramKind.h"
#include "programs/ProgramTable.h"

#include <QAbstractListModel>
#include <vector>

namespace cross {

class Desk;

// The committed items of one program as a Qt item model: one row per item,
// its caption with what the item shows beside it, and its check mark, for
// the program's list. It follows the
// run's programs (`sync` after every change announces only what changed);
// a check mark set in the list goes to the run as a command.
class ProgramItemsModel final : public QAbstractListModel {
    Q_OBJECT
  public:
    ProgramItemsModel(Desk& desk, ProgramKind kind, QObject* parent = nullptr);

    ProgramKind kind() const { return m_kind; }
    // Brings the rows to the program's items: an appended item is inserted,
    // changed captions and marks are announced, anything else resets.
    void sync();

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

  private:
    struct Row {
        QString text;
        bool checked = true;
        bool operator==(const Row&) const = default;
    };
    std::vector<Row> shown() const;

    Desk& m_desk;
    ProgramKind m_kind;
    std::vector<Row> m_rows;
};

} // namespace cross
