// Unpacking ".cross" packages: names, links and limits.
#include "support/TempDataFolder.h"
#include "upgrade/PackageLayout.h"
#include "upgrade/UpgradePackage.h"

#include "support/TestPackages.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace cross;
using upgradetest::WriteZip;
using upgradetest::ZipItem;

namespace {

// Each test gets a fresh temporary data folder in the data member; packages are written into it
// and unpacked beneath it, so allFiles sees both the package file and whatever an extraction left.
class PackageTest : public ::testing::Test {
  protected:
    // Writes the entries as a zip at name inside the data folder and returns its path; a failed
    // write is recorded as a test failure, but the path is still returned and the test goes on.
    QString zip(const QList<ZipItem>& items, const QString& name = "pkg.cross") {
        const QString p = data.path(name);
        EXPECT_TRUE(WriteZip(p, items));
        return p;
    }
    // Every file under the data folder, relative to it.
    QStringList allFiles() const {
        QStringList out;
        // System and Hidden are included so that links, special files and dot files left by an
        // extraction also show up; folders themselves are never listed, only files.
        QDirIterator it(data.path(), QDir::Files | QDir::System | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            out << QDir(data.path()).relativeFilePath(it.next());
        // Sorted so that two listings compare equal with EXPECT_EQ whatever order the iterator
        // walked in.
        out.sort();
        return out;
    }
    crosstest::TempDataFolder data;
};

TEST_F(PackageTest, BothSeparatorsMakeFoldersAndFilesAreOverwritten) {
    // The old file is longer than the new content, so reading back exactly "new" shows the file
    // was replaced, not written over in place.
    data.write("UpGrade/pkg/bin/LD0.bin", "old firmware, longer than the new one");
    // Backslashes and forward slashes both separate folders, a leading "./" is dropped, and an
    // entry ending in "/" with the third field true is a folder.
    const QString p = zip({{"bin\\LD0.bin", "new"},
                           {"AnimData/7\\LD0/7.txtbin", "anim"},
                           {"./Change.ini", "[System]\nWillUpdate=1\n"},
                           {"empty/", {}, true}});
    const ExtractResult r = ExtractPackage(p, PackageFolder(PackageName(p)));
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    // Four entries, but the folder entry is not counted: 3 files.
    EXPECT_EQ(r.files, 3);
    EXPECT_EQ(data.read("UpGrade/pkg/bin/LD0.bin"), "new");
    EXPECT_EQ(data.read("UpGrade/pkg/AnimData/7/LD0/7.txtbin"), "anim");
    EXPECT_TRUE(QDir(data.path("UpGrade/pkg/empty")).exists());
    // ReadWillUpdate reads Change.ini from the package folder; here it holds WillUpdate=1.
    EXPECT_TRUE(ReadWillUpdate(data.path("UpGrade/pkg")));
}

TEST_F(PackageTest, PackageNameIsTheFileNameWithoutItsExtension) {
    // Only the last extension goes: "Cross 6.1.cross" keeps its inner dot and yields "Cross 6.1".
    EXPECT_EQ(PackageName("/home/u/Downloads/Cross 6.1.cross"), "Cross 6.1");
    EXPECT_EQ(PackageName("plain"), "plain");
    // A name made only of the extension, or of dots followed by it, yields an empty name.
    EXPECT_EQ(PackageName("/tmp/.cross"), "");
    EXPECT_EQ(PackageName("/tmp/...cross"), "");
    EXPECT_TRUE(PackageFolder("Cross 6.1").endsWith("/UpGrade/Cross 6.1"));
}

// One entry that must refuse the whole package, with a label that SCOPED_TRACE shows when a check
// fails.
struct SlipCase {
    const char* name;
    ZipItem evil;
};

TEST_F(PackageTest, EntriesLeadingOutOfTheFolderRefuseThePackageAndWriteNothing) {
    const SlipCase cases[] = {
        {"parent", {"../evil.bin", "x"}},
        {"parent inside a path", {"bin/../../evil.bin", "x"}},
        {"parent with backslashes", {"bin\\..\\..\\evil.bin", "x"}},
        {"absolute", {"/tmp/crossdesk-evil.bin", "x"}},
        {"drive letter", {"C:\\evil.bin", "x"}},
        {"link", {"bin/escape", "/etc", false, true}},
    };
    for (const SlipCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The bad entry sits between two good ones, so writing nothing at all means every entry is
        // checked before any is written.
        const QString p = zip({{"bin/LD0.bin", "good"}, c.evil, {"Change.ini", "x"}});
        const QStringList before = allFiles();
        const ExtractResult r = ExtractPackage(p, data.path("UpGrade/pkg"));
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.error.startsWith("damaged package")) << r.error.toStdString();
        // Not even the good entries before the bad one are written.
        EXPECT_EQ(allFiles(), before);
        // The absolute case names a path outside the data folder, so its absence is checked there
        // as well.
        EXPECT_FALSE(QFile::exists("/tmp/crossdesk-evil.bin"));
    }
}

TEST_F(PackageTest, ALinkAlreadyInTheFolderIsNotFollowed) {
    data.write("outside/keep.bin", "untouched");
    QDir().mkpath(data.path("UpGrade/pkg"));
    // bin inside the target is a link to a sibling folder holding keep.bin; writing through it
    // would change that file.
    ASSERT_TRUE(QFile::link(data.path("outside"), data.path("UpGrade/pkg/bin")));
    const QString p = zip({{"bin/keep.bin", "overwritten"}});
    const ExtractResult r = ExtractPackage(p, data.path("UpGrade/pkg"));
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(data.read("outside/keep.bin"), "untouched");
    // The link is gone and a real folder stands in its place.
    EXPECT_FALSE(QFileInfo(data.path("UpGrade/pkg/bin")).isSymLink());
    EXPECT_EQ(data.read("UpGrade/pkg/bin/keep.bin"), "overwritten");
}

// A package is unpacked into a fresh folder: nothing of an earlier package
// of the same name remains to be taken for its own.
TEST_F(PackageTest, AnEarlierPackageOfTheSameNameLeavesNothing) {
    // The first package holds an LD0 firmware and an animation; the second only a GB1 firmware,
    // both unpacked into the same folder.
    const QString first =
        zip({{"bin/LD0_A.bin", "first firmware"}, {"AnimData/7/LD0/7.txtbin", "a"}});
    ASSERT_TRUE(ExtractPackage(first, data.path("UpGrade/pkg")).ok);
    const QString second = zip({{"bin/GB1_B.bin", "second firmware"}});
    ASSERT_TRUE(ExtractPackage(second, data.path("UpGrade/pkg")).ok);
    // Only the second package's file remains, next to pkg.cross (both packages were written to
    // that one path) and tiaoping.ini.
    EXPECT_EQ(allFiles(), QStringList({"UpGrade/pkg/bin/GB1_B.bin", "pkg.cross", "tiaoping.ini"}));
    // FirmwareFileFor finds no LD0 firmware, so the first package's file cannot be picked up.
    EXPECT_TRUE(FirmwareFileFor(data.path("UpGrade/pkg"), "LD0").isEmpty());
}

// Whatever refuses a package part-way, nothing of it is left, and an
// earlier package of that name stays whole.
TEST_F(PackageTest, ARefusedPackageLeavesNothingBehind) {
    // Written under another name and removed once unpacked, so afterwards the only package file in
    // the folder is each case's pkg.cross.
    const QString good = zip({{"bin/LD0_A.bin", "earlier firmware"}}, "keep.cross");
    ASSERT_TRUE(ExtractPackage(good, data.path("UpGrade/pkg")).ok);
    QFile::remove(good);
    struct Case {
        const char* what;
        QList<ZipItem> items;
        const char* reason;
    };
    // Each case is refused at a different step: making a folder where a file of that name was just
    // written, writing a 300-character name, or meeting a pipe, device or link entry; the reason
    // text must appear in the error.
    const Case cases[] = {
        {"file and folder of one name",
         {{"bin/LD0.bin", "x"}, {"bin/LD0.bin/inner.bin", "y"}},
         "cannot create the folder"},
        {"name too long",
         {{"bin/ok.bin", "x"}, {"bin/" + QString(300, 'n') + ".bin", "y"}},
         "cannot write"},
        {"named pipe",
         {{"bin/ok.bin", "x"}, {"bin/pipe", "", false, false, S_IFIFO}},
         "is a named pipe (FIFO)"},
        {"device", {{"bin/ok.bin", "x"}, {"bin/tty", "", false, false, S_IFCHR}}, "is a device"},
        {"link", {{"bin/escape", "/etc", false, true}}, "is a link"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString p = zip(c.items);
        const ExtractResult r = ExtractPackage(p, data.path("UpGrade/pkg"));
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.error.contains(c.reason)) << r.error.toStdString();
        // After each refusal the earlier package's firmware is still there and nothing of the
        // refused one is.
        EXPECT_EQ(allFiles(),
                  QStringList({"UpGrade/pkg/bin/LD0_A.bin", "pkg.cross", "tiaoping.ini"}));
        // No working folder is left beside pkg, hidden or not.
        EXPECT_EQ(QDir(data.path("UpGrade"))
                      .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{"pkg"});
    }
}

// A damaged entry (its checksum does not match) is found only while it is
// written: the files before it go with the rest.
TEST_F(PackageTest, AChecksumErrorLeavesNothingBehind) {
    // Bytes that do not compress, so the archive holds them as they are.
    QByteArray firmware(4000, Qt::Uninitialized);
    // The fixed seed 20 makes the bytes, and so the corrupted spot, the same on every run.
    QRandomGenerator random(20);
    for (char& b : firmware)
        b = char(random.bounded(256));
    const QString p = zip({{"bin/LD0_A.bin", "first"}, {"bin/LD0_B.bin", firmware}});
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray bytes = f.readAll();
    // Searches the archive for 64 bytes from the middle of the firmware; being stored as they are,
    // they appear unchanged, and ASSERT_GE stops the test if they were not found.
    const qsizetype at = bytes.indexOf(firmware.mid(1000, 64));
    ASSERT_GE(at, 0);
    // XOR with 0x55 flips four bits of one stored byte, so the entry's checksum no longer matches
    // while the zip structure stays readable.
    bytes[at + 10] = char(bytes[at + 10] ^ 0x55);
    f.seek(0);
    f.write(bytes);
    f.close();
    const ExtractResult r = ExtractPackage(p, data.path("UpGrade/pkg"));
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.startsWith("damaged package")) << r.error.toStdString();
    // The undamaged LD0_A.bin came first and was written before the damage was met, yet it is gone
    // too.
    EXPECT_EQ(allFiles(), QStringList({"pkg.cross", "tiaoping.ini"}));
}

