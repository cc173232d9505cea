// Versions, labels, the block buffer, the package layout and the animation
// settings.
#include "link/CommandCatalogue.h"
#include "support/TempDataFolder.h"
#include "upgrade/AnimationConfig.h"
#include "upgrade/BlockBuffer.h"
#include "upgrade/PackageLayout.h"
#include "upgrade/UpgradeExchanges.h"
#include "upgrade/UpgradeVersions.h"

#include "support/TestPackages.h"

#include <gtest/gtest.h>

using namespace cross;
using upgradetest::Filler;
using upgradetest::Firmware;

namespace {

// One row of the label check: a sign serial that picks the family, a version number and the label
// VersionLabel must give, where an empty label means no row of the table covers that version.
struct LabelCase {
    const char* serial;
    double version;
    const char* label;
};

TEST(VersionLabelTest, FollowsTheTableOfBothFamilies) {
    const LabelCase cases[] = {
        {"LD010-0006", 0, "5.0.53"},
        {"LD010-0006", 140711.9, "5.0.53"},
        {"LD010-0006", 140712.0, "5.0.53 140712"},
        {"LD010-0006", 150606.1, "6.0.00 150606"},
        {"LD010-0006", 150607.0, "5.0.53 150607"},
        {"LD010-0006", 150613.0, "5.0.55 150613"},
        {"LD010-0006", 150704.0, "6.0.00 150704"},
        {"LD010-0006", 160614.0, "6.0.10 160614"},
        {"LD010-0006", 161008.5, "6.0.10 161008"},
        {"LD010-0006", 161009.0, ""}, // one above the table: no label
        {"BC010-0001", 0, "1.0"},
        {"BC010-0001", 140712.0, "1.1"},
        {"BC010-0001", 161008.0, "1.2"},
        {"BC010-0001", 161009.0, "1.2"},
        {"BC010-0001", 501001.0, "1.3"},
        {"BC010-0001", 501002.0, ""},
    };
    // The streamed serial and version name the failing row, since a failure inside the loop would
    // otherwise not say which case broke.
    for (const LabelCase& c : cases)
        EXPECT_EQ(VersionLabel(QString::fromLatin1(c.serial), c.version), c.label)
            << c.serial << " " << c.version;
}

TEST(VersionLabelTest, ComparableVersionDropsPointsAndMakesTheBlankThePoint) {
    // Points are dropped and the blank becomes the decimal point, so "6.0.10 161008" reads as
    // 6010.161008 and "1.1" as 11.
    EXPECT_DOUBLE_EQ(ComparableVersion("6.0.10 161008"), 6010.161008);
    EXPECT_DOUBLE_EQ(ComparableVersion("1.1"), 11);
    EXPECT_DOUBLE_EQ(ComparableVersion("5.0.53"), 5053);
    EXPECT_DOUBLE_EQ(ComparableVersion(""), 0);
    // The label part outweighs the date: 5055.150613 is below 6000.150606 although its date is
    // later.
    EXPECT_LT(ComparableVersion("5.0.55 150613"), ComparableVersion("6.0.00 150606"));
}

// Trace: the bytes 16 10 08 read as BCD give 161008, and the trailing argument becomes the
// fraction, so the version is 161008.5; with 12 the text form is "150613.12".
TEST(VersionLabelTest, FirmwareHeaderCarriesTheDateCodeInBcd) {
    EXPECT_DOUBLE_EQ(FirmwareHeaderVersion(Firmware(100, "\x16\x10\x08", 5)), 161008.5);
    EXPECT_EQ(FirmwareHeaderVersionText(Firmware(8, "\x15\x06\x13", 12)).value_or(""), "150613.12");
    // 0x1A has a low nibble above 9, so the whole date is rejected and the version falls back to 0
    // rather than a partly decoded number.
    EXPECT_DOUBLE_EQ(FirmwareHeaderVersion(Firmware(100, "\x16\x1A\x08", 5)), 0); // not BCD
    // Seven bytes are too few for the header, so the result is 0 instead of a read past the end.
    EXPECT_DOUBLE_EQ(FirmwareHeaderVersion(QByteArray(7, 0x16)), 0);              // too short
}

// Only the third character changes, 2 to 0 and 3 to 1, and serials of other families pass through
// untouched.
TEST(ServiceAddressTest, Gb2AndGb3AnswerAsGb0AndGb1) {
    EXPECT_EQ(ServiceAddress("GB210-0001"), "GB010-0001");
    EXPECT_EQ(ServiceAddress("GB310-0001"), "GB110-0001");
    EXPECT_EQ(ServiceAddress("LD010-0006"), "LD010-0006");
}

class BlockBufferTest : public ::testing::Test {
  protected:
    // Writes a file of the given size filled by Filler into the temporary folder and returns its
    // full path for Load.
    QString file(const QString& name, int size) {
        data.write(name, Filler(size));
        return data.path(name);
    }
    crosstest::TempDataFolder data;
    BlockBuffer buffer;
};

TEST_F(BlockBufferTest, ExactMultipleGivesFullBlocksAndTheRestAShortLastOne) {
    // 2040 bytes split into two blocks of 1020, the second starting at offset 1020.
    ASSERT_TRUE(buffer.Load(file("fw2040.bin", 2040), kFirmwareBlockBytes));
    ASSERT_EQ(buffer.count(), 2);
    EXPECT_EQ(buffer.records()[1].FFArray.size(), 1020);
    EXPECT_EQ(buffer.offsetOf(1), 1020);

    // One more byte adds a third block holding just that byte at offset 2040, and the upper-case
    // extension is still accepted.
    ASSERT_TRUE(buffer.Load(file("fw2041.BIN", 2041), kFirmwareBlockBytes));
    ASSERT_EQ(buffer.count(), 3);
    EXPECT_EQ(buffer.offsetOf(2), 2040);
    EXPECT_EQ(buffer.records()[2].FFArray, Filler(2041).right(1));
    EXPECT_EQ(buffer.totalSize(), 2041);

    // Animation files use their own block size, and 1006 bytes fit in a single block.
    ASSERT_TRUE(buffer.Load(file("1.TXTBIN", 1006), kAnimationBlockBytes));
    EXPECT_EQ(buffer.count(), 1);
    EXPECT_EQ(buffer.totalSize(), 1006);
}

// A failed Load clears whatever the previous one held, so no earlier firmware stays queued, while
// an empty but well-named file succeeds with no blocks.
TEST_F(BlockBufferTest, OtherNamesAndMissingFilesLeaveItEmpty) {
    ASSERT_TRUE(buffer.Load(file("fw.bin", 3000), kFirmwareBlockBytes));
    EXPECT_FALSE(buffer.Load(file("readme.txt", 3000), kFirmwareBlockBytes));
    EXPECT_TRUE(buffer.isEmpty());
    EXPECT_EQ(buffer.totalSize(), 0);
    ASSERT_TRUE(buffer.Load(file("fw.bin", 3000), kFirmwareBlockBytes));
    EXPECT_FALSE(buffer.Load(data.path("gone.bin"), kFirmwareBlockBytes));
    EXPECT_TRUE(buffer.isEmpty());
    EXPECT_TRUE(buffer.Load(file("empty.bin", 0), kFirmwareBlockBytes));
    EXPECT_TRUE(buffer.isEmpty());
}

TEST(FrameLogTest, IndexThenEveryByteAfterABlank) {
    const QByteArray frame = FirmwareBlockFrame("LD010-0006", 1020, QByteArray(1, 0x41));
    const QString line = FirmwareFrameLogLine(1, frame);
    // The prefix's own blank plus each byte's leading blank give the double space before the first
    // byte.
    EXPECT_TRUE(line.startsWith(QStringLiteral("发送===>>1  7E 01 4C 44"))) << line.toStdString();
    // The prefix plus exactly three characters per byte, so no byte is skipped or padded.
    EXPECT_EQ(line.size(), QStringLiteral("发送===>>1 ").size() + 3 * frame.size());
    EXPECT_TRUE(line.endsWith(QStringLiteral(" 7E")));
}

class LayoutTest : public ::testing::Test {
  protected:
    // Files are written out of name order and mixed with decoys, so the tests show which ones each
    // lookup keeps.
    void SetUp() override {
        data.write("pkg/bin/readme.txt", "LD0 notes");
        data.write("pkg/bin/LD0_b.bin", "b");
        data.write("pkg/bin/LD0_a.bin", "a");
        data.write("pkg/bin/GB3.bin", "g");
        for (const char* n : {"10", "9", "07", "7"})
            data.write(QStringLiteral("pkg/AnimData/%1/LD0/%1.txtbin").arg(n), "x");
        data.write("pkg/AnimData/abc/LD0/abc.txtbin", "x");     // no number
        data.write("pkg/AnimData/70000/LD0/70000.txtbin", "x"); // beyond two bytes
        data.write("pkg/AnimData/8/GB1/8.txtbin", "x");         // another model
        data.write("pkg/AnimData/11/LD0/other.txtbin", "x");    // wrong file name
    }
    QString folder() const { return data.path("pkg"); }
    crosstest::TempDataFolder data;
};

TEST_F(LayoutTest, FirmwareIsTheFirstBinFileNamingTheModel) {
    // LD0_a.bin wins over LD0_b.bin although it was written later, so the choice follows name
    // order, not creation order.
    EXPECT_TRUE(FirmwareFileFor(folder(), "LD0").endsWith("bin/LD0_a.bin"));
    EXPECT_TRUE(FirmwareFileFor(folder(), "GB3").endsWith("bin/GB3.bin"));
    EXPECT_TRUE(FirmwareFileFor(folder(), "HD1").isEmpty());
    // Three .bin files are found; readme.txt is ignored even though its text mentions LD0.
    EXPECT_EQ(FirmwareFiles(folder()).size(), 3);
}

TEST_F(LayoutTest, AnimationsGoInNumberOrderAndNonNumbersAreSkipped) {
    QStringList skipped;
    const QList<AnimationEntry> found = AnimationsFor(folder(), "LD0", &skipped);
    QList<int> numbers;
    for (const AnimationEntry& a : found)
        numbers << a.number;
    // Folders "07" and "7" both give 7, with "07" first, and the order is numeric, whereas text
    // order would put "10" before "9".
    EXPECT_EQ(numbers, (QList<int>{7, 7, 9, 10}));
    EXPECT_TRUE(found[0].file.endsWith("AnimData/07/LD0/07.txtbin"));
    // The config path is built beside the animation file even though no Config.ini was written
    // there.
    EXPECT_TRUE(found[3].config.endsWith("AnimData/10/LD0/Config.ini"));
    skipped.sort();
    // Only folders whose names fail as numbers are reported; the GB1 folder and the folder holding
    // the wrong file name are left out without a report.
    EXPECT_EQ(skipped, (QStringList{"70000", "abc"}));
    // Every folder under AnimData counts: 10, 9, 07, 7, abc, 70000, 8 and 11 make eight.
    EXPECT_EQ(AnimationFolderCount(folder()), 8);
    // Each model appears once, in sorted order.
    EXPECT_EQ(AnimationModels(folder()), (QStringList{"GB1", "LD0"}));
}

TEST_F(LayoutTest, FixedNamesAreFoundInAnyCase) {
    data.write("win/BIN/ld0.BIN", "x");
    data.write("win/animdata/3/LD0/3.TXTBIN", "x");
    data.write("win/change.INI", "[system]\nwillupdate=1\n");
    // The lower-case model name still matches ld0.BIN.
    EXPECT_FALSE(FirmwareFileFor(data.path("win"), "ld0").isEmpty());
    EXPECT_EQ(AnimationsFor(data.path("win"), "LD0").size(), 1);
    // Section and key names in change.INI are matched regardless of case.
    EXPECT_TRUE(ReadWillUpdate(data.path("win")));
    EXPECT_FALSE(ReadWillUpdate(folder())); // no Change.ini
}

TEST(AnimaIniTest, MissingKeysAndFilesGiveTheDefaults) {
    crosstest::TempDataFolder data;
    // Only two setting keys and one country are given, so every other field must come from the
    // defaults.
    data.write("Config.ini", "[setting]\nStaticFrame=5\nMirrorID=200\n[Country]\nENGLISH=Cross\n");
    AnimationConfig o;
    o.LoadFromFile(data.path("Config.ini"));
    EXPECT_EQ(o.FsettingStaticFrame, 5);
    EXPECT_EQ(o.FsettingMirrorID, 200);
    EXPECT_EQ(o.FCountryENGLISH, "Cross");
    EXPECT_EQ(o.FCountryITALIANO, "Animation 126");
    // The one instance of the run must not keep the last file's values.
    o.LoadFromFile(data.path("missing/Config.ini"));
    // A missing file resets every field to its default, 3 and 126 here, instead of keeping 5 and
    // 200.
    EXPECT_EQ(o.FsettingStaticFrame, 3);
    EXPECT_EQ(o.FsettingMirrorID, 126);

    o.FsettingMirrorID = 77;
    o.FCountryNEDERLANDS = "Kruis";
    // Round trip: values set in memory must survive a save and a fresh load into another instance.
    ASSERT_TRUE(o.SaveToFile(data.path("saved.ini")));
    AnimationConfig back;
    back.LoadFromFile(data.path("saved.ini"));
    EXPECT_EQ(back.FsettingMirrorID, 77);
    EXPECT_EQ(back.FCountryNEDERLANDS, "Kruis");
}

} // namespace
