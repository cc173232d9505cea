/*
 * Tests how a send is recorded in the history database. Each kind of send must write its List row
 * and the companion tables it needs. A failure at any step must leave no rows and no snapshot file
 * behind, an open reader must not block the write, and a locked or foreign database must be
 * reported. The fixture's sendTo, buildProgram and recording set up the displays, program and
 * entry. Results are checked through a separate OtherConnection on the same file, so only
 * committed data is counted.
 */
#include "EntryFixture.h"
#include "programs/ProgramFile.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace cross;
using crosstest::EntryFixture;

namespace {

// The order here matches each KindCase's rows array; index 7 is Program, which the first test uses
// to decide whether a snapshot file must exist.
const QStringList kTables{"List", "Bright",  "Bright2", "NormalTimePeriod", "SpecialTimePeriod",
                          "Sn",   "SYNtime", "Program"};

// One kind of send with the List code and name it must produce and how many rows each table must
// then hold.
struct KindCase {
    const char* what;
    SendKind send;
    ProgramKind program;
    const char* code;
    const char* name;
    std::array<int, 8> rows;                      // per table of kTables, with three displays
    ProgramKind brightness = ProgramKind::Normal; // whose keys the brightness was read from
};

// For example, a clock send expects one List row, three Sn rows (one per display), one SYNtime row
// and nothing else. The two brightness cases show that Bright or Bright2 follows the brightness
// field, not the program field.
const KindCase kKindCases[] = {
    {"clock", SendKind::Clock, ProgramKind::Normal, "0", "SET TIME", {1, 0, 0, 0, 0, 3, 1, 0}},
    {"brightness",
     SendKind::Brightness,
     ProgramKind::Duty,
     "1",
     "Luminosite",
     {1, 1, 0, 0, 0, 3, 0, 0}},
    // The duty program's brightness keeps its pair where a duty full send does.
    {"duty brightness",
     SendKind::Brightness,
     ProgramKind::Normal,
     "1",
     "Luminosite",
     {1, 0, 1, 0, 0, 3, 0, 0},
     ProgramKind::Duty},
    {"opening hours",
     SendKind::OpeningHours,
     ProgramKind::Normal,
     "2",
     "Heures douverture",
     {1, 0, 0, 1, 0, 3, 0, 0}},
    {"normal program",
     SendKind::Full,
     ProgramKind::Normal,
     "4",
     "Programme normal",
     {1, 1, 0, 1, 0, 3, 1, 1}},
    {"duty program",
     SendKind::Full,
     ProgramKind::Duty,
     "5",
     "Programme de garde",
     {1, 0, 1, 0, 1, 3, 1, 1}},
};

} // namespace

// Each case gets a fresh data folder and HistoryDatabase, so row counts start at zero and every
// entry is the first one in its own file.
TEST_F(EntryFixture, EachKindWritesItsListRowAndItsCompanions) {
    sendTo({"LD010-0006", "LD010-0007", "LD010-0008"});
    for (const KindCase& c : kKindCases) {
        crosstest::TempDataFolder fresh;
        HistoryDatabase history(historyFilePath(), snapshotFolder(), 0);
        buildProgram(c.program);
        SendEntry r = recording(c.send, c.program);
        r.brightness.program = c.brightness;
        r.NormalTimeSnapshot = "normal-hours";
        r.SpecialTimeSnapshot = "special-days";
        const HistoryWriteResult result = AddSendEntry(history, r);
        ASSERT_TRUE(result.ok()) << c.what << ": " << result.status.detail.toStdString();

        // Counting through a second connection only sees rows that were committed.
        crosstest::OtherConnection other(fresh.path("history.db"));
        for (qsizetype t = 0; t < kTables.size(); ++t)
            EXPECT_EQ(other.count(kTables[t]), c.rows[size_t(t)])
                << c.what << " " << kTables[t].toStdString();
        const auto list = other.rows("SELECT Bianhao, ID, Datatime, Name FROM List");
        EXPECT_EQ(list[0][0].toLongLong(), result.Bianhao);
        EXPECT_EQ(list[0][1].toString(), c.code) << c.what;
        EXPECT_EQ(list[0][2].toString(), "2024-05-01 10:00:07");
        EXPECT_EQ(list[0][3].toString(), c.name);
        const auto sn = other.rows("SELECT Sn, SnSelect, Master FROM Sn ORDER BY Seq");
        ASSERT_EQ(sn.size(), 3);
        EXPECT_EQ(sn[1][0].toString(), "LD010-0007");
        // The test expects -1 in both SnSelect and Master for the second display.
        EXPECT_EQ(sn[1][1].toInt(), -1);
        EXPECT_EQ(sn[1][2].toInt(), -1);
        // Only sends that write a Program row must leave a snapshot named after the entry number
        // in the temp folder; Program.Path must hold that file's path.
        if (c.rows[7] == 1) {
            const QString path = fresh.path(QString("temp/%1.db").arg(result.Bianhao));
            EXPECT_EQ(other.rows("SELECT Path FROM Program")[0][0].toString(), path);
            EXPECT_TRUE(QFile::exists(path)) << c.what;
        }
    }
}

