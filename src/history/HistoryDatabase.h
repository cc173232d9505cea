#pragma once

#include "history/HistoryKind.h"
#include "history/HistorySchema.h"
#include "history/SendOutcome.h"

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <array>
#include <functional>
#include <limits>
#include <optional>

namespace cross {

// How long a write waits for another program that holds the file before it
// reports the database as locked.
inline constexpr int kHistoryBusyTimeoutMs = 2000;

enum class HistoryError {
    None,
    Locked,   // another program holds the file; nothing was changed
    Unusable, // cannot be opened or written, or is not a history database
    Failed,   // a statement or a file operation failed
    NotFound, // no entry with that number
};

struct HistoryResult {
    HistoryError error = HistoryError::None;
    QString detail; // for the user, empty on success

    bool ok() const { return error == HistoryError::None; }
    static HistoryResult success() { return {}; }
    static HistoryResult failure(HistoryError e, QString why) { return {e, std::move(why)}; }
};

// A value read from the database, or why it could not be read.
template <typename T> struct HistoryValue {
    T value{};
    HistoryResult status;
    bool ok() const { return status.ok(); }
};

// A row of `List`, with how its send ended.
struct HistoryListRow {
    qint64 Bianhao = 0;
    QString ID;       // the kind code, "0".."5"
    QString Datatime; // "yyyy-MM-dd HH:mm:ss"
    QString Name;
    SendOutcome outcome = SendOutcome::NotKept;
    QString outcomeDetail; // what failed first (Failed)
    std::optional<HistoryKind> kind() const { return parseHistoryKind(ID); }
};

// What one display of an entry received (table `DisplayResult`).
struct DisplayReceipt {
    QString serial;
    bool received = false;
    QStringList missed; // the steps it missed (`step::` names)
    QString why;        // the first failure
};

// The size of the list at one moment.
struct HistoryListExtent {
    int count = 0;
    qint64 newest = 0; // `Bianhao` of the newest entry
};
inline constexpr qint64 kEveryEntry = std::numeric_limits<qint64>::max();

// The opening-hours record in which a stored string comes back; only `time1`
// is used.
struct TimePeriod {
    QString time1;
};

// The displays of an entry, in the order they were written.
inline constexpr int kSnStructSize = 101;
struct SnStruct {
    std::array<QString, kSnStructSize> Sn;
    std::array<bool, kSnStructSize> SnSelect{};
    std::array<bool, kSnStructSize> Master{};
    int total = 0;
    // The serial numbers in use, in order.
    QStringList serials() const {
        return QStringList(Sn.begin(), Sn.begin() + std::clamp(total, 0, kSnStructSize));
    }
};

// The time format of `List.Datatime`: four-digit year, then two digits each.
inline constexpr char kHistoryTimeFormat[] = "yyyy-MM-dd HH:mm:ss";

// "history.db" and "temp" of the data folder.
QString historyFilePath();
QString snapshotFolder();

// Told once when a damaged history file was set aside (see `open`): the
// command line prints it, the desktop program shows it. Without a handler
// it goes to the warning log.
void setHistoryNoticeHandler(std::function<void(const QString&)> handler);

// The history database: one SQLite file, opened on first use and kept open.
// Every value reaches SQL as a bound parameter. A new or empty file gets the
// tables; an existing one is used as it is, or refused when its tables are
// not those of a history database. A damaged file (not a database at all,
// or one SQLite reports as corrupt) is kept beside as
// "history.db.damaged-<time>" and a new history is started; the notice
// handler says so.
class HistoryDatabase {
  public:
    explicit HistoryDatabase(QString file = historyFilePath(), QString temp = snapshotFolder(),
                             int busyTimeoutMs = kHistoryBusyTimeoutMs);
    ~HistoryDatabase();
    HistoryDatabase(const HistoryDatabase&) = delete;
    HistoryDatabase& operator=(const HistoryDatabase&) = delete;

    const QString& file() const { return m_file; }
    const QString& temp() const { return m_temp; }

    // Opens the file and keeps it open; after a failure the next use tries
    // again (the lock may be gone, the file replaced). Every operation calls
    // it first.
    HistoryResult open();
    // The connection, once `open` succeeded.
    QSqlDatabase database() const;

    // One entry is written inside one write transaction. `beginWrite` takes
    // the write lock at once, so a locked file is found before any row.
    HistoryResult beginWrite();
    HistoryResult commit();
    void rollback();

