// crossctl render, encode and preview end to end.
#include "support/TempDataFolder.h"

#include <QDir>
#include <QImage>
#include <gtest/gtest.h>

using crosstest::runCrossctl;
using crosstest::TempDataFolder;

TEST(CrossctlRender, RenderEncodeAndPreviewFrames) {
    TempDataFolder dir;
    const QString d = dir.path();
    // --two-line renders one bitmap per model; the ten paths come out one per line, LD0 first.
    auto r = runCrossctl({"--data-dir", d, "render", "--text", "AB", "--two-line", "--out",
                          dir.path("t/Text2.bmp")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList files = r.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(files.size(), 10);
    EXPECT_TRUE(files[0].endsWith("Text2_LD0.bmp"));

    r = runCrossctl({"--data-dir", d, "encode", files[0]});
    ASSERT_EQ(r.exitCode, 0);
    // "A" at columns 18-22: strip 2 holds columns 16-23, row 0 of A is 0E -> columns 19-21.
    const QStringList bytes = r.out.trimmed().split(' ');
    // 1 leading byte plus 6 strips x 16 rows = 97 hex bytes.
    ASSERT_EQ(bytes.size(), 97);
    EXPECT_EQ(bytes[0], "01");
    // Columns 19 to 21 are offsets 3 to 5 in the strip 16 to 23; with the leftmost column as the
    // high bit that gives 00011100 = 1C.
    EXPECT_EQ(bytes[1 + 2 * 16 + 0], "1C");

    // A missing bitmap gives exit code 1, and the error names the file.
    r = runCrossctl({"--data-dir", d, "encode", dir.path("nothing.bmp")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("nothing.bmp"));

    dir.write("items.json", R"([{"nameint":141,"inmodeint":3,"inspeed":1,"datastring":"Garde"},
                                {"nameint":139,"inmodeint":13,"showlab_1":32}])");
    r = runCrossctl({"--data-dir", d, "preview", "--item-json", dir.path("items.json"), "--frames",
                     "30", "--out", dir.path("frames"), "--now", "2024-06-21T09:41:00",
                     "--play-all", "--gif", dir.path("p.gif")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(lines.size(), 30);
    // Each output line starts with the frame's PNG name, then its time in ms and its item.
    EXPECT_TRUE(lines[1].startsWith("frame_0002.png 19 ms item 1"));
    const QImage frame(dir.path("frames/frame_0001.png"));
    EXPECT_EQ(frame.size(), QSize(585, 612));
    EXPECT_TRUE(QFile::exists(dir.path("p.gif")));

    r = runCrossctl({"--data-dir", d, "preview", dir.path("prog.db"), "--frames", "3", "--out",
                     dir.path("f2")});
    // A program file that does not exist gives exit code 1 and an error message.
    EXPECT_EQ(r.exitCode, 1); // no such program file
    EXPECT_FALSE(r.err.isEmpty());
    r = runCrossctl(
        {"--data-dir", d, "render", "--text", "x", "--out", dir.path("a.bmp"), "--size", "10"});
    // --size 10 gives exit code 2, not the code 1 of the failures above.
    EXPECT_EQ(r.exitCode, 2);
}
