#include "history/HistorySchema.h"

#include "settings/SettingsKeys.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

namespace cross {
namespace {

// Tables of the file, without SQLite's own.
QStringList userTables(QSqlDatabase& db, QSqlError* error) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    QStringList names;
    if (!q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT "
                               "LIKE 'sqlite\\_%' ESCAPE '\\'"))) {
        *error = q.lastError();
        return names;
    }
    while (q.next())
        names << q.value(0).toString();
    return names;
}

// Empty when the table has exactly the named columns in order.
QString columnMismatch(QSqlDatabase& db, const HistoryTableDef& def) {
    const QSqlRecord record = db.record(qs(def.name));
    if (record.isEmpty())
        return QStringLiteral("table \"%1\" is missing").arg(qs(def.name));
    QStringList expected;
    for (const HistoryColumn& c : def.columns)
        if (!c.name.empty())
            expected << qs(c.name);
    QStringList found;
    for (int i = 0; i < record.count(); ++i)
        found << record.fieldName(i);
    if (found.join(QLatin1Char(','))
            .compare(expected.join(QLatin1Char(',')), Qt::CaseInsensitive) != 0)
        return QStringLiteral("table \"%1\" has the columns %2 where %3 were expected")
            .arg(qs(def.name), found.join(QStringLiteral(", ")),
                 expected.join(QStringLiteral(", ")));
    return {};
}

// Triggers and views of the file: the program creates none.
QString foreignObjects(QSqlDatabase& db, QSqlError* error) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT type, name FROM sqlite_master WHERE type IN "
                               "('trigger', 'view') ORDER BY type, name"))) {
        *error = q.lastError();
        return {};
    }
    QStringList found;
    while (q.next())
        found << QStringLiteral("the %1 \"%2\"").arg(q.value(0).toString(), q.value(1).toString());
    if (found.isEmpty())
        return {};
    return QStringLiteral("it holds %1, which this program did not create")
        .arg(found.join(QStringLiteral(", ")));
}

// Creates the tables when the file still holds none, inside the write lock
// so that two programs starting together create them once. `created` tells
// whether they were created here.
QSqlError createTablesIfNone(QSqlDatabase& db, bool* created) {
    *created = false;
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return q.lastError();
    const auto fail = [&q](const QSqlError& error) {
        q.exec(QStringLiteral("ROLLBACK"));
        return error;
    };
    QSqlError error;
    if (!userTables(db, &error).isEmpty() || error.isValid())
        return fail(error);
    QStringList statements;
    for (const HistoryTableDef& def : kHistoryTables)
        statements << historyTableSql(def);
    for (std::string_view index : kHistoryIndexes)
        statements << qs(index);
    for (const QString& s : statements)
        if (!q.exec(s))
            return fail(q.lastError());
    if (!q.exec(QStringLiteral("COMMIT")))
        return fail(q.lastError());
    *created = true;
    // Write-ahead logging, kept in the file: a list being read (a window's
    // lazy model, another program) never blocks the recording of a send, and
    // a commit costs one flush. Where the file system cannot share memory the
    // file simply stays in the rollback mode.
    q.exec(QStringLiteral("PRAGMA journal_mode = WAL"));
    return {};
}

} // namespace

QString historyTableSql(const HistoryTableDef& def) {
    QStringList columns;
    for (const HistoryColumn& c : def.columns)
        if (!c.name.empty())
            columns << qs(c.name) + QLatin1Char(' ') + qs(c.type);
    return QStringLiteral("CREATE TABLE %1 (%2)")
        .arg(qs(def.name), columns.join(QStringLiteral(", ")));
}

QString historyInsertSql(const HistoryTableDef& def) {
    QStringList columns;
    QStringList marks;
    for (const HistoryColumn& c : def.columns) {
        if (c.name.empty() || c.type == kAutoKey)
            continue;
        columns << qs(c.name);
        marks << QStringLiteral("?");
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(qs(def.name), columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
}

SchemaCheck prepareHistorySchema(QSqlDatabase& db) {
    SchemaCheck check;
    QStringList tables = userTables(db, &check.error);
    if (check.error.isValid())
        return check;
    if (tables.isEmpty()) {
        bool created = false;
        check.error = createTablesIfNone(db, &created);
        if (check.error.isValid())
            return check;
        if (created) {
            check.state = SchemaState::Created;
            return check;
        }
        // Another program created them meanwhile.
        tables = userTables(db, &check.error);
        if (check.error.isValid())
            return check;
    }
    for (const HistoryTableDef& def : kHistoryTables) {
        if (def.addedLater && !tables.contains(qs(def.name), Qt::CaseInsensitive)) {
            check.missing << def.table;
            continue;
        }
        const QString mismatch = columnMismatch(db, def);
        if (!mismatch.isEmpty()) {
            check.state = SchemaState::Foreign;
            check.detail = mismatch;
            return check;
        }
    }
    const QString foreign = foreignObjects(db, &check.error);
    if (!foreign.isEmpty()) {
        check.state = SchemaState::Foreign;
        check.detail = foreign;
    }
    return check;
}

QSqlError createAddedTable(QSqlDatabase& db, HistoryTable table) {
    QSqlQuery q(db);
    if (!q.exec(historyTableSql(historyTable(table))
                    .replace(QStringLiteral("CREATE TABLE"),
                             QStringLiteral("CREATE TABLE IF NOT EXISTS"))))
        return q.lastError();
    return {};
}

} // namespace cross
