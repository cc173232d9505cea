#include "programs/ProgramFile.h"
#include "programs/ProgramModel.h"
#include "support/TempDataFolder.h"

#include <QDir>
#include <QFile>
#include <QImage>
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

namespace {
// Builds `json` into out.db with extra arguments; the result of the run.
crosstest::RunResult build(const TempDataFolder& dir, const QByteArray& json,
                           const QStringList& extra = {}) {
    dir.write(QStringLiteral("program.json"), json);
    return runCrossctl(QStringList{"--data-dir", dir.path(), "program", "build",
                                   dir.path("program.json"), dir.path("out.db")} +
                       extra);
}
} // namespace

// What the catalog and the file cannot hold is refused with the item and the
// reason; nothing is written. An animation outside the catalog or a colour
// version it lacks depends on the installation: the build fails (exit 1).
TEST(ProgramCommands, BuildRefusesWhatCatalogAndFileCannotHold) {
    TempDataFolder dir;
    const struct {
        const char* json;
        QStringList extra;
        int exitCode;
        const char* message;
    } cases[] = {
        {R"({"items": [{"type": "time"}, {"type": "animation", "number": 30}]})",
         {},
         1,
         "item 2: \"number\" 30 is not in the animation catalog, which has 29"},
        {R"({"items": [{"type": "animation", "number": 7, "colour": false}]})",
         {},
         1,
         "item 1: \"colour\" animation 7 has no colour version"},
        {R"({"items": [{"type": "animation", "number": 7, "colour": true}]})",
         {},
         1,
         "has no colour version"},
        // An FP display offers the GB list alone: 12 animations.
        {R"({"items": [{"type": "animation", "number": 13}]})",
         {"--family", "FP"},
         1,
         "which has 12 animations"},
        {R"({"items": [{"type": "text", "text": "%1"}]})",
         {},
         2,
         "item 1: \"text\" is longer than the 200 characters"},
        {R"({"items": []})", {}, 1, "a program holds at least one item"},
        {R"({"items": [{"type": "time"}]})", {"--family", "XX"}, 2, "--family must be"},
    };
    for (const auto& c : cases) {
        const QByteArray json =
            QString::fromLatin1(c.json).arg(QString(201, QLatin1Char('a'))).toUtf8();
        const auto r = build(dir, json, c.extra);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.json << "\n" << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QLatin1String(c.message))) << c.json << "\n"
                                                              << r.err.toStdString();
        EXPECT_FALSE(QFile::exists(dir.path("out.db"))) << c.json;
    }
    // 200 characters fit, and the file keeps them all.
    const auto r =
        build(dir, QStringLiteral(R"({"items": [{"type": "text", "text": "%1", "size": 8}]})")
                       .arg(QString(200, QLatin1Char('i')))
                       .toUtf8());
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
}

// The text width follows the displays the file is for: 720 pixels for an FP
// (or GB, BC) display, 1080 for HD; by default the family the known displays
// share.
TEST(ProgramCommands, FamilyChoosesTheTextWidthLimit) {
    TempDataFolder dir;
    const QByteArray wide = QStringLiteral(R"({"items": [{"type": "text", "text": "%1"}]})")
                                .arg(QString(150, QLatin1Char('W')))
                                .toUtf8();
    const auto widthOfHd3 = [&] {
        cross::ProgramModel m;
        m.DutyMode = cross::ProgramKind::Normal;
        EXPECT_TRUE(cross::OpenNewDATA(m, dir.path("out.db")).ok);
        return QImage(QString(m.item(0).dirstr).replace(".bmp", "_HD3.bmp")).width();
    };
    auto r = build(dir, wide, {"--family", "FP"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("to fit 720 pixels")) << r.err.toStdString();
    EXPECT_LE(widthOfHd3(), 720);

    r = build(dir, wide, {"--family", "HD"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("to fit 1080 pixels")) << r.err.toStdString();
    EXPECT_GT(widthOfHd3(), 720);

    // Known displays that agree choose for themselves; the animation list
    // follows too (the HD family offers all 29).
    dir.write(QStringLiteral("Regedit/FP010-0001.ini"), "[system]\nusing=1\n");
    dir.write(QStringLiteral("Regedit/FP020-0002.ini"), "[system]\nusing=0\n");
    r = build(dir, wide);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("to fit 720 pixels")) << r.err.toStdString();
    dir.write(QStringLiteral("Regedit/HD110-0003.ini"), "[system]\nusing=0\n");
    r = build(dir, R"({"items": [{"type": "animation", "number": 29}]})");
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
}

TEST(ProgramCommands, TwoLineTextSaysWhatTheLineFieldsKept) {
    TempDataFolder dir;
    const auto r =
        build(dir, R"({"items": [{"type": "text2", "lines": ["ABCDEFGHIJ", "a-b!é"]}]})");
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("item 1: line 1 \"ABCDEFGHIJ\" kept as \"ABCDEFGH\""))
        << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("item 1: line 2 \"a-b!é\" kept as \"ab\"")) << r.err.toStdString();
}

// Showing and previewing a file only read it: the text bitmaps it carries are
// not written into the data folder, and the listing is the file's.
TEST(ProgramCommands, ShowAndPreviewWriteNothingIntoTheDataFolder) {
    TempDataFolder dir;
    ASSERT_EQ(build(dir, R"({"items": [{"type": "text2", "lines": ["OUVERT", "24H"]},
                                       {"type": "text", "text": "Garde", "effect": 1}]})")
                  .exitCode,
              0);
    for (const QString& f : QDir(dir.path()).entryList({"*.bmp"}, QDir::Files))
        QFile::remove(dir.path(f));
    const QStringList before = QDir(dir.path()).entryList(QDir::Files);

    const auto shown =
        runCrossctl({"--data-dir", dir.path(), "program", "show", dir.path("out.db")});
    ASSERT_EQ(shown.exitCode, 0) << shown.err.toStdString();
    EXPECT_TRUE(shown.out.startsWith("1\t1:Text2.0_0\ttext2\t")) << shown.out.toStdString();
    EXPECT_TRUE(shown.out.contains("\n2\t2:Texte.1_1\ttext\t")) << shown.out.toStdString();

    const auto preview = runCrossctl({"--data-dir", dir.path(), "preview", dir.path("out.db"),
                                      "--item", "2", "--frames", "1", "--out", dir.path("f")});
    ASSERT_EQ(preview.exitCode, 0) << preview.err.toStdString();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), before);
    // The static text still comes from the file's own bitmap.
    const QImage frame(dir.path("f/frame_0001.png"));
    bool lit = false;
    for (int x = 0; x < frame.width() && !lit; ++x)
        lit = frame.pixel(x, (16 + 8) * 4 * 3 + 1) == qRgb(0, 255, 0);
    EXPECT_TRUE(lit);
}
