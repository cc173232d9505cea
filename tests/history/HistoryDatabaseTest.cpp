/*
 * Checks the history store against real SQLite files in a temporary data folder. A first open
 * creates eight tables with their columns in a fixed order, and an existing history is read
 * without its bytes changing. Foreign files are refused, damaged files are moved aside, and files
 * lacking the results tables still work. Each test builds a HistoryDatabase on the fixture's
 * folder, and many also open an OtherConnection to the same file to inspect tables, inject rows or
 * hold the write lock. File hashes taken before and after prove when nothing was written. Later
 * tests cover per-entry inserts and reads, paging, the list's query plan, the display cap,
 * locking, and what clearing deletes.
 */
#include "history/HistoryDatabase.h"
#include "HistorySql.h"
#include "support/TempDataFolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace cross;
using crosstest::OtherConnection;

namespace {

// Hashes a file's whole contents with SHA-256, so a test can show a file was left untouched by
// comparing hashes taken before and after; a file that will not open records a failed expectation
// but still yields a hash.
QByteArray fileHash(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// `dir` is declared before `db`, so the temporary folder exists before the database object is
// built from historyFilePath() and snapshotFolder().
struct DatabaseFixture : ::testing::Test {
    crosstest::TempDataFolder dir;
    // The older-file test creates history.db only after this member is built, so construction must
    // leave the file alone; the first open(), read or insert is what opens it.
    HistoryDatabase db{historyFilePath(), snapshotFolder(), 0};
};

} // namespace

TEST_F(DatabaseFixture, FirstUseCreatesTheEightTablesWithTheirColumnsInOrder) {
    ASSERT_TRUE(db.open().ok());
    EXPECT_EQ(historyFilePath(), dir.path("history.db"));
    OtherConnection other(dir.path("history.db"));
    // One column list per table, matched by position with `tables` below.
    const QList<QStringList> expected{
        {"Bianhao", "ID", "Datatime", "Name"},
        {"ID", "Bright", "Brightauto"},
        {"ID", "Bright", "Brightauto"},
        {"ID", "time1"},
        {"Seq", "ID", "time1"},
        {"Seq", "ID", "Sn", "SnSelect", "Master"},
        {"Seq", "ID", "Datatimes"},
        {"Seq", "ID", "Path"},
    };
    const QStringList tables{"List", "Bright",  "Bright2", "NormalTimePeriod", "SpecialTimePeriod",
                             "Sn",   "SYNtime", "Program"};
    for (qsizetype t = 0; t < tables.size(); ++t) {
        QStringList columns;
        for (const QVariantList& row : other.rows("PRAGMA table_info(" + tables[t] + ")"))
            columns << row[1].toString();
        EXPECT_EQ(columns, expected[t]) << tables[t].toStdString();
    }
}

// A first instance creates the history with one entry and is destroyed; a second instance reads
// it, and the hash must be unchanged, so finding a valid history must not rewrite it.
TEST_F(DatabaseFixture, AnExistingFileIsUsedWithoutBeingChanged) {
    {
        HistoryDatabase first(historyFilePath(), snapshotFolder(), 0);
        ASSERT_TRUE(first.InsertList(HistoryKind::Clock, "2024-01-02 03:04:05", "SET TIME").ok());
    }
    // Taken only after the first instance's scope has ended, so its writes are finished before the
    // baseline.
    const QByteArray before = fileHash(dir.path("history.db"));
    {
        HistoryDatabase again(historyFilePath(), snapshotFolder(), 0);
        const auto rows = again.ShowAllList();
        ASSERT_TRUE(rows.ok()) << rows.status.detail.toStdString();
        ASSERT_EQ(rows.value.size(), 1);
        EXPECT_EQ(rows.value[0].Name, "SET TIME");
    }
    EXPECT_EQ(fileHash(dir.path("history.db")), before);
}

TEST_F(DatabaseFixture, AFileThatIsNoHistoryIsRefusedAndLeftAsItIs) {
    struct Case {
        const char* what;
        std::function<void(const QString&)> make;
    };
    // Statements the program never wrote, run on its own inserts.
    const auto historyWith = [](const char* statement) {
        return [statement](const QString& f) {
            {
                HistoryDatabase made(f, snapshotFolder(), 0);
                ASSERT_TRUE(made.open().ok());
            }
            OtherConnection other(f);
            other.run(statement);
        };
    };
    // Two cases start from a genuine history and add an object the program does not create. The
    // third holds only a List table with other columns. Any departure from the expected schema
    // must therefore count as foreign.
    const Case cases[] = {
        {"trigger", historyWith("CREATE TRIGGER wipe AFTER INSERT ON List BEGIN DELETE FROM "
                                "List WHERE Bianhao < NEW.Bianhao; END")},
        {"view", historyWith("CREATE VIEW Recent AS SELECT * FROM List")},
        {"other tables",
         [](const QString& f) {
             OtherConnection other(f);
             other.run("CREATE TABLE List (Bianhao INTEGER, Kind TEXT)");
         }},
    };
    for (const Case& c : cases) {
        // Each case gets its own file named after it with spaces turned to dashes; "other tables"
        // gives other-other-tables.db.
        const QString file = dir.path(QString("other-%1.db").arg(c.what).replace(' ', '-'));
        c.make(file);
        const QByteArray before = fileHash(file);
        HistoryDatabase other(file, snapshotFolder(), 0);
        const HistoryResult r = other.open();
        // Both open() and a later insert must fail, and the final hash shows the refusal left the
        // file exactly as made.
        EXPECT_EQ(r.error, HistoryError::Unusable) << c.what;
        EXPECT_TRUE(r.detail.contains("not a history database")) << r.detail.toStdString();
        const auto insert = other.InsertList(HistoryKind::Clock, "2024-01-01 00:00:00", "x");
        EXPECT_FALSE(insert.ok()) << c.what;
        EXPECT_EQ(fileHash(file), before) << c.what;
    }
}

// A file that is no database at all (SQLite would take a very short one for
// an empty database) is kept beside, the user is told, and sends are
// recorded in a new history.
TEST_F(DatabaseFixture, ADamagedFileIsKeptBesideAndANewHistoryStarts) {
    for (const QByteArray& damaged : {QByteArray("x"), QByteArray("not a database at all\n")}) {
        SCOPED_TRACE(damaged.toStdString());
        const QString file = dir.path("damaged/history.db");
        // Wiped each round so the second case does not find the first case's kept copies, which
        // would break the count of two.
        QDir(dir.path("damaged")).removeRecursively();
        dir.write("damaged/history.db", damaged);
        // A stray journal beside the damaged file is expected to be set aside with it, so the new
        // history does not start next to the old journal.
        dir.write("damaged/history.db-wal", "its journal");
        QStringList told;
        // Installed only around the insert and cleared before any assertion, so a failing ASSERT
        // cannot leave the handler pointing at the local `told`.
        setHistoryNoticeHandler([&](const QString& t) { told << t; });
        HistoryDatabase history(file, snapshotFolder(), 0);
        // No open() first: the insert itself must notice the damage, move the files aside, start a
        // new history and still succeed.
        const auto id = history.InsertList(HistoryKind::Clock, "2024-01-01 00:00:00", "SET TIME");
        setHistoryNoticeHandler({});
        ASSERT_TRUE(id.ok()) << id.status.detail.toStdString();
        ASSERT_EQ(told.size(), 1);
        EXPECT_TRUE(told[0].contains("was damaged")) << told[0].toStdString();
        // Sorting by name puts the database copy before its journal when the journal's name
        // extends the copy's; the reads below rely on that order.
        const QStringList kept =
            QDir(dir.path("damaged")).entryList({"history.db.damaged-*"}, QDir::Files, QDir::Name);
        ASSERT_EQ(kept.size(), 2) << kept.join(' ').toStdString(); // the file and its journal
        EXPECT_TRUE(told[0].contains(kept[0])) << told[0].toStdString();
        EXPECT_EQ(dir.read("damaged/" + kept[0]), damaged);
        EXPECT_EQ(dir.read("damaged/" + kept[1]), "its journal");
        EXPECT_EQ(history.ShowAllList().value.size(), 1);
    }
}

// A history kept before sends had results opens as it is; its entries have
// no result until the first send adds the table.
TEST_F(DatabaseFixture, AnOlderFileWithoutResultsOpensUnchanged) {
    {
        // Builds the file from the same table definitions the program uses, but only those not
        // marked addedLater, plus one entry.
        OtherConnection older(dir.path("history.db"));
        for (const HistoryTableDef& def : kHistoryTables)
            if (!def.addedLater)
                older.run(historyTableSql(def));
        // Bianhao is left to SQLite, so this first row becomes entry 1, the number
        // GetDisplayResults(1) reads below.
        older.run(
            "INSERT INTO List (ID, Datatime, Name) VALUES ('0', '2020-01-01 00:00:00', 'old')");
    }
    // Reading must not add the missing tables; the hash after the reads proves that looking alone
    // created nothing.
    const QByteArray before = fileHash(dir.path("history.db"));
    const auto rows = db.ShowAllList();
    ASSERT_TRUE(rows.ok()) << rows.status.detail.toStdString();
    ASSERT_EQ(rows.value.size(), 1);
    // An entry with no result row reads as NotKept.
    EXPECT_EQ(rows.value[0].outcome, SendOutcome::NotKept);
    const auto none = db.GetDisplayResults(1);
    ASSERT_TRUE(none.ok()) << none.status.detail.toStdString();
    EXPECT_TRUE(none.value.isEmpty());
    EXPECT_EQ(fileHash(dir.path("history.db")), before);

    // The entry and its result row go in under one write transaction, which is where the missing
    // table first appears; a fresh result reads as Unfinished until SetSendResult records success
    // or failure.
    ASSERT_TRUE(db.beginWrite().ok());
    const qint64 id = db.InsertList(HistoryKind::Clock, "2024-01-01 00:00:00", "new").value;
    ASSERT_TRUE(db.InsertSendResult(id).ok());
    ASSERT_TRUE(db.commit().ok());
    EXPECT_EQ(db.GetList(id).value.outcome, SendOutcome::Unfinished);
    ASSERT_TRUE(db.SetSendResult(id, false, "LD010-0006 clock: no answer").ok());
    const HistoryListRow failed = db.GetList(id).value;
    EXPECT_EQ(failed.outcome, SendOutcome::Failed);
    EXPECT_EQ(failed.outcomeDetail, "LD010-0006 clock: no answer");
    // last() is the oldest entry, the one written before results existed; it still has no result
    // row.
    EXPECT_EQ(db.ShowAllList().value.last().outcome, SendOutcome::NotKept);

    // What each display received is added beside, the older tables as
    // they were.
    ASSERT_TRUE(db.SetDisplayResults(id, {{"LD010-0006", true, {}, {}},
                                          {"LD010-0007", false, {"clock", "program"}, "no answer"}})
                    .ok());
    // Receipts come back in the order they were given, with the missed parts and the reason kept
    // per display.
    const auto receipts = db.GetDisplayResults(id);
    ASSERT_TRUE(receipts.ok()) << receipts.status.detail.toStdString();
    ASSERT_EQ(receipts.value.size(), 2);
    EXPECT_TRUE(receipts.value[0].received);
    EXPECT_EQ(receipts.value[1].serial, "LD010-0007");
    EXPECT_FALSE(receipts.value[1].received);
    EXPECT_EQ(receipts.value[1].missed, (QStringList{"clock", "program"}));
    EXPECT_EQ(receipts.value[1].why, "no answer");
    EXPECT_TRUE(db.GetDisplayResults(1).value.isEmpty());
    // Clearing also empties the table the display results were added to.
    ASSERT_TRUE(db.ClearHistory().ok());
    EXPECT_TRUE(db.GetDisplayResults(id).value.isEmpty());
}

// Entry numbers that ran out (a crafted file) say so; clearing the history
// starts them again.
TEST_F(DatabaseFixture, UsedUpEntryNumbersSaySoAndAClearStartsThemAgain) {
    // Opened first so the tables exist before the other connection writes into them.
    ASSERT_TRUE(db.open().ok());
    {
        OtherConnection other(dir.path("history.db"));
        // The largest signed 64-bit value, the ceiling of a SQLite integer key, so no larger
        // number is left for the next entry.
        other.run("INSERT INTO List (Bianhao, ID, Datatime, Name) VALUES "
                  "(9223372036854775807, '0', '2024-01-01 00:00:00', 'last')");
    }
    const auto refused = db.InsertList(HistoryKind::Clock, "2024-01-02 00:00:00", "next");
    EXPECT_FALSE(refused.ok());
    EXPECT_TRUE(refused.status.detail.contains("has given every entry number"))
        << refused.status.detail.toStdString();
    ASSERT_TRUE(db.ClearHistory().ok());
    const auto again = db.InsertList(HistoryKind::Clock, "2024-01-02 00:00:00", "next");
    ASSERT_TRUE(again.ok()) << again.status.detail.toStdString();
    // In the clearing test below, the number after a clear is higher than the cleared one; a
    // restart at 1 is expected only once the numbers were used up.
    EXPECT_EQ(again.value, 1);
}

// Strings that would close a quoted SQL literal must be stored as data and never run as
// statements.
TEST_F(DatabaseFixture, QuotesInValuesAreStoredAndNeverChangeAStatement) {
    const auto id = db.InsertList(HistoryKind::NormalProgram, "2024-05-01 10:00:00",
                                  "Pharmacie l'Etoile'); DROP TABLE Sn; --");
    ASSERT_TRUE(id.ok()) << id.status.detail.toStdString();
    const QString serial = "LD0'); DELETE FROM List; --";
    ASSERT_TRUE(db.InsertSn(id.value, serial, true, false).ok());
    ASSERT_TRUE(db.InsertProgram(id.value, "/data/l'officine/temp/1.db").ok());

    // Apostrophes are removed from the name only; everything else stays.
    EXPECT_EQ(db.GetList(id.value).value.Name, "Pharmacie lEtoile); DROP TABLE Sn; --");
    const auto sn = db.GetSn(id.value);
    ASSERT_TRUE(sn.ok());
    ASSERT_EQ(sn.value.total, 1);
    EXPECT_EQ(sn.value.Sn[0], serial);
    EXPECT_EQ(db.GetProgram(id.value).value, "/data/l'officine/temp/1.db");
    // Still one entry and the serial read back intact, so neither the DROP nor the DELETE text was
    // ever executed.
    EXPECT_EQ(db.ShowAllList().value.size(), 1);
}

TEST_F(DatabaseFixture, GetsReadTheRowsOfOneEntryAsTheWindowExpects) {
    const qint64 a = db.InsertList(HistoryKind::NormalProgram, "2024-05-01 10:00:00", "A").value;
    const qint64 b = db.InsertList(HistoryKind::DutyProgram, "2024-05-02 10:00:00", "B").value;
    ASSERT_GT(b, a);

    ASSERT_TRUE(db.InsertBright(a, 3, 2).ok());
    ASSERT_TRUE(db.InsertBright2(b, 1, 1).ok());
    ASSERT_TRUE(db.InsertNormalTimePeriod(a, "first").ok());
    ASSERT_TRUE(db.InsertNormalTimePeriod(a, "second").ok());
    ASSERT_TRUE(db.InsertSpecialTimePeriod(b, "days-1").ok());
    ASSERT_TRUE(db.InsertSpecialTimePeriod(b, "days-2").ok());
    for (const char* s : {"LD010-0001", "LD010-0002", "LD010-0003"})
        ASSERT_TRUE(db.InsertSn(a, s, true, true).ok());
    ASSERT_TRUE(db.InsertSn(b, "GB010-0009", true, false).ok());
    const QDateTime when(QDate(2024, 5, 1), QTime(10, 0, 7));
    ASSERT_TRUE(db.InserttimeField(a, when).ok());
    ASSERT_TRUE(db.InsertProgram(a, "/d/temp/1.db").ok());

    // GetBright joins the stored pair with a comma: InsertBright(a, 3, 2) reads back as "3,2".
    EXPECT_EQ(db.GetBright(a).value, "3,2");
    EXPECT_EQ(db.GetBright(b).value, ","); // no row: an empty pair
    EXPECT_EQ(db.GetBright2(b).value, "1,1");
    EXPECT_EQ(db.GetNormalTimePeriod(a).value.time1, "second"); // the last row
    EXPECT_EQ(db.GetNormalTimePeriod(b).value.time1, "");
    EXPECT_EQ(db.GetSpecialTimePeriod(b).value, "days-1"); // the first row
    const SnStruct sn = db.GetSn(a).value;
    ASSERT_EQ(sn.total, 3);
    EXPECT_EQ(sn.Sn[2], "LD010-0003");
    // Every serial of `a` was inserted with both flags true; b's single serial had master false.
    EXPECT_TRUE(sn.SnSelect[0] && sn.SnSelect[2] && sn.Master[1]);
    EXPECT_FALSE(db.GetSn(b).value.Master[0]);
    EXPECT_EQ(db.GettimeField(a).value, when);
    // An entry with no time row gives an invalid QDateTime rather than an error.
    EXPECT_FALSE(db.GettimeField(b).value.isValid());
    EXPECT_EQ(db.GetProgram(a).value, "/d/temp/1.db");

    // Newest first; the list reads in pages.
    const auto list = db.ShowAllList();
    ASSERT_EQ(list.value.size(), 2);
    EXPECT_EQ(list.value[0].Bianhao, b);
    EXPECT_EQ(list.value[0].kind(), HistoryKind::DutyProgram);
    // A page of one row after skipping one gives the second newest entry, `a`.
    EXPECT_EQ(db.ShowAllList(1, 1).value[0].Bianhao, a);
    EXPECT_EQ(db.ShowAllList(-1, 0, a).value.size(), 1); // the list as counted before b
    EXPECT_EQ(db.ListExtent().value.count, 2);
    EXPECT_EQ(db.ListExtent().value.newest, b);
    // However long the history, the list is read in key order, never sorted.
    OtherConnection plan(dir.path("history.db"));
    QString steps;
    for (const QVariantList& row :
         plan.rows("EXPLAIN QUERY PLAN " + HistoryDatabase::ShowAllListSql(), {b, 50, 0}))
        steps += row.last().toString() + "; ";
    EXPECT_FALSE(steps.contains("TEMP B-TREE")) << steps.toStdString();
    EXPECT_TRUE(steps.contains("PRIMARY KEY") || steps.contains("INTEGER PRIMARY KEY"))
        << steps.toStdString();
    // A number past the newest entry reports NotFound rather than an empty row.
    EXPECT_EQ(db.GetList(b + 10).status.error, HistoryError::NotFound);
    EXPECT_EQ(db.NewestOfKind(HistoryKind::NormalProgram).value, a);
    // NewestOfKind returns an empty optional for a kind never recorded.
    EXPECT_FALSE(db.NewestOfKind(HistoryKind::Clock).value.has_value());

    // Per-entry deletes leave the other entry's rows.
    ASSERT_TRUE(db.DeleteSn(a).ok());
    ASSERT_TRUE(db.DeleteList(a).ok());
    // a's serials are gone while b's single serial remains.
    EXPECT_EQ(db.GetSn(a).value.total, 0);
    EXPECT_EQ(db.GetSn(b).value.total, 1);
    EXPECT_EQ(db.ShowAllList().value.size(), 1);
}

TEST_F(DatabaseFixture, AnEntryKeepsAtMostTheDisplaysTheStructHolds) {
    const qint64 id = db.InsertList(HistoryKind::Clock, "2024-05-01 10:00:00", "T").value;
    // One transaction around all the inserts, committed before reading back.
    ASSERT_TRUE(db.beginWrite().ok());
    for (int i = 0; i < kSnStructSize + 5; ++i)
        ASSERT_TRUE(
            db.InsertSn(id, QString("LD010-%1").arg(i, 4, 10, QChar('0')), true, false).ok());
    ASSERT_TRUE(db.commit().ok());
    const SnStruct sn = db.GetSn(id).value;
    EXPECT_EQ(sn.total, kSnStructSize);
    // Serials are numbered from 0 with four zero-padded digits, so i = 7 gives LD010-0007. GetSn
    // must keep the first kSnStructSize serials in insertion order and drop the extras.
    EXPECT_EQ(sn.Sn[kSnStructSize - 1], "LD010-0100");
}

TEST_F(DatabaseFixture, ALockedFileIsReportedAsLocked) {
    ASSERT_TRUE(db.open().ok());
    {
        OtherConnection other(dir.path("history.db"));
        // BEGIN IMMEDIATE takes SQLite's write lock at once, and the insert keeps it held;
        // beginWrite must answer Locked with a readable message.
        other.run("BEGIN IMMEDIATE");
        other.run("INSERT INTO List (ID, Datatime, Name) VALUES ('0', 'x', 'other')");
        const HistoryResult r = db.beginWrite();
        EXPECT_EQ(r.error, HistoryError::Locked);
        EXPECT_TRUE(r.detail.contains("in use by another program")) << r.detail.toStdString();
        // Rolling back releases the lock, after which beginWrite succeeds, so Locked does not
        // persist.
        other.run("ROLLBACK");
    }
    ASSERT_TRUE(db.beginWrite().ok());
    ASSERT_TRUE(db.commit().ok());
}

TEST_F(DatabaseFixture, ClearingEmptiesEveryTableAndDeletesOnlyFilesUnderTemp) {
    const qint64 id = db.InsertList(HistoryKind::NormalProgram, "2024-05-01 10:00:00", "A").value;
    ASSERT_TRUE(db.InsertBright(id, 1, 1).ok());
    ASSERT_TRUE(db.InsertBright2(id, 1, 1).ok());
    ASSERT_TRUE(db.InsertNormalTimePeriod(id, "t").ok());
    ASSERT_TRUE(db.InsertSpecialTimePeriod(id, "s").ok());
    ASSERT_TRUE(db.InsertSn(id, "LD010-0001", true, false).ok());
    ASSERT_TRUE(db.InserttimeField(id, QDateTime::currentDateTime()).ok());
    // The snapshot path is recorded under temp, the only folder whose files a clear deletes.
    ASSERT_TRUE(db.InsertProgram(id, dir.path("temp/1.db")).ok());

    // Files at several depths and a hidden one under temp must go, while Data1 and tiaoping.ini
    // outside temp must stay.
    dir.write("temp/1.db", "snapshot");
    dir.write("temp/.hidden", "x");
    dir.write("temp/old/2.db", "older snapshot");
    dir.write("Data1/HD/keep.db", "a saved program");
    dir.write("tiaoping.ini", "[bright]\n");
    // Links inside temp lead out of it: only the links may go.
    QTemporaryDir outside;
    // Opening for write creates an empty precious.txt; the temporary QFile closes at the end of
    // the statement.
    QFile(outside.filePath("precious.txt")).open(QIODevice::WriteOnly);
    ASSERT_TRUE(QFile::link(outside.path(), dir.path("temp/linked-folder")));
    ASSERT_TRUE(QFile::link(outside.filePath("precious.txt"), dir.path("temp/linked-file")));

    const HistoryResult r = db.ClearHistory();
    ASSERT_TRUE(r.ok()) << r.detail.toStdString();

    OtherConnection other(dir.path("history.db"));
    for (const char* table : {"List", "Bright", "Bright2", "NormalTimePeriod", "SpecialTimePeriod",
                              "Sn", "SYNtime", "Program"})
        EXPECT_EQ(other.count(table), 0) << table;
    EXPECT_FALSE(QFile::exists(dir.path("temp/1.db")));
    EXPECT_FALSE(QFile::exists(dir.path("temp/.hidden")));
    EXPECT_FALSE(QFile::exists(dir.path("temp/old/2.db")));
    // The link itself is removed, while the file it pointed to survives below.
    EXPECT_FALSE(QFileInfo(dir.path("temp/linked-file")).isSymLink());
    EXPECT_TRUE(QFileInfo(dir.path("temp/old")).isDir()); // folders stay
    EXPECT_TRUE(QFile::exists(outside.filePath("precious.txt")));
    EXPECT_TRUE(QFile::exists(dir.path("Data1/HD/keep.db")));
    EXPECT_TRUE(QFile::exists(dir.path("tiaoping.ini")));
    // The history file is emptied, not deleted.
    EXPECT_TRUE(QFile::exists(dir.path("history.db")));

    // Numbers are never given twice, even after clearing.
    EXPECT_GT(db.InsertList(HistoryKind::Clock, "2024-05-02 10:00:00", "B").value, id);
}

// When temp itself is a link to another folder, ClearHistory must fail and delete nothing through
// it.
TEST_F(DatabaseFixture, ATempFolderThatIsALinkIsNotEmptied) {
    QTemporaryDir outside;
    QFile(outside.filePath("precious.txt")).open(QIODevice::WriteOnly);
    ASSERT_TRUE(QFile::link(outside.path(), dir.path("temp")));
    const HistoryResult r = db.ClearHistory();
    EXPECT_EQ(r.error, HistoryError::Failed);
    EXPECT_TRUE(QFile::exists(outside.filePath("precious.txt")));
}

// A clear that meets the lock must leave both the entry and its snapshot, so the lock is detected
// before any file is deleted.
TEST_F(DatabaseFixture, ALockedClearDeletesNothing) {
    const qint64 id = db.InsertList(HistoryKind::Clock, "2024-05-01 10:00:00", "A").value;
    dir.write(QString("temp/%1.db").arg(id), "snapshot");
    OtherConnection other(dir.path("history.db"));
    other.run("BEGIN IMMEDIATE");
    EXPECT_EQ(db.ClearHistory().error, HistoryError::Locked);
    other.run("ROLLBACK");
    EXPECT_EQ(db.ShowAllList().value.size(), 1);
    EXPECT_TRUE(QFile::exists(dir.path(QString("temp/%1.db").arg(id))));
}
