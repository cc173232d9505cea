/*
 * Runs the crossctl history commands against a history that the fixture fills directly with
 * AddSendEntry, or that is made foreign or damaged on purpose. It checks the list output, JSON,
 * show, restore, clear, the exit codes and the escaping of names. CommandsFixture::ctl points
 * every run at the fixture's data folder.
 */
#include "EntryFixture.h"
#include "schedules/OpeningHours.h"
#include "settings/IniFile.h"
#include "support/SimulatorProcess.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace cross;
using crosstest::runCrossctl;

namespace {

struct CommandsFixture : crosstest::EntryFixture {
    crosstest::RunResult ctl(QStringList args) {
        // Both are prepended in reverse order, so the arguments start with "--data-dir" and then
        // the folder.
        args.prepend(dir.path());
        args.prepend("--data-dir");
        return runCrossctl(args);
    }
};

} // namespace

TEST_F(CommandsFixture, ListShowRestoreAndClearARecordedHistory) {
    sendTo({"LD010-0006", "LD010-0007"});
    buildProgram(ProgramKind::Normal);
    // Brightness starts at 1 and 1, so the values read after the restore show it wrote the
    // recorded {3, 2}: bright 3, brightauto 2.
    dir.write("tiaoping.ini", "[bright]\nbrightauto=1\nbright=1\n");
    SendEntry full = recording(SendKind::Full);
    full.NormalTimeSnapshot = OpeningHours().CurrentTimeString();
    const qint64 program = AddSendEntry(db, full).Bianhao;
    const qint64 clock = AddSendEntry(db, recording(SendKind::Clock)).Bianhao;
    // Ids grow with each entry, and the list prints newest first, so the clock entry is lines[0].
    ASSERT_GT(clock, program);

    const auto list = ctl({"history", "list"});
    ASSERT_EQ(list.exitCode, 0) << list.err.toStdString();
    const QStringList lines = list.out.trimmed().split('\n');
    ASSERT_EQ(lines.size(), 2) << list.out.toStdString();
    EXPECT_TRUE(lines[0].contains("clock") && lines[0].contains("SET TIME"))
        << list.out.toStdString();
    EXPECT_TRUE(lines[1].contains("normal program") && lines[1].contains("2024-05-01 10:00:07"));

    // In the language in force, the kind's name; the recorded one stays.
    IniFile(DataFolder::settingsFile()).writeString("Language", "Language", "ENGLISH");
    // With --limit 1, only the newest entry, the clock send, is listed.
    const auto json = ctl({"history", "list", "--limit", "1", "--json"});
    const QJsonArray entries = QJsonDocument::fromJson(json.out.toUtf8()).array();
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].toObject()["id"].toInteger(), clock);
    EXPECT_EQ(entries[0].toObject()["name"].toString(), "SET TIME");
    EXPECT_EQ(entries[0].toObject()["shown_name"].toString(), "Set the clock");
    EXPECT_TRUE(ctl({"history", "list"}).out.contains(" Normal program\n"));

    const auto show = ctl({"history", "show", QString::number(program)});
    ASSERT_EQ(show.exitCode, 0) << show.err.toStdString();
    EXPECT_TRUE(show.out.contains("displays: LD010-0006 (sync), LD010-0007 (sync)"))
        << show.out.toStdString();
    EXPECT_TRUE(show.out.contains("brightness: 3,2")) << show.out.toStdString();
    // The Full send's program snapshot is stored as temp/<id>.db, and show gives its path.
    EXPECT_TRUE(show.out.contains(QString("temp/%1.db").arg(program))) << show.out.toStdString();
    EXPECT_FALSE(show.out.contains("(missing)"));

    const auto restore = ctl({"history", "restore", QString::number(program)});
    ASSERT_EQ(restore.exitCode, 0) << restore.err.toStdString();
    // The four items come from buildProgram.
    EXPECT_TRUE(restore.out.contains("program: 4 items")) << restore.out.toStdString();
    EXPECT_TRUE(restore.out.contains("follow-up: the full send of the normal program"));
    const IniDocument ini = IniDocument::load(DataFolder::settingsFile());
    EXPECT_EQ(ini.readInteger("bright", "brightauto", 0), 2);
    EXPECT_EQ(ini.readInteger("bright", "bright", 0), 3);

    // An unknown id is a failure (exit 1); an id that is not a number is a usage error (exit 2).
    EXPECT_EQ(ctl({"history", "show", "999"}).exitCode, 1);
    EXPECT_EQ(ctl({"history", "restore", "x"}).exitCode, 2);

    const auto clear = ctl({"history", "clear"});
    ASSERT_EQ(clear.exitCode, 0) << clear.err.toStdString();
    EXPECT_EQ(ctl({"history", "list"}).out.trimmed(), "the history is empty");
    // Clearing also removes the snapshot files.
    EXPECT_FALSE(QFile::exists(dir.path(QString("temp/%1.db").arg(program))));
}

