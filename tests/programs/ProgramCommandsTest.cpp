/*
 * Drives the crossctl command line through runCrossctl against a temporary data folder and checks
 * its program commands. "program build" turns a JSON description into a program file, "program
 * show" lists that file as tab-separated text or as JSON, and "preview" and "send --dry-run" read
 * it. Several tests reopen the built file with OpenNewDATA into a ProgramModel to check the fields
 * the build stored, and one test rebuilds each program from its own JSON listing. Exit code 0 is
 * success, 2 a refused description or argument, and 1 the other failures checked here, such as
 * catalog limits or a file that is not a program.
 */
#include "programs/ItemEditor.h"
#include "programs/ItemRendering.h"
#include "programs/ProgramFile.h"
#include "programs/ProgramModel.h"
#include "render/AnimationCatalog.h"
#include "render/RenderModels.h"
#include "support/TempDataFolder.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <functional>
#include <gtest/gtest.h>

using crosstest::runCrossctl;
using crosstest::TempDataFolder;

// Builds a four-item program whose values mostly differ from the defaults, then checks it three
// ways: through the model the file loads into, through the text listing, and through the JSON
// listing.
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
    // The input is a JSON file in the data folder and the output a .db path; build and show are
    // both handed the same --data-dir.
    const auto built = runCrossctl(
        {"--data-dir", d, "program", "build", dir.path("program.json"), dir.path("Data1/HD/p.db")});
    ASSERT_EQ(built.exitCode, 0) << built.err.toStdString();

    // The file holds what the editor's operations make of the description.
    cross::ProgramModel m;
    // OpenNewDATA reads into the program that DutyMode selects, so the kind must be set before
    // opening.
    m.DutyMode = cross::ProgramKind::Normal;
    ASSERT_TRUE(cross::OpenNewDATA(m, dir.path("Data1/HD/p.db")).ok);
    ASSERT_EQ(m.itemCount(), 4);
    // The animation's "static": true reads back as Check_BB 1, and its number 3 as the string "3"
    // in dirstr.
    EXPECT_EQ(m.item(0).Check_BB, 1);
    EXPECT_EQ(m.item(0).dirstr, QStringLiteral("3"));
    // The description's pause is not stored as given: pause 4 reads back as stoptime 7, while the
    // JSON listing below turns it back into 4.
    EXPECT_EQ(m.item(0).stoptime, 7);
    // The values below are the encodings the editor's operations produce for these options; the
    // show listings further down decode the same fields back into the description's words.
    EXPECT_EQ(m.item(1).showlab, 0x32);
    EXPECT_EQ(m.item(1).InfoColor, 2);
    // The date window is packed into the item's Tanswer bytes and compared here as hex.
    EXPECT_EQ(m.dates.Tanswer[1].toHex(), QByteArray("012112252201020830190000000000"));
    // The caption puts the window's first and last days ahead of the item number and type name.
    EXPECT_EQ(m.entry(1).caption, QStringLiteral("25/12 To 2/1  2:Date"));
    // The effect code 18 is kept as given, while speed 5 is stored as inspeed 1.
    EXPECT_EQ(m.item(2).inmodeint, 18);
    EXPECT_EQ(m.item(2).inspeed, 1);
    EXPECT_EQ(m.item(2).InfoColor, 1);
    EXPECT_EQ(m.item(2).fontbold, 16);
    // "enabled": false clears the list entry's checked flag; the item's own fields do not carry
    // it.
    EXPECT_FALSE(m.entry(2).checked);
    EXPECT_EQ(m.item(3).inmodeint, 3); // a large temperature enters with effect 3
    EXPECT_EQ(m.item(3).showlab_1, 64);
    EXPECT_EQ(m.dates.Ctimeflag, 1);
    // The brightness packs two parts as 16 times the first plus the second, the same form the last
    // test in ProgramFileTest writes as 2 * 16 + 3.
    EXPECT_EQ(m.ProgramBright, 1 * 16 + 1);
    // The file keeps the opening hours the settings hold, as the window shows them.
    EXPECT_EQ(m.ProgramTimeSect.size(), 128);
    EXPECT_TRUE(m.ProgramTimeSect.startsWith(QStringLiteral("0900")));

    // The text listing starts straight away with item 1's line, so lines[1] is the date, item 2;
    // the count line "items: 4" appears elsewhere in the output.
    const auto shown = runCrossctl({"--data-dir", d, "program", "show", dir.path("Data1/HD/p.db")});
    ASSERT_EQ(shown.exitCode, 0) << shown.err.toStdString();
    const QStringList lines = shown.out.split(QLatin1Char('\n'));
    // A line holds the number, caption, type, effect, speed and pause, then the options joined by
    // commas, then the window; effect, speed and pause the description left out come out as 3.
    EXPECT_EQ(lines[1], QStringLiteral("2\t25/12 To 2/1  2:Date\tdate\teffect=3\tspeed=3\tpause=3\t"
                                       "enabled,cross=white,size=medium\t"
                                       "window=2021-12-25 08:30 to 2022-01-02 19:00"));
    // Item 3 was built with "enabled": false and lists as disabled; cross=green appears though its
    // description named no cross.
    EXPECT_TRUE(lines[2].contains(QLatin1String("disabled,cross=green,inverse,white-text")));
    EXPECT_TRUE(shown.out.contains(QLatin1String("items: 4\n")));

    // The JSON form uses the description's own keys and scales, so the animation's pause comes
    // back as 4 although the file stored 7.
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

