#include "programs/ProgramFile.h"
#include "programs/ProgramModel.h"
#include "support/TempDataFolder.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using crosstest::runCrossctl;
using crosstest::TempDataFolder;

TEST(ProgramCommands, BuildThenShowThroughTheModel) {
    TempDataFolder dir;
    dir.write(QStringLiteral("program.json"), R"({"nonstop": true, "items": [
      {"type": "animation", "number": 3, "static": true, "colour": false, "pause": 4},
      {"type": "date", "size_class": "medium", "cross": "white",
       "window": {"from": "2021-12-25 08:30", "to": "2022-01-02 19:00"}},
      {"type": "time", "effect": 18, "speed": 5, "white_text": true, "inverse": true,
       "enabled": false},
      {"type": "temperature", "size_class": "large"}]})");
    const QString d = dir.path();
    const auto built = runCrossctl(
        {"--data-dir", d, "program", "build", dir.path("program.json"), dir.path("Data1/HD/p.db")});
    ASSERT_EQ(built.exitCode, 0) << built.err.toStdString();

    // The file holds what the editor's operations make of the description.
    cross::ProgramModel m;
    m.DutyMode = cross::ProgramKind::Normal;
    ASSERT_TRUE(cross::OpenNewDATA(m, dir.path("Data1/HD/p.db")).ok);
    ASSERT_EQ(m.itemCount(), 4);
    EXPECT_EQ(m.item(0).Check_BB, 1);
    EXPECT_EQ(m.item(0).dirstr, QStringLiteral("3"));
    EXPECT_EQ(m.item(0).stoptime, 7);
    EXPECT_EQ(m.item(1).showlab, 0x32);
    EXPECT_EQ(m.item(1).InfoColor, 2);
    EXPECT_EQ(m.dates.Tanswer[1].toHex(), QByteArray("012112252201020830190000000000"));
    EXPECT_EQ(m.entry(1).caption, QStringLiteral("25/12 To 2/1  2:Date"));
    EXPECT_EQ(m.item(2).inmodeint, 18);
    EXPECT_EQ(m.item(2).inspeed, 1);
    EXPECT_EQ(m.item(2).InfoColor, 1);
    EXPECT_EQ(m.item(2).fontbold, 16);
    EXPECT_FALSE(m.entry(2).checked);
    EXPECT_EQ(m.item(3).inmodeint, 3); // a large temperature enters with effect 3
    EXPECT_EQ(m.item(3).showlab_1, 64);
    EXPECT_EQ(m.dates.Ctimeflag, 1);
    EXPECT_EQ(m.ProgramBright, 1 * 16 + 1);
    // The file keeps the opening hours the settings hold, as the window shows them.
    EXPECT_EQ(m.ProgramTimeSect.size(), 128);
    EXPECT_TRUE(m.ProgramTimeSect.startsWith(QStringLiteral("0900")));

    const auto shown = runCrossctl({"--data-dir", d, "program", "show", dir.path("Data1/HD/p.db")});
    ASSERT_EQ(shown.exitCode, 0) << shown.err.toStdString();
    const QStringList lines = shown.out.split(QLatin1Char('\n'));
    EXPECT_EQ(lines[1], QStringLiteral("2\t25/12 To 2/1  2:Date\tdate\teffect=3\tspeed=3\tpause=3\t"
                                       "enabled,cross=white,size=medium\t"
                                       "window=2021-12-25 08:30 to 2022-01-02 19:00"));
    EXPECT_TRUE(lines[2].contains(QLatin1String("disabled,cross=green,inverse,white-text")));
    EXPECT_TRUE(shown.out.contains(QLatin1String("items: 4\n")));

    const auto json =
        runCrossctl({"--data-dir", d, "program", "show", "--json", dir.path("Data1/HD/p.db")});
    ASSERT_EQ(json.exitCode, 0);
    const QJsonObject o = QJsonDocument::fromJson(json.out.toUtf8()).object();
    const QJsonArray items = o[QStringLiteral("items")].toArray();
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items[0].toObject()[QStringLiteral("pause")].toInt(), 4);
    EXPECT_FALSE(items[0].toObject()[QStringLiteral("colour")].toBool());
    EXPECT_EQ(
        items[1].toObject()[QStringLiteral("window")].toObject()[QStringLiteral("to")].toString(),
        QStringLiteral("2022-01-02 19:00"));
    EXPECT_TRUE(o[QStringLiteral("nonstop")].toBool());
}

