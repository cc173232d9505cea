#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <array>
#include <string_view>

namespace cross {

// The tables of "history.db". Column order matters: it is the order
// the tables had when entries were first read by position, and it is checked
// when an existing file is opened.
enum class HistoryTable : uint8_t {
    List,
    Bright,
    Bright2,
    NormalTimePeriod,
    SpecialTimePeriod,
    Sn,
    SYNtime,
    Program,
    SendResult,
    DisplayResult,
    SendPlan,
};

struct HistoryColumn {
    std::string_view name;
    std::string_view type;
};

// The automatic number that keys `List` (`Bianhao`) and leads four other
// tables (`Seq`); inserts never write it.
inline constexpr std::string_view kAutoKey = "INTEGER PRIMARY KEY AUTOINCREMENT";

inline constexpr size_t kMaxHistoryColumns = 5;

struct HistoryTableDef {
    HistoryTable table;
    std::string_view name;
    std::array<HistoryColumn, kMaxHistoryColumns> columns; // unused ones have no name
    // Added after the first files were written: a file may lack it, and
    // gets it with the first send recorded.
    bool addedLater = false;
};

// `Seq` is the automatic key that leads four of the tables; nothing reads
// or writes it. `ID` is the entry's `Bianhao` in every table but `List`.
// `SnSelect` and `Master` hold -1 (yes) or 0 (no). `Datatimes` holds
// "yyyy-MM-dd HH:mm:ss" local time.
inline constexpr std::array kHistoryTables{
    HistoryTableDef{HistoryTable::List,
                    "List",
                    {{{"Bianhao", kAutoKey},
                      {"ID", "TEXT NOT NULL"},
                      {"Datatime", "TEXT NOT NULL"},
                      {"Name", "TEXT NOT NULL"}}}},
    HistoryTableDef{
        HistoryTable::Bright,
        "Bright",
        {{{"ID", "INTEGER NOT NULL"}, {"Bright", "INTEGER"}, {"Brightauto", "INTEGER"}}}},
    HistoryTableDef{
        HistoryTable::Bright2,
        "Bright2",
        {{{"ID", "INTEGER NOT NULL"}, {"Bright", "INTEGER"}, {"Brightauto", "INTEGER"}}}},
    HistoryTableDef{HistoryTable::NormalTimePeriod,
                    "NormalTimePeriod",
                    {{{"ID", "INTEGER NOT NULL"}, {"time1", "TEXT"}}}},
    HistoryTableDef{HistoryTable::SpecialTimePeriod,
                    "SpecialTimePeriod",
                    {{{"Seq", kAutoKey}, {"ID", "INTEGER NOT NULL"}, {"time1", "TEXT"}}}},
    HistoryTableDef{HistoryTable::Sn,
                    "Sn",
                    {{{"Seq", kAutoKey},
                      {"ID", "INTEGER NOT NULL"},
                      {"Sn", "TEXT"},
                      {"SnSelect", "INTEGER"},
                      {"Master", "INTEGER"}}}},
    HistoryTableDef{HistoryTable::SYNtime,
                    "SYNtime",
                    {{{"Seq", kAutoKey}, {"ID", "INTEGER NOT NULL"}, {"Datatimes", "TEXT"}}}},
    HistoryTableDef{HistoryTable::Program,
                    "Program",
                    {{{"Seq", kAutoKey}, {"ID", "INTEGER NOT NULL"}, {"Path", "TEXT"}}}},
    // How the send of an entry ended: one row per entry, written with the
    // entry (`Succeeded` NULL: not ended yet) and set when the send ends.
    // Details of a send (per display, say) belong in tables keyed by entry
    // beside it.
    HistoryTableDef{HistoryTable::SendResult,
                    "SendResult",
                    {{{"ID", "INTEGER PRIMARY KEY"}, {"Succeeded", "INTEGER"}, {"Detail", "TEXT"}}},
                    true},
    // What each display of an entry received, once its send has ended:
    // `Received` 1 when it got everything, else `Missed` the steps it
    // missed (their names, comma-separated) and `Why` the first failure.
    HistoryTableDef{HistoryTable::DisplayResult,
                    "DisplayResult",
                    {{{"ID", "INTEGER NOT NULL"},
                      {"Sn", "TEXT"},
                      {"Received", "INTEGER"},
                      {"Missed", "TEXT"},
                      {"Why", "TEXT"}}},
                    true},
    // What the send of an entry put on the line, as one value (CBOR): the
    // displays, the sync master, the settings sent and every record with its
    // bitmap bytes. A resend repeats it. Entries recorded before have none.
    HistoryTableDef{HistoryTable::SendPlan,
                    "SendPlan",
                    {{{"ID", "INTEGER PRIMARY KEY"}, {"Plan", "BLOB"}}},
                    true},
};

inline const HistoryTableDef& historyTable(HistoryTable table) {
    return kHistoryTables[size_t(table)];
}

// Clearing the whole history empties the tables in this order.
inline constexpr std::array kHistoryClearOrder{
    HistoryTable::List,       HistoryTable::Bright,
    HistoryTable::Bright2,    HistoryTable::NormalTimePeriod,
    HistoryTable::Sn,         HistoryTable::SpecialTimePeriod,
    HistoryTable::SYNtime,    HistoryTable::Program,
    HistoryTable::SendResult, HistoryTable::DisplayResult,
    HistoryTable::SendPlan,
};

// Indexes: every companion table is read and deleted by entry; the newest
// entry of a kind is looked up by kind and time. The newest-first list
// follows `Bianhao`, the table's own key, and needs none.
inline constexpr std::array<std::string_view, 8> kHistoryIndexes{
    "CREATE INDEX ListKindTime ON List (ID, Datatime)",
    "CREATE INDEX BrightEntry ON Bright (ID)",
    "CREATE INDEX Bright2Entry ON Bright2 (ID)",
    "CREATE INDEX NormalTimePeriodEntry ON NormalTimePeriod (ID)",
    "CREATE INDEX SpecialTimePeriodEntry ON SpecialTimePeriod (ID)",
    "CREATE INDEX SnEntry ON Sn (ID)",
    "CREATE INDEX SYNtimeEntry ON SYNtime (ID)",
    "CREATE INDEX ProgramEntry ON Program (ID)",
};

// CREATE TABLE statement of a table.
QString historyTableSql(const HistoryTableDef& def);
// INSERT statement for every column but the automatic key, in column order,
// one bound parameter each.
QString historyInsertSql(const HistoryTableDef& def);

// What `prepareHistorySchema` found.
enum class SchemaState {
    Ready,   // the tables with their columns (a table added later may be missing)
    Created, // the file held no table; the tables were created
    Foreign, // the file holds other tables or columns, or triggers or views: not touched
};
struct SchemaCheck {
    SchemaState state = SchemaState::Ready;
    QString detail;  // what does not match (Foreign)
    QSqlError error; // set when the file could not be read or written
    // The tables added later that the file lacks.
    QList<HistoryTable> missing;
};

// A file without any table gets the tables and their indexes in one
// transaction; a file with tables is only checked, never changed. The
// program creates no trigger and no view: a file that holds one is refused,
// since it could change what every statement does.
SchemaCheck prepareHistorySchema(QSqlDatabase& db);

// Creates a table added later, inside the caller's write transaction.
QSqlError createAddedTable(QSqlDatabase& db, HistoryTable table);

} // namespace cross