// Two identical sends that differ only in their schedule must get distinct, rising numbers, and
// each must keep its own NormalTimePeriod text and its own Sn rows.
TEST_F(EntryFixture, TwoOpeningHoursSendsMakeTwoEntries) {
    sendTo({"LD010-0006"});
    SendEntry r = recording(SendKind::OpeningHours);
    r.NormalTimeSnapshot = "first";
    const qint64 first = AddSendEntry(db, r).Bianhao;
    r.NormalTimeSnapshot = "second";
    const qint64 second = AddSendEntry(db, r).Bianhao;
    ASSERT_GT(first, 0);
    ASSERT_GT(second, first);
    EXPECT_EQ(db.GetNormalTimePeriod(first).value.time1, "first");
    EXPECT_EQ(db.GetNormalTimePeriod(second).value.time1, "second");
    EXPECT_EQ(db.GetSn(first).value.total, 1);
    EXPECT_EQ(db.GetSn(second).value.total, 1);
}

// The stored snapshot is reopened into a new duty model; the program entries, the special-days
// text and the brightness value (35 here) must come back from it.
TEST_F(EntryFixture, TheSnapshotHoldsTheProgramWithTheEntrysScheduleAndBrightness) {
    sendTo({"LD010-0006"});
    buildProgram(ProgramKind::Duty);
    SendEntry r = recording(SendKind::Full, ProgramKind::Duty);
    r.SpecialTimeSnapshot = "special-days-string";
    const HistoryWriteResult result = AddSendEntry(db, r);
    ASSERT_TRUE(result.ok()) << result.status.detail.toStdString();

    ProgramModel opened;
    opened.DutyMode = cross::ProgramKind::Duty;
    const LoadResult loaded = OpenHistoryofProgramData(opened, db.GetProgram(result.Bianhao).value);
    ASSERT_TRUE(loaded.ok) << loaded.error.toStdString();
    EXPECT_EQ(opened.programs[1].entries, model.programs[1].entries);
    EXPECT_EQ(loaded.TimeSect, "special-days-string");
    EXPECT_EQ(loaded.Bright, 2 * 16 + 3);
}

// The three cases fail at different stages: while writing the snapshot, on the second Sn insert,
// and at the commit after the snapshot file exists. Each must leave every table empty, no file in
// temp, and Bianhao 0.
TEST_F(EntryFixture, AFailureMidEntryLeavesNoPartOfIt) {
    sendTo({"LD010-0006", "LD010-0007"});
    buildProgram(ProgramKind::Normal);
    struct Case {
        const char* what;
        std::function<void(crosstest::OtherConnection&, HistoryDatabase&)> before;
        std::function<void(SendEntry&)> change;
    };
    const Case cases[] = {
        {"the snapshot cannot be written",
         {},
         [this](SendEntry& r) {
             // The duty program is not the selected one.
             r.program = ProgramKind::Duty;
             r.snapshot = ProgramSnapshotWriter(model, ProgramKind::Duty);
         }},
        {"the second display row fails",
         [](crosstest::OtherConnection& o, HistoryDatabase&) {
             // The trigger aborts only the second display's row, so the List row and the first Sn
             // row, already inserted, must be rolled back.
             o.run("CREATE TRIGGER failing BEFORE INSERT ON Sn WHEN NEW.Sn = 'LD010-0007' "
                   "BEGIN SELECT RAISE(ABORT, 'disk trouble'); END");
         },
         {}},
        {"the commit is refused after the snapshot was written",
         [](crosstest::OtherConnection& o, HistoryDatabase& history) {
             // A constraint checked only at the commit, broken by the
             // program row.
             o.run("CREATE TABLE Parent (id INTEGER PRIMARY KEY)");
             // A deferred reference is checked only at COMMIT, so the Child row with pid 42 and no
             // matching Parent makes the commit fail after the Program row and its snapshot file
             // were written.
             o.run("CREATE TABLE Child (pid INTEGER REFERENCES Parent (id) "
                   "DEFERRABLE INITIALLY DEFERRED)");
             o.run("CREATE TRIGGER failing AFTER INSERT ON Program "
                   "BEGIN INSERT INTO Child VALUES (42); END");
             // foreign_keys is a per-connection setting, so it must be turned on in the history's
             // own connection for the deferred check to happen.
             QSqlQuery(history.database()).exec("PRAGMA foreign_keys = ON");
         },
         {}},
    };
    for (const Case& c : cases) {
        crosstest::TempDataFolder fresh;
        HistoryDatabase history(historyFilePath(), snapshotFolder(), 0);
        ASSERT_TRUE(history.open().ok());
        crosstest::OtherConnection other(fresh.path("history.db"));
        if (c.before)
            c.before(other, history);
        SendEntry r = recording(SendKind::Full);
        if (c.change)
            c.change(r);
        const HistoryWriteResult result = AddSendEntry(history, r);
        EXPECT_FALSE(result.ok()) << c.what;
        EXPECT_FALSE(result.status.detail.isEmpty()) << c.what;
        EXPECT_EQ(result.Bianhao, 0);
        for (const QString& table : kTables)
            EXPECT_EQ(other.count(table), 0) << c.what << " " << table.toStdString();
        EXPECT_TRUE(QDir(fresh.path("temp")).entryList(QDir::Files).isEmpty()) << c.what;

        // The next send is recorded in full, under the number the failed one
        // would have had.
        other.run("DROP TRIGGER IF EXISTS failing");
        // With the trigger dropped, the next send must succeed; number 1 shows that the failed
        // attempt used up no entry number.
        const HistoryWriteResult next = AddSendEntry(history, recording(SendKind::Full));
        ASSERT_TRUE(next.ok()) << c.what << ": " << next.status.detail.toStdString();
        EXPECT_EQ(next.Bianhao, 1);
        EXPECT_TRUE(QFile::exists(fresh.path(QString("temp/%1.db").arg(next.Bianhao))));
    }
}