TEST(ProgramCommands, BadDescriptionsNameItemAndKey) {
    TempDataFolder dir;
    const struct {
        const char* json;
        const char* flag;
        const char* message;
    } cases[] = {
        {R"({"items": [{"type": "text"}]})", "", "item 1: \"text\" is required"},
        {R"({"items": [{"type": "text", "text": "Ouvert", "size": 10}]})", "",
         "item 1: \"size\" must be 8, 9, 12, 16 or 17"},
        {R"({"items": [{"type": "text2", "lines": ["OUVERT"]}]})", "",
         "item 1: \"lines\" must be two strings"},
        {R"({"items": [{"type": "text2", "lines": ["A", "B"], "bold": true}]})", "",
         "item 1: \"bold\" is not available"},
        {R"({"items": [{"type": "time"}, {"type": "date", "speedy": 2}]})", "",
         "item 2: \"speedy\" is not a known key"},
        {R"({"items": [{"type": "date", "effect": 2}]})", "",
         "item 1: \"effect\" is not available"},
        {R"({"items": [{"type": "time", "effect": 17}]})", "",
         "item 1: \"effect\" 17 is not an effect code"},
        {R"({"items": [{"type": "time", "speed": 6}]})", "",
         "item 1: \"speed\" must be a whole number 1..5"},
        {R"({"items": [{"type": "time", "cross": "blue"}]})", "",
         "item 1: \"cross\" must be none, green or white"},
        {R"({"items": [{"type": "animation"}]})", "", "item 1: \"number\" is required"},
        {R"({"items": [{"type": "animation", "number": 2, "cross": "green"}]})", "",
         "\"cross\" is not available"},
        {R"({"items": [{"type": "time", "enabled": false}]})", "--duty",
         "duty items are always played"},
        {R"({"nonstop": false, "items": [{"type": "date", "window": {"from": "2021-12-25 10:00", "to": "2021-12-26 09:00"}}]})",
         "", "\"window\" ends before it starts in the day"},
        {R"({"items": [{"type": "date", "window": {"from": "2021-12-25 10:00", "to": "2021-12-24 11:00"}}]})",
         "", "\"window\" ends before it starts"},
        {R"({"items": [{"type": "animation", "number": 1}, {"type": "animation", "number": 2},
                       {"type": "animation", "number": 3}]})",
         "--duty", "item 3: more than 2 animations"},
        {R"({"items": [{"type": "date"}, {"type": "date"}, {"type": "date"}, {"type": "date"},
                       {"type": "date"}, {"type": "date"}, {"type": "time"}]})",
         "--duty", "item 7: the program is full"},
        {R"({"item": []})", "", "\"item\" is not a known key"},
        {R"([1, 2)", "", "program.json"},
    };
    for (const auto& c : cases) {
        dir.write(QStringLiteral("program.json"), c.json);
        QStringList args{
            "--data-dir",      dir.path(), "program", "build", dir.path("program.json"),
            dir.path("out.db")};
        if (*c.flag)
            args << QLatin1String(c.flag);
        const auto r = runCrossctl(args);
        EXPECT_EQ(r.exitCode, 2) << c.json;
        EXPECT_TRUE(r.err.contains(QLatin1String(c.message))) << c.json << "\n"
                                                              << r.err.toStdString();
        EXPECT_FALSE(QFile::exists(dir.path("out.db"))) << c.json;
    }
}

TEST(ProgramCommands, ShowRefusesOtherFiles) {
    TempDataFolder dir;
    dir.write(QStringLiteral("x.db"), "plain text");
    const auto r = runCrossctl({"--data-dir", dir.path(), "program", "show", dir.path("x.db")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QLatin1String("is not a program file")));
    EXPECT_EQ(runCrossctl({"--data-dir", dir.path(), "program", "show"}).exitCode, 2);
}
