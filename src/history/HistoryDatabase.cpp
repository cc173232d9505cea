/*
 * Keeps the send history in one SQLite file through a Qt SQL connection with a name of its own per
 * object, and keeps snapshot files in a separate folder. Every operation runs through `exec` or
 * `select`, and both call `open` first. `open` checks the file's header, opens the file with a
 * busy timeout and prepares the tables. When SQLite or the header shows damage, it renames the
 * file and its journal aside and starts a new file. Errors become a `HistoryResult` whose kind
 * comes from the SQLite primary code and whose text names the file. Calls share the ready flag,
 * whether `SendResult` exists, the later-added tables the file lacks, and the last damage error.
 */
#include "history/HistoryDatabase.h"

#include "settings/DataFolder.h"
#include "settings/SettingsKeys.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>

namespace cross {
namespace {

// With `QtInfoMsg` as the default level, the `qCDebug` lines below stay silent unless the category
// is enabled through Qt's logging rules.
Q_LOGGING_CATEGORY(lcHistory, "crossdesk.history", QtInfoMsg)

QString tableName(HistoryTable table) {
    return qs(historyTable(table).name);
}

// Primary SQLite result codes that say something to the user.
enum SqliteCode {
    Busy = 5,
    Locked = 6,
    ReadOnly = 8,
    Corrupt = 11,
    Full = 13,
    CantOpen = 14,
    NotADb = 26
};

// The native code may be an extended result code, and its low byte is the primary code. For
// example, SQLite's extended busy code 517 is 0x205, which gives 5 here and so counts as `Busy`.
int primaryCode(const QSqlError& error) {
    return error.nativeErrorCode().toInt() & 0xFF;
}

// Only these two codes make `open` set the file aside. Locked, read-only or unopenable files are
// reported and left in place.
bool isDamage(const QSqlError& error) {
    return primaryCode(error) == Corrupt || primaryCode(error) == NotADb;
}

// Every SQLite database begins with these 16 bytes. SQLite itself takes a
// very short file of anything for an empty database, so a damaged file
// would silently become a new history.
constexpr char kSqliteMagic[] = "SQLite format 3";

// Why the file cannot be a database; empty when it can (missing or empty
// files included).
QString damageOf(const QString& file) {
    // Missing, empty or unreadable files count as undamaged here, so SQLite decides about them in
    // `openFile`.
    QFile f(file);
    if (!f.exists() || f.size() == 0 || !f.open(QIODevice::ReadOnly))
        return {};
    // `sizeof` counts the terminating zero, so all 16 header bytes are compared. A non-empty file
    // shorter than that reads fewer bytes, never matches, and is reported as damaged.
    if (f.read(sizeof kSqliteMagic) == QByteArray(kSqliteMagic, sizeof kSqliteMagic))
        return {};
    return QStringLiteral("it is no SQLite database");
}

// A function-local static holds the one process-wide handler, so setting it later replaces it for
// every database object.
std::function<void(const QString&)>& noticeHandler() {
    static std::function<void(const QString&)> handler;
    return handler;
}

void notice(const QString& text) {
    if (noticeHandler())
        noticeHandler()(text);
    else
        qWarning("%s", qPrintable(text));
}

// Busy and locked files become `Locked`, meaning nothing was changed. Files that cannot be opened,
// written or read as a database become `Unusable`. Every other code becomes `Failed`.
HistoryError classify(const QSqlError& error) {
    switch (primaryCode(error)) {
    case Busy:
    case Locked:
        return HistoryError::Locked;
    case ReadOnly:
    case Corrupt:
    case CantOpen:
    case NotADb:
        return HistoryError::Unusable;
    default:
        return HistoryError::Failed;
    }
}

} // namespace

void setHistoryNoticeHandler(std::function<void(const QString&)> handler) {
    noticeHandler() = std::move(handler);
}

QString historyFilePath() {
    return DataFolder::path(QStringLiteral("history.db"));
}

QString snapshotFolder() {
    return DataFolder::path(QStringLiteral("temp"));
}

// The UUID makes each object's connection name different, so two `HistoryDatabase` objects in one
// process never share or remove each other's Qt connection.
HistoryDatabase::HistoryDatabase(QString file, QString temp, int busyTimeoutMs)
    : m_file(std::move(file)), m_temp(std::move(temp)),
      m_connection(QStringLiteral("history-") + QUuid::createUuid().toString(QUuid::Id128)),
      m_busyTimeoutMs(busyTimeoutMs) {}

// Nothing was registered when no operation ever ran.
HistoryDatabase::~HistoryDatabase() {
    if (!QSqlDatabase::contains(m_connection))
        return;
    {
        // The inner scope destroys this handle before `removeDatabase`, which Qt requires so that
        // no copy of the connection is still alive.
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
}

QSqlDatabase HistoryDatabase::database() const {
    // `false` keeps this call from opening the connection. Before `open` it returns a closed
    // handle.
    return QSqlDatabase::database(m_connection, false);
}

// The operation name `what` appears only in the `Failed` text. Locked and unusable files get a
// message about the file itself.
HistoryResult HistoryDatabase::failure(const QSqlError& error, const QString& what) {
    const HistoryError kind = classify(error);
    const QString file = QDir::toNativeSeparators(m_file);
    QString detail;
    switch (kind) {
    case HistoryError::Locked:
        detail = QStringLiteral("the history %1 is in use by another program (%2)")
                     .arg(file, error.text());
        break;
    case HistoryError::Unusable:
        detail = QStringLiteral("the history %1 cannot be used (%2)").arg(file, error.text());
        break;
    default:
        detail = QStringLiteral("history %1: %2: %3").arg(file, what, error.text());
        break;
    }
    qCDebug(lcHistory).noquote() << detail;
    return HistoryResult::failure(kind, detail);
}

// Once the file is open with its tables, later calls return at once. After a failure `m_ready`
// stays false, so every later operation tries again.
HistoryResult HistoryDatabase::open() {
    if (m_ready)
        return HistoryResult::success();
    QString damage = damageOf(m_file);
    if (damage.isEmpty()) {
        const HistoryResult r = openFile();
        // Only a damage error recorded by `openFile` leads on to setting the file aside. Lock and
        // other failures are returned with the file untouched.
        if (r.ok() || !m_damage.isValid())
            return r;
        damage = m_damage.text();
    }
    // A damaged file is kept for whoever wants to look into it, and the
    // sends go on being recorded in a new one.
    if (!setDamagedFileAside(damage))
        return HistoryResult::failure(
            HistoryError::Unusable,
            QStringLiteral("the history %1 is damaged (%2) and cannot be set aside")
                .arg(QDir::toNativeSeparators(m_file), damage));
    // The second attempt opens a new file where the damaged one was. Its result is returned as it
    // is, so a file is never set aside twice in one call.
    return openFile();
}

HistoryResult HistoryDatabase::openFile() {
    // Clears a damage error left by an earlier attempt, so that an unrelated later failure cannot
    // send a good file aside.
    m_damage = QSqlError();
    if (!QSqlDatabase::contains(m_connection))
        QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    QSqlDatabase db = database();
    // After `rollback` the connection stays open, and only the table check below runs again.
    if (!db.isOpen()) {
        db.setDatabaseName(m_file);
        // SQLite waits up to this many milliseconds for another program's lock before a statement
        // fails with `Busy`.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(m_busyTimeoutMs));
        if (!db.open()) {
            if (isDamage(db.lastError()))
                m_damage = db.lastError();
            const HistoryResult r = failure(db.lastError(), QStringLiteral("open"));
            // An open failure that is not a lock is reported as `Unusable`, even when its code
            // alone would classify as `Failed`.
            return r.error == HistoryError::Locked
                       ? r
                       : HistoryResult::failure(HistoryError::Unusable, r.detail);
        }
    }
    const SchemaCheck check = prepareHistorySchema(db);
    if (check.error.isValid()) {
        db.close();
        if (isDamage(check.error))
            m_damage = check.error;
        return failure(check.error, QStringLiteral("tables"));
    }
    // A database with foreign tables is closed and left where it is, not set aside: it is intact,
    // just not a history.
    if (check.state == SchemaState::Foreign) {
        db.close();
        const HistoryResult r = HistoryResult::failure(
            HistoryError::Unusable,
            QStringLiteral("%1 is not a history database (%2); it was left as it is")
                .arg(QDir::toNativeSeparators(m_file), check.detail));
        qCDebug(lcHistory).noquote() << r.detail;
        return r;
    }
    if (check.state == SchemaState::Created)
        qCDebug(lcHistory).noquote() << "created" << m_file;
    // `m_sendResults` picks which column list the list queries use. `m_missing` tells the readers
    // below which tables they must not query.
    m_sendResults = !check.missing.contains(HistoryTable::SendResult);
    m_missing = check.missing;
    m_ready = true;
    return HistoryResult::success();
}

// The connection is closed first so that no open handle holds the file while it is renamed.
bool HistoryDatabase::setDamagedFileAside(const QString& why) {
    if (QSqlDatabase::contains(m_connection))
        database().close();
    const QString base = m_file + QStringLiteral(".damaged-") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = base;
    // `exists` follows links, so a dangling link would look free. The `isSymLink` test keeps the
    // rename from replacing it. Each taken name adds "~2", then "~3", and so on.
    for (int n = 2; QFileInfo::exists(aside) || QFileInfo(aside).isSymLink(); ++n)
        aside = base + QStringLiteral("~%1").arg(n);
    // When the main file cannot be moved, the journal files are left as they are and the caller
    // reports the file as unusable.
    if (!QFile::rename(m_file, aside))
        return false;
    // The journal belongs to the damaged file: a new file must never take it
    // for its own.
    for (const char* suffix : {"-wal", "-journal"})
        if (QFileInfo::exists(m_file + QLatin1String(suffix)))
            QFile::rename(m_file + QLatin1String(suffix), aside + QLatin1String(suffix));
    // The shared-memory index is removed rather than moved, because SQLite rebuilds it from the
    // WAL when it needs one.
    QFile::remove(m_file + QStringLiteral("-shm"));
    // This runs once for each file set aside, through the handler when one is set.
    notice(QStringLiteral("the history %1 was damaged (%2); it is kept as %3 and a new history "
                          "was started")
               .arg(QDir::toNativeSeparators(m_file), why, QDir::toNativeSeparators(aside)));
    return true;
}

// The values are bound by position, in the order of the `?` marks in `sql`.
HistoryResult HistoryDatabase::exec(const QString& sql, const QVariantList& values,
                                    const QString& what) {
    if (const HistoryResult r = open(); !r.ok())
        return r;
    QSqlQuery q(database());
    if (!q.prepare(sql))
        return failure(q.lastError(), what);
    for (qsizetype i = 0; i < values.size(); ++i)
        q.bindValue(int(i), values[i]);
    if (!q.exec())
        return failure(q.lastError(), what);
    return HistoryResult::success();
}

// `read` gets each row and returns whether to go on. Single-value readers return false after the
// first row. When there is no row, `out.value` keeps its value-initialized default.
template <typename T, typename Read>
HistoryValue<T> HistoryDatabase::select(const QString& sql, const QVariantList& values,
                                        const QString& what, Read read) {
    HistoryValue<T> out;
    out.status = open();
    if (!out.ok())
        return out;
    QSqlQuery q(database());
    // Forward-only, because each result is walked once from start to end.
    q.setForwardOnly(true);
    if (!q.prepare(sql)) {
        out.status = failure(q.lastError(), what);
        return out;
    }
    for (qsizetype i = 0; i < values.size(); ++i)
        q.bindValue(int(i), values[i]);
    if (!q.exec()) {
        out.status = failure(q.lastError(), what);
        return out;
    }
    while (q.next())
        if (!read(q, out.value))
            break;
    // A row-fetch error after a good `exec` still turns the result into a failure, though
    // `out.value` may hold the rows read so far.
    if (q.lastError().isValid())
        out.status = failure(q.lastError(), what);
    return out;
}

// IMMEDIATE takes the write lock at once. A locked file therefore fails here, after the busy
// timeout, as `Locked`, before any row is written.
HistoryResult HistoryDatabase::beginWrite() {
    return exec(QStringLiteral("BEGIN IMMEDIATE"), {}, QStringLiteral("begin"));
}

HistoryResult HistoryDatabase::commit() {
    return exec(QStringLiteral("COMMIT"), {}, QStringLiteral("commit"));
}

// The result of the ROLLBACK is ignored, because the caller is already returning an earlier
// failure.
void HistoryDatabase::rollback() {
    QSqlQuery q(database());
    q.exec(QStringLiteral("ROLLBACK"));
    // A table created in the transaction is gone again: look at the file anew.
    m_ready = false;
}

// List ---------------------------------------------------------------------

HistoryValue<qint64> HistoryDatabase::InsertList(HistoryKind kind, const QString& Datatime,
                                                 const QString& Nam) {
    // `Nam` is copied so that the apostrophes can be removed without touching the caller's string.
    HistoryValue<qint64> out;
    QString name = Nam;
    name.remove(QLatin1Char('\''));
    out.status = insert(HistoryTable::List, {historyKindCode(kind), Datatime, name});
    // The error kind stays `Failed`. Only the text changes, to explain that every entry number is
    // used up and what to do.
    if (out.status.error == HistoryError::Failed && numbersUsedUp()) {
        out.status.detail =
            QStringLiteral("the history %1 has given every entry number (up to %2); clear the "
                           "history to record sends again")
                .arg(QDir::toNativeSeparators(m_file))
                .arg(std::numeric_limits<qint64>::max());
        return out;
    }
    if (!out.ok())
        return out;
    // The new row's key, read on the same connection inside the same lock.
    const auto id = select<qint64>(QStringLiteral("SELECT last_insert_rowid()"), {},
                                   QStringLiteral("InsertList"), [](QSqlQuery& q, qint64& v) {
                                       // `last_insert_rowid()` belongs to this connection, so
                                       // another program's insert into the same file cannot change
                                       // it.
                                       v = q.value(0).toLongLong();
                                       return false;
                                   });
    out.status = id.status;
    out.value = id.value;
    return out;
}

namespace {

// The columns of a list row: `List`, then whether the entry has a
// `SendResult` row and its values (NULL, NULL, NULL for a file without the
// table).
QString listColumns(bool withResults) {
    // The LEFT JOIN keeps entries without a `SendResult` row. For them column 4 is false and
    // `listRow` leaves the outcome `NotKept`.
    return withResults ? QStringLiteral("List.Bianhao, List.ID, List.Datatime, List.Name, "
                                        "SendResult.ID IS NOT NULL, SendResult.Succeeded, "
                                        "SendResult.Detail FROM List LEFT JOIN SendResult ON "
                                        "SendResult.ID = List.Bianhao")
                       : QStringLiteral("Bianhao, ID, Datatime, Name, NULL, NULL, NULL FROM List");
}

HistoryListRow listRow(const QSqlQuery& q) {
    HistoryListRow row;
    row.Bianhao = q.value(0).toLongLong();
    row.ID = q.value(1).toString();
    row.Datatime = q.value(2).toString();
    row.Name = q.value(3).toString();
    // Outcome mapping: no `SendResult` row gives `NotKept`, a NULL `Succeeded` gives `Unfinished`,
    // 1 gives `Sent` and 0 gives `Failed`. `Detail` is read only when a row exists.
    if (q.value(4).toBool()) {
        const QVariant succeeded = q.value(5);
        row.outcome = succeeded.isNull()       ? SendOutcome::Unfinished
                      : succeeded.toInt() != 0 ? SendOutcome::Sent
                                               : SendOutcome::Failed;
        row.outcomeDetail = q.value(6).toString();
    }
    return row;
}

} // namespace

QString HistoryDatabase::ShowAllListSql(bool withResults) {
    // LIMIT -1 means no limit to SQLite. For example, newest 50, limit 20 and offset 20 give
    // entries 30 down to 11 when no numbers are missing.
    return QStringLiteral("SELECT %1 WHERE Bianhao <= ? ORDER BY Bianhao DESC LIMIT ? OFFSET ?")
        .arg(listColumns(withResults));
}

bool HistoryDatabase::numbersUsedUp() {
    // `sqlite_sequence` keeps the highest number ever given even after rows are deleted. The
    // larger of it and the table's maximum is taken, with 0 for an empty table or a missing
    // sequence row.
    const auto last = select<qint64>(
        QStringLiteral("SELECT max(coalesce((SELECT max(Bianhao) FROM List), 0), "
                       "coalesce((SELECT seq FROM sqlite_sequence WHERE name = 'List'), 0))"),
        {}, QStringLiteral("last entry number"), [](QSqlQuery& q, qint64& v) {
            v = q.value(0).toLongLong();
            return false;
        });
    // A failed read counts as not used up, so `InsertList` keeps the database's own error text.
    return last.ok() && last.value == std::numeric_limits<qint64>::max();
}

HistoryValue<QList<HistoryListRow>> HistoryDatabase::ShowAllList(int limit, int offset,
                                                                 qint64 newest) {
    // Opening first makes `m_sendResults` reflect this file before the statement is chosen.
    if (const HistoryResult r = open(); !r.ok())
        return {{}, r};
    // A negative offset is clamped to 0.
    return select<QList<HistoryListRow>>(
        ShowAllListSql(m_sendResults), {newest, limit, std::max(offset, 0)},
        QStringLiteral("ShowAllList"), [](QSqlQuery& q, QList<HistoryListRow>& rows) {
            rows << listRow(q);
            return true;
        });
}

HistoryValue<HistoryListExtent> HistoryDatabase::ListExtent() {
    // One statement, so the count and the newest number come from the same moment. An empty list
    // gives 0 and 0.
    return select<HistoryListExtent>(
        QStringLiteral("SELECT count(*), coalesce(max(Bianhao), 0) FROM List"), {},
        QStringLiteral("ListExtent"), [](QSqlQuery& q, HistoryListExtent& v) {
            v.count = q.value(0).toInt();
            v.newest = q.value(1).toLongLong();
            return false;
        });
}

HistoryValue<HistoryListRow> HistoryDatabase::GetList(qint64 id) {
    // `found` tells a missing entry apart from a row whose columns happen to be empty.
    bool found = false;
    if (const HistoryResult r = open(); !r.ok())
        return {{}, r};
    auto out = select<HistoryListRow>(
        QStringLiteral("SELECT %1 WHERE Bianhao = ?").arg(listColumns(m_sendResults)), {id},
        QStringLiteral("GetList"), [&found](QSqlQuery& q, HistoryListRow& row) {
            row = listRow(q);
            found = true;
            return false;
        });
    if (out.ok() && !found)
        out.status = HistoryResult::failure(HistoryError::NotFound,
                                            QStringLiteral("the history has no entry %1").arg(id));
    return out;
}

HistoryValue<std::optional<qint64>> HistoryDatabase::NewestOfKind(HistoryKind kind) {
    // `Datatime` text in "yyyy-MM-dd HH:mm:ss" sorts in time order. Equal times go to the higher
    // `Bianhao`. With no row the optional stays empty.
    return select<std::optional<qint64>>(
        QStringLiteral("SELECT Bianhao FROM List WHERE ID = ? "
                       "ORDER BY Datatime DESC, Bianhao DESC LIMIT 1"),
        {historyKindCode(kind)}, QStringLiteral("NewestOfKind"),
        [](QSqlQuery& q, std::optional<qint64>& v) {
            v = q.value(0).toLongLong();
            return false;
        });
}

HistoryResult HistoryDatabase::DeleteList(qint64 id) {
    // This single statement touches only `List`.
    return exec(QStringLiteral("DELETE FROM List WHERE Bianhao = ?"), {id},
                QStringLiteral("DeleteList"));
}

// Companion tables ---------------------------------------------------------

HistoryResult HistoryDatabase::insert(HistoryTable table, const QVariantList& values) {
    // The statement comes from the table's schema description, and `values` must follow its column
    // order.
    return exec(historyInsertSql(historyTable(table)), values,
                QStringLiteral("insert into ") + tableName(table));
}

HistoryResult HistoryDatabase::deleteRows(HistoryTable table, qint64 id) {
    return exec(QStringLiteral("DELETE FROM %1 WHERE ID = ?").arg(tableName(table)), {id},
                QStringLiteral("delete from ") + tableName(table));
}

HistoryResult HistoryDatabase::deleteAllRows(HistoryTable table) {
    return exec(QStringLiteral("DELETE FROM %1").arg(tableName(table)), {},
                QStringLiteral("clear ") + tableName(table));
}

HistoryValue<QString> HistoryDatabase::getBright(HistoryTable table, qint64 id) {
    // Only the first row by rowid counts, even when the entry has several.
    auto out = select<QString>(
        QStringLiteral("SELECT Bright, Brightauto FROM %1 WHERE ID = ? ORDER BY rowid LIMIT 1")
            .arg(tableName(table)),
        {id}, QStringLiteral("read ") + tableName(table), [](QSqlQuery& q, QString& v) {
            // A NULL column reads as an empty string, so a row with both values NULL also gives
            // ",".
            v = q.value(0).toString() + QLatin1Char(',') + q.value(1).toString();
            return false;
        });
    if (out.ok() && out.value.isEmpty())
        out.value = QStringLiteral(",");
    return out;
}

HistoryResult HistoryDatabase::InsertBright(qint64 id, int Bright, int Brightauto) {
    return insert(HistoryTable::Bright, {id, Bright, Brightauto});
}
HistoryValue<QString> HistoryDatabase::GetBright(qint64 id) {
    return getBright(HistoryTable::Bright, id);
}
HistoryResult HistoryDatabase::InsertBright2(qint64 id, int Bright, int Brightauto) {
    return insert(HistoryTable::Bright2, {id, Bright, Brightauto});
}
HistoryValue<QString> HistoryDatabase::GetBright2(qint64 id) {
    return getBright(HistoryTable::Bright2, id);
}

HistoryResult HistoryDatabase::InsertNormalTimePeriod(qint64 id, const QString& time1) {
    return insert(HistoryTable::NormalTimePeriod, {id, time1});
}
HistoryValue<TimePeriod> HistoryDatabase::GetNormalTimePeriod(qint64 id) {
    // Each row overwrites `time1`, and `read` returns true, so the last row by rowid is what comes
    // back.
    return select<TimePeriod>(
        QStringLiteral("SELECT time1 FROM NormalTimePeriod WHERE ID = ? ORDER BY rowid"), {id},
        QStringLiteral("GetNormalTimePeriod"), [](QSqlQuery& q, TimePeriod& v) {
            v.time1 = q.value(0).toString();
            return true;
        });
}

HistoryResult HistoryDatabase::InsertSpecialTimePeriod(qint64 id, const QString& time1) {
    return insert(HistoryTable::SpecialTimePeriod, {id, time1});
}
HistoryValue<QString> HistoryDatabase::GetSpecialTimePeriod(qint64 id) {
    return select<QString>(
        QStringLiteral("SELECT time1 FROM SpecialTimePeriod WHERE ID = ? ORDER BY Seq LIMIT 1"),
        {id}, QStringLiteral("GetSpecialTimePeriod"), [](QSqlQuery& q, QString& v) {
            v = q.value(0).toString();
            return false;
        });
}

// Anything non-zero reads back as yes in `GetSn`, so rows written with 1 read as yes too.
HistoryResult HistoryDatabase::InsertSn(qint64 id, const QString& Sn, bool SnSelect, bool Master) {
    // Yes/no columns: -1 yes, 0 no.
    return insert(HistoryTable::Sn, {id, Sn, SnSelect ? -1 : 0, Master ? -1 : 0});
}
HistoryValue<SnStruct> HistoryDatabase::GetSn(qint64 id) {
    return select<SnStruct>(
        QStringLiteral("SELECT Sn, SnSelect, Master FROM Sn WHERE ID = ? ORDER BY Seq"), {id},
        QStringLiteral("GetSn"), [](QSqlQuery& q, SnStruct& v) {
            // `total` indexes the next free slot. After the 101st row fills index 100, `total`
            // becomes 101 and the read stops, so rows beyond that are ignored.
            const auto i = size_t(v.total);
            v.Sn[i] = q.value(0).toString();
            v.SnSelect[i] = q.value(1).toInt() != 0;
            v.Master[i] = q.value(2).toInt() != 0;
            return ++v.total < kSnStructSize;
        });
}
HistoryResult HistoryDatabase::DeleteSn(qint64 id) {
    return deleteRows(HistoryTable::Sn, id);
}

HistoryResult HistoryDatabase::InserttimeField(qint64 id, const QDateTime& datetime) {
    // Stored as text in the list's format. Milliseconds are dropped, so a read-back time matches
    // only to the second.
    return insert(HistoryTable::SYNtime,
                  {id, datetime.toString(QLatin1String(kHistoryTimeFormat))});
}
HistoryValue<QDateTime> HistoryDatabase::GettimeField(qint64 id) {
    return select<QDateTime>(
        QStringLiteral("SELECT Datatimes FROM SYNtime WHERE ID = ? ORDER BY Seq LIMIT 1"), {id},
        QStringLiteral("GettimeField"), [](QSqlQuery& q, QDateTime& v) {
            // A missing row or text that does not match the format leaves an invalid date-time.
            v = QDateTime::fromString(q.value(0).toString(), QLatin1String(kHistoryTimeFormat));
            return false;
        });
}

HistoryResult HistoryDatabase::InsertProgram(qint64 id, const QString& Path) {
    return insert(HistoryTable::Program, {id, Path});
}
HistoryValue<QString> HistoryDatabase::GetProgram(qint64 id) {
    return select<QString>(
        QStringLiteral("SELECT Path FROM Program WHERE ID = ? ORDER BY Seq LIMIT 1"), {id},
        QStringLiteral("GetProgram"), [](QSqlQuery& q, QString& v) {
            v = q.value(0).toString();
            return false;
        });
}

HistoryResult HistoryDatabase::InsertSendResult(qint64 id) {
    // Opening first fills `m_missing`, which `ensureAddedTable` depends on.
    if (const HistoryResult r = open(); !r.ok())
        return r;
    if (const HistoryResult r = ensureAddedTable(HistoryTable::SendResult); !r.ok())
        return r;
    // From now on, list queries join `SendResult` for this file.
    m_sendResults = true;
    // The two NULL values mark the send as unfinished until `SetSendResult` fills them.
    return insert(HistoryTable::SendResult, {id, QVariant(), QVariant()});
}

HistoryResult HistoryDatabase::ensureAddedTable(HistoryTable table) {
    if (!m_missing.contains(table))
        return HistoryResult::success();
    QSqlDatabase db = database();
    if (const QSqlError e = createAddedTable(db, table); e.isValid())
        return failure(e, QStringLiteral("create ") + qs(historyTable(table).name));
    // The table is dropped from `m_missing` so that readers query it and later calls skip the
    // creation.
    m_missing.removeAll(table);
    return HistoryResult::success();
}

HistoryResult HistoryDatabase::SetDisplayResults(qint64 id, const QList<DisplayReceipt>& receipts) {
    if (const HistoryResult r = open(); !r.ok())
        return r;
    if (const HistoryResult r = ensureAddedTable(HistoryTable::DisplayResult); !r.ok())
        return r;
    // The receipts are written all or none. An empty list commits an empty transaction.
    if (const HistoryResult r = beginWrite(); !r.ok())
        return r;
    for (const DisplayReceipt& d : receipts) {
        if (const HistoryResult r =
                insert(HistoryTable::DisplayResult,
                       {id, d.serial, d.received ? 1 : 0, d.missed.join(QLatin1Char(',')), d.why});
            !r.ok()) {
            rollback();
            return r;
        }
    }
    if (const HistoryResult r = commit(); !r.ok()) {
        rollback();
        return r;
    }
    return HistoryResult::success();
}

HistoryValue<QList<DisplayReceipt>> HistoryDatabase::GetDisplayResults(qint64 id) {
    if (const HistoryResult r = open(); !r.ok())
        return {{}, r};
    // A file without the table is not changed by a read: no receipts, and success.
    if (m_missing.contains(HistoryTable::DisplayResult))
        return {{}, HistoryResult::success()};
    return select<QList<DisplayReceipt>>(
        QStringLiteral(
            "SELECT Sn, Received, Missed, Why FROM DisplayResult WHERE ID = ? ORDER BY rowid"),
        {id}, QStringLiteral("GetDisplayResults"), [](QSqlQuery& q, QList<DisplayReceipt>& v) {
            v << DisplayReceipt{q.value(0).toString(), q.value(1).toInt() != 0,
                                q.value(2).toString().split(QLatin1Char(','), Qt::SkipEmptyParts),
                                q.value(3).toString()};
            return true;
        });
}

HistoryResult HistoryDatabase::InsertSendPlan(qint64 id, const QByteArray& plan) {
    if (const HistoryResult r = open(); !r.ok())
        return r;
    if (const HistoryResult r = ensureAddedTable(HistoryTable::SendPlan); !r.ok())
        return r;
    return insert(HistoryTable::SendPlan, {id, plan});
}

HistoryValue<std::optional<QByteArray>> HistoryDatabase::GetSendPlan(qint64 id) {
    if (const HistoryResult r = open(); !r.ok())
        return {{}, r};
    // As above, a file without `SendPlan` gives no plan and success.
    if (m_missing.contains(HistoryTable::SendPlan))
        return {{}, HistoryResult::success()};
    return select<std::optional<QByteArray>>(
        QStringLiteral("SELECT Plan FROM SendPlan WHERE ID = ?"), {id},
        QStringLiteral("GetSendPlan"), [](QSqlQuery& q, std::optional<QByteArray>& v) {
            v = q.value(0).toByteArray();
            return false;
        });
}

HistoryResult HistoryDatabase::SetSendResult(qint64 id, bool succeeded, const QString& detail) {
    // When the entry has no `SendResult` row, this updates nothing and still reports success.
    return exec(QStringLiteral("UPDATE SendResult SET Succeeded = ?, Detail = ? WHERE ID = ?"),
                {succeeded ? 1 : 0, detail, id}, QStringLiteral("SetSendResult"));
}

// Clearing -----------------------------------------------------------------

HistoryResult HistoryDatabase::deleteSnapshotFiles() {
    const QFileInfo folder(m_temp);
    // A missing folder means there is nothing to delete.
    if (!folder.exists())
        return HistoryResult::success();
    // A "temp" that is a link (or not a folder) could lead anywhere: its
    // files are left alone.
    if (folder.isSymLink() || !folder.isDir())
        return HistoryResult::failure(
            HistoryError::Failed,
            QStringLiteral("%1 is not a folder of the data folder; its files were left")
                .arg(QDir::toNativeSeparators(m_temp)));
    // Without FollowSymlinks the walk never enters a linked folder; a link
    // itself counts as a file and only the link is removed.
    QDirIterator it(m_temp, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    QStringList left;
    // Only files are removed, while the folders stay. A failed removal is collected and the walk
    // goes on, so one stuck file does not stop the rest.
    while (it.hasNext()) {
        const QString path = it.next();
        if (!QFile::remove(path))
            left << QDir::toNativeSeparators(path);
    }
    if (!left.isEmpty())
        return HistoryResult::failure(
            HistoryError::Failed,
            QStringLiteral("cannot delete %1").arg(left.join(QStringLiteral(", "))));
    return HistoryResult::success();
}

HistoryResult HistoryDatabase::ClearHistory() {
    if (const HistoryResult r = beginWrite(); !r.ok())
        return r;
    // Tables the file lacks are skipped. Any failure rolls back, so either every table is emptied
    // or none is.
    for (HistoryTable table : kHistoryClearOrder) {
        if (m_missing.contains(table))
            continue;
        if (const HistoryResult r = deleteAllRows(table); !r.ok()) {
            rollback();
            return r;
        }
    }
    // Numbers are never given twice, so an entry's snapshot is never taken
    // for another's; once they ran out (a crafted file), an empty history
    // starts again from 1.
    if (numbersUsedUp()) {
        if (const HistoryResult r =
                exec(QStringLiteral("DELETE FROM sqlite_sequence WHERE name = 'List'"), {},
                     QStringLiteral("restart entry numbers"));
            !r.ok()) {
            rollback();
            return r;
        }
    }
    if (const HistoryResult r = commit(); !r.ok()) {
        rollback();
        return r;
    }
    // The snapshot files go only after the commit. When some cannot be deleted, the tables stay
    // cleared and the failure names the files left.
    return deleteSnapshotFiles();
}

} // namespace cross