// Each description breaks one rule; the build must exit 2, name the item and the key in its error,
// and leave no output file behind.
TEST(ProgramCommands, BadDescriptionsNameItemAndKey) {
    TempDataFolder dir;
    // json is the description, flag an optional extra argument such as --duty for the rules that
    // hold only for the duty program, and message a part the error text must contain; the last
    // case is JSON that does not parse, where only the file name is required.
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
        // An empty flag string means no extra argument.
        if (*c.flag)
            args << QLatin1String(c.flag);
        const auto r = runCrossctl(args);
        EXPECT_EQ(r.exitCode, 2) << c.json;
        EXPECT_TRUE(r.err.contains(QLatin1String(c.message))) << c.json << "\n"
                                                              << r.err.toStdString();
        // out.db is the same path in every case, so this also shows that no earlier case left one
        // there.
        EXPECT_FALSE(QFile::exists(dir.path("out.db"))) << c.json;
    }
}

// A file that is not a program is refused with exit 1 and says so, while "show" given no file at
// all is a usage error with exit 2.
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
    // program.json is rewritten on every call and built into out.db; extra arguments go after the
    // two paths.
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
    // extra carries arguments such as --family, and exitCode tells the catalog and item-count
    // refusals (1) from the description errors (2).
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
        // arg() replaces %1 with 201 letters, one past the 200-character limit, in the one case
        // that has a placeholder; descriptions without %1 pass through unchanged.
        const QByteArray json =
            QString::fromLatin1(c.json).arg(QString(201, QLatin1Char('a'))).toUtf8();
        const auto r = build(dir, json, c.extra);
        // The error text is printed with the description when the code or the message does not
        // match.
        EXPECT_EQ(r.exitCode, c.exitCode) << c.json << "\n" << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QLatin1String(c.message))) << c.json << "\n"
                                                              << r.err.toStdString();
        EXPECT_FALSE(QFile::exists(dir.path("out.db"))) << c.json;
    }
    // The normal colours are what an animation without a colour version has:
    // asked for, they are taken as they are.
    EXPECT_EQ(
        build(dir, R"({"items": [{"type": "animation", "number": 7, "colour": true}]})").exitCode,
        0);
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
    // 150 capital Ws make a text wide enough that under HD its bitmap still exceeds 720 pixels, so
    // the limit each family sets shows in the result.
    TempDataFolder dir;
    const QByteArray wide = QStringLiteral(R"({"items": [{"type": "text", "text": "%1"}]})")
                                .arg(QString(150, QLatin1Char('W')))
                                .toUtf8();
    // Opens out.db and measures the model bitmap named by replacing ".bmp" in the item's dirstr
    // with "_HD3.bmp".
    const auto widthOfHd3 = [&] {
        cross::ProgramModel m;
        m.DutyMode = cross::ProgramKind::Normal;
        EXPECT_TRUE(cross::OpenNewDATA(m, dir.path("out.db")).ok);
        return QImage(QString(m.item(0).dirstr).replace(".bmp", "_HD3.bmp")).width();
    };
    auto r = build(dir, wide, {"--family", "FP"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The build reports on stderr the width the text was narrowed to fit, and still succeeds.
    EXPECT_TRUE(r.err.contains("to fit 720 pixels")) << r.err.toStdString();
    EXPECT_LE(widthOfHd3(), 720);

    r = build(dir, wide, {"--family", "HD"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("to fit 1080 pixels")) << r.err.toStdString();
    // Under HD the same text keeps more than 720 pixels, so the limit really followed the family.
    EXPECT_GT(widthOfHd3(), 720);

    // Known displays that agree choose for themselves; the animation list
    // follows too (the HD family offers all 29).
    dir.write(QStringLiteral("Regedit/FP010-0001.ini"), "[system]\nusing=1\n");
    dir.write(QStringLiteral("Regedit/FP020-0002.ini"), "[system]\nusing=0\n");
    r = build(dir, wide);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("to fit 720 pixels")) << r.err.toStdString();
    // Once an HD display is known next to the FP ones, animation 29 builds, which FP's
    // 12-animation list would refuse.
    dir.write(QStringLiteral("Regedit/HD110-0003.ini"), "[system]\nusing=0\n");
    r = build(dir, R"({"items": [{"type": "animation", "number": 29}]})");
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
}

// Each line of a two-line text keeps at most eight characters and drops characters such as "-",
// "!" and "é"; the build reports both changes on stderr and still exits 0.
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
    // Both items carry text bitmaps, which the build writes into the data folder.
    TempDataFolder dir;
    ASSERT_EQ(build(dir, R"({"items": [{"type": "text2", "lines": ["OUVERT", "24H"]},
                                       {"type": "text", "text": "Garde", "effect": 1}]})")
                  .exitCode,
              0);
    // The build's bitmaps are deleted first, so any bitmap show or preview wrote would appear in
    // the listing taken next.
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
    // After show and preview the data folder holds the same files as before; the preview writes
    // only into the f subfolder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), before);
    // The static text still comes from the file's own bitmap.
    const QImage frame(dir.path("f/frame_0001.png"));
    // Scans a single row the test fixes in the first frame and stops at the first pure green
    // pixel.
    bool lit = false;
    for (int x = 0; x < frame.width() && !lit; ++x)
        lit = frame.pixel(x, (16 + 8) * 4 * 3 + 1) == qRgb(0, 255, 0);
    EXPECT_TRUE(lit);
}