TEST_F(CommandsFixture, AHistoryThatCannotBeUsedIsAFailureWithItsReason) {
    // The history is created through the fixture first, then a view is added over a second
    // connection. The program did not create the view, so the file is refused with exit code 1.
    ASSERT_TRUE(db.open().ok());
    crosstest::OtherConnection(dir.path("history.db"))
        .run("CREATE VIEW Everything AS SELECT * FROM List");
    const auto list = ctl({"history", "list"});
    EXPECT_EQ(list.exitCode, 1);
    EXPECT_TRUE(list.err.contains("history.db is not a history database (it holds the view "
                                  "\"Everything\", which this program did not create)"))
        << list.err.toStdString();
}

// A file that is no database is kept beside; the command says so and goes
// on with a new history.
TEST_F(CommandsFixture, ADamagedHistoryIsKeptBesideAndTheUserTold) {
    // A one-byte file is no SQLite database. It is renamed to history.db.damaged-* with its bytes
    // intact, and the command carries on with an empty history and exit code 0.
    dir.write("history.db", "x");
    const auto list = ctl({"history", "list"});
    EXPECT_EQ(list.exitCode, 0) << list.err.toStdString();
    EXPECT_EQ(list.out.trimmed(), "the history is empty");
    EXPECT_TRUE(list.err.contains("was damaged (it is no SQLite database); it is kept as"))
        << list.err.toStdString();
    const QStringList kept = QDir(dir.path()).entryList({"history.db.damaged-*"});
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(dir.read(kept[0]), "x");
}

// Each entry says whether its send reached the sign: a device that does
// not exist fails, the simulator answers.
TEST_F(CommandsFixture, TheResultOfEverySendIsKeptAndShown) {
    // The failed send is recorded too. Its entry is id 1, which `show 1` reads below; the
    // simulator send comes second and is listed first.
    const auto failed = ctl({"clock", "--port", "/dev/nonexistent", "--serial", "LD010-0006"});
    EXPECT_EQ(failed.exitCode, 1);
    crosstest::SimulatorProcess sim;
    const QString device = sim.start(dir.path(), {});
    ASSERT_FALSE(device.isEmpty());
    EXPECT_EQ(ctl({"clock", "--port", device, "--serial", "LD010-0006"}).exitCode, 0);

    const QStringList lines = ctl({"history", "list"}).out.trimmed().split('\n');
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].contains(" sent ")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].contains(" failed ")) << lines[1].toStdString();
    const auto show = ctl({"history", "show", "1"});
    EXPECT_TRUE(show.out.contains("result: failed (LD010-0006 clock: cannot open /dev/nonexistent"))
        << show.out.toStdString();
    const QJsonArray json =
        QJsonDocument::fromJson(ctl({"history", "list", "--json"}).out.toUtf8()).array();
    ASSERT_EQ(json.size(), 2);
    EXPECT_EQ(json[0].toObject()["result"].toString(), "sent");
    EXPECT_EQ(json[1].toObject()["result"].toString(), "failed");
    EXPECT_TRUE(json[1].toObject()["result_detail"].toString().contains("/dev/nonexistent"));
}

// Names come from the file: control characters and escape sequences are
// printed as escapes, one entry per line.
TEST_F(CommandsFixture, ControlCharactersInNamesArePrintedAsEscapes) {
    sendTo({"LD010-0006"});
    SendEntry r = recording(SendKind::Clock);
    r.names.TimeMenu = QString("SET\nTIME\x1b[2J") + QChar(0) + QChar(0x202E) + "\\";
    ASSERT_TRUE(AddSendEntry(db, r).ok());
    // A language without kind names lists the names as recorded.
    IniFile(DataFolder::settingsFile()).writeString("Language", "Language", "KLINGON");
    const auto list = ctl({"history", "list"});
    ASSERT_EQ(list.out.count('\n'), 1) << list.out.toStdString();
    EXPECT_TRUE(list.out.contains("SET\\nTIME\\x1b[2J\\x00\\u202e\\\\\n"))
        << list.out.toStdString();
    const auto show = ctl({"history", "show", "1"});
    EXPECT_TRUE(show.out.contains("name: SET\\nTIME\\x1b[2J")) << show.out.toStdString();
    // In a language that names the kind, the recorded name follows it, escaped as well.
    IniFile(DataFolder::settingsFile()).writeString("Language", "Language", "ENGLISH");
    const auto named = ctl({"history", "show", "1"});
    EXPECT_TRUE(named.out.contains("name: Set the clock\nrecorded as: SET\\nTIME\\x1b[2J"))
        << named.out.toStdString();
    // No raw ESC reaches either output.
    EXPECT_FALSE(named.out.contains(QChar(0x1b)));
    EXPECT_FALSE(show.out.contains(QChar(0x1b)));
}