// A linked "UpGrade" would carry the package out of the data folder.
TEST_F(PackageTest, ALinkedUpgradeFolderIsRefused) {
    QTemporaryDir outside;
    // UpGrade itself is a link to a folder outside the data folder.
    ASSERT_TRUE(QFile::link(outside.path(), data.path("UpGrade")));
    const QString p = zip({{"bin/LD0_main.bin", "firmware"}});
    // PackageFolder places the package under UpGrade in the data folder, so the target path runs
    // through the link.
    const ExtractResult r = ExtractPackage(p, PackageFolder("pkg"));
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains("is a link")) << r.error.toStdString();
    EXPECT_TRUE(QDir(outside.path()).isEmpty());
}

TEST_F(PackageTest, LimitsOnEntriesAndUnpackedBytes) {
    // Unpacked sizes are 600 + 500 + 1 = 1101 bytes in 3 entries.
    const QString p =
        zip({{"a.bin", QByteArray(600, 'a')}, {"b.bin", QByteArray(500, 'b')}, {"c.bin", "c"}});
    PackageLimits bytes;
    bytes.maxBytes = 1100;
    // 1101 is above maxBytes 1100, so the package is refused and the message names the limit.
    ExtractResult r = ExtractPackage(p, data.path("UpGrade/a"), bytes);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains("1100 bytes")) << r.error.toStdString();
    PackageLimits entries;
    entries.maxEntries = 2;
    // Three entries against a limit of 2; the message names the count found.
    r = ExtractPackage(p, data.path("UpGrade/b"), entries);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains("3 entries")) << r.error.toStdString();
    // The refused package did not leave its target folder behind.
    EXPECT_FALSE(QDir(data.path("UpGrade/a")).exists());
    bytes.maxBytes = 1101;
    // A limit equal to the total, 1101, passes: only sizes above the limit are refused.
    EXPECT_TRUE(ExtractPackage(p, data.path("UpGrade/c"), bytes).ok);
}

TEST_F(PackageTest, NotAnArchiveIsDamagedAndAMissingFileSaysSo) {
    data.write("junk.cross", "this is no zip archive");
    ExtractResult r = ExtractPackage(data.path("junk.cross"), data.path("UpGrade/junk"));
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.startsWith("damaged package")) << r.error.toStdString();
    // The missing file's name appears in the error.
    r = ExtractPackage(data.path("gone.cross"), data.path("UpGrade/gone"));
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains("gone.cross")) << r.error.toStdString();
}

} // namespace