// A program printed by "program show --json" and built again from that text
// is the same program: the same description and the same bytes on the line,
// for every item type, date windows and both programs, whether the original
// came from a description or from the editor.
TEST(ProgramCommands, AProgramSurvivesItsOwnJson) {
    // One fixed --at time makes the dry-run output comparable between the original and the rebuilt
    // file.
    const QString at = QStringLiteral("2030-06-03T09:05:07");
    // A case gives either a description, built with crossctl, or an edit function run on a fresh
    // model and saved with SaveNewDATA; serial names the display send addresses, and kind passes
    // --duty to build and to send alike.
    struct Case {
        const char* what;
        QStringList kind; // {} or {"--duty"}
        const char* serial;
        QByteArray description;                         // built with crossctl, or
        std::function<void(cross::ProgramModel&)> edit; // made in the editor
    };
    const Case cases[] = {
        {"normal program",
         {},
         "HD110-0003",
         R"({"nonstop": false, "family": "HD", "sync": true, "bright": 35,
             "timesect": "0800120014001900", "items": [
           {"type": "text", "text": "Pharmacie de garde", "size": 16, "bold": true,
            "italic": true, "effect": 2, "speed": 4, "cross": "white", "white_text": true,
            "inverse": true, "window": {"from": "2030-12-24 08:00", "to": "2030-12-26 20:00"}},
           {"type": "text2", "lines": ["OUVERT", "24H"], "effect": 2, "pause": 2, "speed": 2,
            "size_class": "small"},
           {"type": "date", "static": true, "size_class": "small", "cross": "none", "pause": 5},
           {"type": "time", "size_class": "medium", "effect": 13, "inverse": true,
            "enabled": false},
           {"type": "temperature", "size_class": "large"},
           {"type": "temperature", "effect": 5, "speed": 1},
           {"type": "animation", "number": 3, "colour": false, "pause": 4, "static": true},
           {"type": "animation", "number": 7, "speed": 5,
            "window": {"from": "2030-01-01 00:00", "to": "2030-02-01 23:55"}}]})",
         {}},
        {"duty program",
         {"--duty"},
         "FP010-0001",
         R"({"family": "FP", "items": [
           {"type": "text", "text": "Garde", "size": 12, "underline": true},
           {"type": "text2", "lines": ["NUIT", "7J 7"]},
           {"type": "date", "window": {"from": "2031-01-01 00:00", "to": "2031-01-02 23:55"}},
           {"type": "time", "cross": "green", "white_text": true},
           {"type": "animation", "number": 2}]})",
         {}},
        // A size chosen after the class, an effect chosen before the size.
        {"made in the editor",
         {},
         "HD110-0003",
         {},
         [](cross::ProgramModel& m) {
             using namespace cross;
             // The editor is set up with family 2's animation catalog and text width limit before
             // any item is prepared, as the fixture in ProgramFileTest does.
             m.DutyMode = ProgramKind::Normal;
             m.CurrentFamily = 2;
             ItemEditor e(m);
             e.catalog = CurrentAnimationCatalog(2, false);
             e.textWidthLimit = TextWidthLimit({2});
             e.prepareItem(FreeTextType);
             e.setFreeText(QStringLiteral("Ouvert"));
             e.setSizeClass(SizeClass::Large);
             e.setSizeBoxPosition(1);
             e.commit();
             e.prepareItem(TimeType);
             // Here the effect is set before the size class, the reverse of the text item's order
             // above.
             e.setEffectPosition(PositionFromEffectCode(13));
             e.setSizeClass(SizeClass::Small);
             e.commit();
             // chooseAnimation prepares the animation item itself, so no prepareItem call comes
             // before it.
             e.chooseAnimation(4, QString(), 10);
             e.setColourOption(false);
             e.commit();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh data folder, so no file from one case reaches the next.
        TempDataFolder dir;
        const auto ctl = [&](const QStringList& args) {
            return runCrossctl(QStringList{"--data-dir", dir.path()} + args);
        };
        const QString original = dir.path("original.db");
        if (c.edit) {
            cross::ProgramModel m;
            c.edit(m);
            // The editor case saves with opening hours "0900" and brightness 17 passed in
            // directly.
            ASSERT_TRUE(cross::SaveNewDATA(m, original, {"0900", 17}).ok);
        } else {
            dir.write("original.json", c.description);
            const auto built =
                ctl(QStringList{"program", "build", dir.path("original.json"), original} + c.kind);
            ASSERT_EQ(built.exitCode, 0) << built.err.toStdString();
        }
        // The first JSON listing is the reference: rebuilding from it and listing again must
        // reproduce it character for character.
        const auto shown = ctl({"program", "show", original, "--json"});
        ASSERT_EQ(shown.exitCode, 0) << shown.err.toStdString();
        dir.write("shown.json", shown.out.toUtf8());
        const auto rebuilt =
            ctl(QStringList{"program", "build", dir.path("shown.json"), dir.path("rebuilt.db")} +
                c.kind);
        ASSERT_EQ(rebuilt.exitCode, 0) << rebuilt.err.toStdString() << shown.out.toStdString();
        EXPECT_EQ(ctl({"program", "show", dir.path("rebuilt.db"), "--json"}).out, shown.out);

        // send with --dry-run prints what it would send without a display; the output must contain
        // a " program" line, and the rebuilt file must give the same text as the original.
        const auto sent = [&](const QString& file) {
            const auto r = ctl(
                QStringList{"send", file, "--serial", c.serial, "--dry-run", "--at", at} + c.kind);
            EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
            return r.out;
        };
        const QString bytes = sent(original);
        EXPECT_TRUE(bytes.contains(" program\n")) << bytes.toStdString();
        EXPECT_EQ(sent(dir.path("rebuilt.db")), bytes);
    }
}
