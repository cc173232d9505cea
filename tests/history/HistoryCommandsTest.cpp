#include "RecordingFixture.h"
#include "schedules/OpeningHours.h"
#include "settings/IniFile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace cross;
using crosstest::runCrossctl;

namespace {

struct CommandsFixture : crosstest::RecordingFixture {
    crosstest::RunResult ctl(QStringList args) {
        args.prepend(dir.path());
        args.prepend("--data-dir");
        return runCrossctl(args);
    }
};

} // namespace

TEST_F(CommandsFixture, ListShowRestoreAndClearARecordedHistory) {
    sendTo({"LD010-0006", "LD010-0007"});
    buildProgram(ProgramKind::Normal);
    dir.write("tiaoping.ini", "[bright]\nbrightauto=1\nbright=1\n");
    HistoryRecording full = recording(SendKind::Full);
    full.NormalTimeSnapshot = OpeningHours().CurrentTimeString();
    const qint64 program = RecordSend(db, full).Bianhao;
    const qint64 clock = RecordSend(db, recording(SendKind::Clock)).Bianhao;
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
    EXPECT_TRUE(show.out.contains(QString("temp/%1.db").arg(program))) << show.out.toStdString();
    EXPECT_FALSE(show.out.contains("(missing)"));

    const auto restore = ctl({"history", "restore", QString::number(program)});
    ASSERT_EQ(restore.exitCode, 0) << restore.err.toStdString();
    EXPECT_TRUE(restore.out.contains("program: 4 items")) << restore.out.toStdString();
    EXPECT_TRUE(restore.out.contains("follow-up: the full send of the normal program"));
    const IniDocument ini = IniDocument::load(DataFolder::settingsFile());
    EXPECT_EQ(ini.readInteger("bright", "brightauto", 0), 2);
    EXPECT_EQ(ini.readInteger("bright", "bright", 0), 3);

    EXPECT_EQ(ctl({"history", "show", "999"}).exitCode, 1);
    EXPECT_EQ(ctl({"history", "restore", "x"}).exitCode, 2);

    const auto clear = ctl({"history", "clear"});
    ASSERT_EQ(clear.exitCode, 0) << clear.err.toStdString();
    EXPECT_EQ(ctl({"history", "list"}).out.trimmed(), "the history is empty");
    EXPECT_FALSE(QFile::exists(dir.path(QString("temp/%1.db").arg(program))));
}

TEST_F(CommandsFixture, AHistoryThatCannotBeUsedIsAFailureWithItsReason) {
    dir.write("history.db", "not a database");
    const auto list = ctl({"history", "list"});
    EXPECT_EQ(list.exitCode, 1);
    EXPECT_TRUE(list.err.contains("history.db")) << list.err.toStdString();
    EXPECT_EQ(dir.read("history.db"), "not a database");
}
