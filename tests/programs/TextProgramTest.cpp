// Text items from description to program file to preview, through the real
// renderer, a real SQLite file and the bitmaps it writes back.
#include "programs/ProgramFile.h"
#include "programs/ProgramModel.h"
#include "render/LedData.h"
#include "support/TempDataFolder.h"

#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

using crosstest::runCrossctl;
using crosstest::TempDataFolder;

// Builds a three-item program through crossctl, deletes two bitmaps of the first item, reopens the
// file and checks that the bitmaps are written again at the right sizes, then previews the file.
TEST(TextProgram, BuildStoresRenderedBitmapsThatPreviewFromTheFile) {
    TempDataFolder dir;
    const QString d = dir.path();
    dir.write("p.json", R"({"items": [
        {"type": "text", "text": "Pharmacie de garde", "size": 12, "bold": true},
        {"type": "text2", "lines": ["OUVERT", "24H"]},
        {"type": "time"}]})");
    const auto built =
        runCrossctl({"--data-dir", d, "program", "build", dir.path("p.json"), dir.path("p.db")});
    ASSERT_EQ(built.exitCode, 0) << built.err.toStdString();

    // Remove the bitmaps the build left, so reading must restore them.
    cross::ProgramModel m;
    m.DutyMode = cross::ProgramKind::Normal;
    ASSERT_TRUE(cross::OpenNewDATA(m, dir.path("p.db")).ok);
    // dirstr is the item's base bitmap path; each variant replaces ".bmp" with a suffix, so
    // "a.bmp" gives "a_LD0.bmp" and "a_HD3.bmp".
    const QString bitmap = m.item(0).dirstr;
    const QString ld0 = QString(bitmap).replace(".bmp", "_LD0.bmp");
    const QString hd3 = QString(bitmap).replace(".bmp", "_HD3.bmp");
    EXPECT_EQ(m.item(0).datastring, "Pharmacie de garde");
    // Only the low four bits of fontbold are compared; the description's "bold": true shows up
    // there as 1.
    EXPECT_EQ(m.item(0).fontbold & 0x0F, 1);
    // Removing must succeed, which also proves the build wrote both files.
    for (const QString& f : {ld0, hd3})
        ASSERT_TRUE(QFile::remove(f)) << f.toStdString();
    cross::ProgramModel again;
    again.DutyMode = cross::ProgramKind::Normal;
    ASSERT_TRUE(cross::OpenNewDATA(again, dir.path("p.db")).ok);
    // The bitmaps come back in the reopened program's own folder.
    const QString againLd0 = QString(again.item(0).dirstr).replace(".bmp", "_LD0.bmp");
    const QImage ld0Image(againLd0);
    ASSERT_FALSE(ld0Image.isNull());
    // LD0 bitmaps are 16 rows high and a whole number of 48-column screens wide.
    EXPECT_EQ(ld0Image.height(), 16);
    EXPECT_EQ(ld0Image.width() % 48, 0);
    EXPECT_GT(ld0Image.width(), 48); // a long text spans several screens
    QString error;
    const auto led = cross::BitmapToLedData(againLd0, &error);
    ASSERT_TRUE(led.has_value()) << error.toStdString();
    // The first LED byte counts the screens, so a bitmap 144 pixels wide gives 3.
    EXPECT_EQ(uint8_t(led->at(0)), uint8_t(ld0Image.width() / 48));
    EXPECT_EQ(QImage(QString(again.item(0).dirstr).replace(".bmp", "_HD3.bmp")).height(), 24);
    // The two short lines of the text2 item fit one 48 by 16 screen.
    EXPECT_EQ(QImage(QString(again.item(1).dirstr).replace(".bmp", "_LD0.bmp")).size(),
              QSize(48, 16));

    // A fixed --now makes the time item draw the same clock on every run.
    const auto preview =
        runCrossctl({"--data-dir", d, "preview", dir.path("p.db"), "--frames", "20", "--out",
                     dir.path("frames"), "--now", "2024-06-21T09:41:00"});
    ASSERT_EQ(preview.exitCode, 0) << preview.err.toStdString();
    // Each output line names the frame file, its time in ms and the 1-based item shown.
    EXPECT_TRUE(preview.out.startsWith("frame_0001.png 0 ms item 1"));
    EXPECT_TRUE(QFile::exists(dir.path("frames/frame_0020.png")));
}

TEST(TextProgram, TooWideTextIsCutAsTheEditorCutsIt) {
    TempDataFolder dir;
    dir.write("p.json", QStringLiteral(R"({"items": [{"type": "text", "text": "%1"}]})")
                            .arg(QString(200, QLatin1Char('W')))
                            .toUtf8());
    const auto built = runCrossctl(
        {"--data-dir", dir.path(), "program", "build", dir.path("p.json"), dir.path("p.db")});
    ASSERT_EQ(built.exitCode, 0) << built.err.toStdString();
    // An over-wide text is a warning on stderr, not a failure: the build still exits 0.
    EXPECT_TRUE(built.err.contains("item 1: text cut to")) << built.err.toStdString();
    cross::ProgramModel m;
    m.DutyMode = cross::ProgramKind::Normal;
    ASSERT_TRUE(cross::OpenNewDATA(m, dir.path("p.db")).ok);
    EXPECT_LT(m.item(0).datastring.size(), 200);
    // 1104 columns is 23 screens of 48, the widest LD0 bitmap this test accepts.
    EXPECT_LE(QImage(QString(m.item(0).dirstr).replace(".bmp", "_LD0.bmp")).width(), 1104);
}
