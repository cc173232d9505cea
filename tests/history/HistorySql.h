#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>
#include <QVariant>
#include <gtest/gtest.h>

namespace crosstest {

// A connection of its own to a history file, as another program would hold
// one: to look at what was written, to hold a lock, to break a table.
class OtherConnection {
  public:
    explicit OtherConnection(const QString& file)
        : m_name(QUuid::createUuid().toString(QUuid::Id128)) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
        EXPECT_TRUE(db.open()) << db.lastError().text().toStdString();
    }
    ~OtherConnection() {
        {
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    OtherConnection(const OtherConnection&) = delete;
    OtherConnection& operator=(const OtherConnection&) = delete;

    QSqlDatabase db() const { return QSqlDatabase::database(m_name, false); }

    // Runs a statement; the rows it returns, each as a list of values.
    QList<QVariantList> rows(const QString& statement, const QVariantList& binds = {}) const {
        QList<QVariantList> out;
        QSqlQuery q(db());
        EXPECT_TRUE(q.prepare(statement)) << q.lastError().text().toStdString();
        for (qsizetype i = 0; i < binds.size(); ++i)
            q.bindValue(int(i), binds[i]);
        EXPECT_TRUE(q.exec()) << statement.toStdString() << ": "
                              << q.lastError().text().toStdString();
        while (q.next()) {
            QVariantList row;
            for (int i = 0; i < q.record().count(); ++i)
                row << q.value(i);
            out << row;
        }
        return out;
    }
    void run(const QString& statement) const { rows(statement); }
    int count(const QString& table) const {
        const auto r = rows(QStringLiteral("SELECT count(*) FROM ") + table);
        return r.isEmpty() ? -1 : r[0][0].toInt();
    }

  private:
    QString m_name;
};

} // namespace crosstest