    // `List`.
    // Stores the entry's row with every apostrophe removed from the name;
    // returns the new `Bianhao`. Fails with a clear reason once every entry
    // number has been given (a clear then starts them again).
    HistoryValue<qint64> InsertList(HistoryKind kind, const QString& Datatime, const QString& Nam);
    // Newest first: `limit` rows from `offset` (limit < 0: all) among the
    // entries up to `newest` (the list as it was counted, so that an entry
    // recorded meanwhile does not shift the pages). The statement walks the
    // table's own key backwards: no sorting, however long the history.
    static QString ShowAllListSql(bool withResults = true); // binds newest, limit, offset
    HistoryValue<QList<HistoryListRow>> ShowAllList(int limit = -1, int offset = 0,
                                                    qint64 newest = kEveryEntry);
    // How many entries the list holds and the newest one's number (0 when
    // empty), read together.
    HistoryValue<HistoryListExtent> ListExtent();
    // One entry's row; NotFound when there is none.
    HistoryValue<HistoryListRow> GetList(qint64 id);
    // The newest entry of a kind by `Datatime`; no value when there is none.
    HistoryValue<std::optional<qint64>> NewestOfKind(HistoryKind kind);
    HistoryResult DeleteList(qint64 id);

    // `Bright` (normal program) and `Bright2` (duty program): level 1..3,
    // mode 1 automatic / 2 manual. `GetBright` gives "level,mode" ("3,2"),
    // or "," when the entry has no row.
    HistoryResult InsertBright(qint64 id, int Bright, int Brightauto);
    HistoryValue<QString> GetBright(qint64 id);
    HistoryResult InsertBright2(qint64 id, int Bright, int Brightauto);
    HistoryValue<QString> GetBright2(qint64 id);

    // `NormalTimePeriod`: the 128-character opening-hours string. Of several
    // rows the last one counts.
    HistoryResult InsertNormalTimePeriod(qint64 id, const QString& time1);
    HistoryValue<TimePeriod> GetNormalTimePeriod(qint64 id);

    // `SpecialTimePeriod`: the special-days string; of several rows the
    // first one counts.
    HistoryResult InsertSpecialTimePeriod(qint64 id, const QString& time1);
    HistoryValue<QString> GetSpecialTimePeriod(qint64 id);

    // `Sn`: one row per display of the send. `GetSn` keeps the first 101.
    HistoryResult InsertSn(qint64 id, const QString& Sn, bool SnSelect, bool Master);
    HistoryValue<SnStruct> GetSn(qint64 id);
    HistoryResult DeleteSn(qint64 id);

    // `SYNtime`: the date and time of recording. An invalid date-time when
    // the entry has none.
    HistoryResult InserttimeField(qint64 id, const QDateTime& datetime);
    HistoryValue<QDateTime> GettimeField(qint64 id);

    // `Program`: the path of the entry's program snapshot.
    HistoryResult InsertProgram(qint64 id, const QString& Path);
    HistoryValue<QString> GetProgram(qint64 id);

    // `SendResult`: how the send of an entry ended. The row is written with
    // the entry, before the first byte (unfinished; a file that lacks the
    // table gets it then), and set when the send has ended.
    HistoryResult InsertSendResult(qint64 id);
    HistoryResult SetSendResult(qint64 id, bool succeeded, const QString& detail);
    // `DisplayResult`: what each display received, written once the send
    // has ended (a file that lacks the table gets it then). An entry
    // recorded before has none.
    HistoryResult SetDisplayResults(qint64 id, const QList<DisplayReceipt>& receipts);
    HistoryValue<QList<DisplayReceipt>> GetDisplayResults(qint64 id);
    // `SendPlan`: what the send of an entry put on the line, as the send
    // encoded it; none for an entry recorded before plans were kept (a file
    // that lacks the table gets it with the first send recorded).
    HistoryResult InsertSendPlan(qint64 id, const QByteArray& plan);
    HistoryValue<std::optional<QByteArray>> GetSendPlan(qint64 id);

    // Clears the whole history: the tables in their clearing order in one
    // transaction, then every file under "temp". Nothing is deleted when the
    // tables cannot be cleared. Entry numbers go on from the last one given,
    // unless they ran out: then they start again from 1.
    HistoryResult ClearHistory();

  private:
    HistoryResult openFile();
    // Whether `List` has given the largest entry number there is.
    bool numbersUsedUp();
    // Keeps a damaged file (and its journal) beside as
    // "history.db.damaged-<time>"; false when it cannot be moved.
    bool setDamagedFileAside(const QString& why);
    HistoryResult failure(const QSqlError& error, const QString& what);
    HistoryResult exec(const QString& sql, const QVariantList& values, const QString& what);
    template <typename T, typename Read>
    HistoryValue<T> select(const QString& sql, const QVariantList& values, const QString& what,
                           Read read);
    HistoryResult insert(HistoryTable table, const QVariantList& values);
    HistoryValue<QString> getBright(HistoryTable table, qint64 id);
    HistoryResult deleteRows(HistoryTable table, qint64 id);
    HistoryResult deleteAllRows(HistoryTable table);
    HistoryResult deleteSnapshotFiles();

    QString m_file;
    QString m_temp;
    QString m_connection;
    int m_busyTimeoutMs;
    bool m_ready = false; // open, with the tables
    // Creates a table added later when the file lacks it.
    HistoryResult ensureAddedTable(HistoryTable table);
    bool m_sendResults = false;    // the file has `SendResult`
    QList<HistoryTable> m_missing; // tables added later that the file lacks
    QSqlError m_damage;            // why the last open found the file damaged
};

} // namespace cross