// The other connection keeps a read transaction open with a statement stepped to its first row;
// the recording must still commit, and the reader must see both List rows once it ends.
TEST_F(EntryFixture, AListBeingReadDoesNotHoldUpTheRecording) {
    sendTo({"LD010-0006"});
    ASSERT_TRUE(AddSendEntry(db, recording(SendKind::Clock)).ok());
    // Another program reads the list and has not finished.
    crosstest::OtherConnection other(dir.path("history.db"));
    other.run("BEGIN");
    QSqlQuery reading(other.db());
    ASSERT_TRUE(reading.prepare(HistoryDatabase::ShowAllListSql()));
    reading.addBindValue(kEveryEntry);
    reading.addBindValue(-1);
    reading.addBindValue(0);
    ASSERT_TRUE(reading.exec());
    ASSERT_TRUE(reading.next());

    const HistoryWriteResult r = AddSendEntry(db, recording(SendKind::Clock));
    EXPECT_TRUE(r.ok()) << r.status.detail.toStdString();
    reading.finish();
    other.run("COMMIT");
    EXPECT_EQ(other.count("List"), 2);
}

// Two unusable states: a write lock held by another connection, and a file whose List table has
// another shape. Both must be reported with their own error, and neither may reach the snapshot
// step.
TEST_F(EntryFixture, ALockedOrUnusableHistoryRecordsNothingAndSaysWhy) {
    sendTo({"LD010-0006"});
    buildProgram(ProgramKind::Normal);
    int snapshotsWritten = 0;
    // The wrapper counts every snapshot write and then forwards the call to the entry's own
    // writer; it captures the counter by reference.
    const auto counting = [&](SendEntry r) {
        const SnapshotWriter inner = r.snapshot;
        r.snapshot = [&snapshotsWritten, inner](const QString& folder, const QString& name,
                                                const ProgramFileValues& values) {
            ++snapshotsWritten;
            return inner(folder, name, values);
        };
        return r;
    };

    {
        ASSERT_TRUE(db.open().ok());
        crosstest::OtherConnection other(dir.path("history.db"));
        // BEGIN IMMEDIATE takes the write lock at once, so the recording cannot start its own
        // write transaction.
        other.run("BEGIN IMMEDIATE");
        const HistoryWriteResult locked = AddSendEntry(db, counting(recording(SendKind::Full)));
        EXPECT_EQ(locked.status.error, HistoryError::Locked);
        other.run("ROLLBACK");
        EXPECT_EQ(other.count("List"), 0);
    }

    // A database of another program (a damaged file is set aside instead).
    QDir().mkpath(dir.path("broken"));
    // A bare one-column List table makes the file a database, but not one this history schema can
    // use.
    crosstest::OtherConnection(dir.path("broken/history.db")).run("CREATE TABLE List (x)");
    HistoryDatabase broken(dir.path("broken/history.db"), snapshotFolder(), 0);
    const HistoryWriteResult unusable = AddSendEntry(broken, counting(recording(SendKind::Full)));
    EXPECT_EQ(unusable.status.error, HistoryError::Unusable);
    EXPECT_TRUE(unusable.status.detail.contains("history.db"))
        << unusable.status.detail.toStdString();
    // The zero covers both attempts: the snapshot is written only after the database has accepted
    // the entry's first steps.
    EXPECT_EQ(snapshotsWritten, 0);
}
