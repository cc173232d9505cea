// Unpacking ".cross" packages: names, links and limits.
#include "support/TempDataFolder.h"
#include "upgrade/PackageLayout.h"
#include "upgrade/UpgradePackage.h"

#include "TestPackages.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <gtest/gtest.h>

using namespace cross;
using upgradetest::WriteZip;
using upgradetest::ZipItem;

namespace {

class PackageTest : public ::testing::Test {
  protected:
    QString zip(const QList<ZipItem>& items, const QString& name = "pkg.cross") {
        const QString p = data.path(name);
        EXPECT_TRUE(WriteZip(p, items));
        return p;
    }
    // Every file under the data folder, relative to it.
    QStringList allFiles() const {
        QStringList out;
        QDirIterator it(data.path(), QDir::Files | QDir::System | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            out << QDir(data.path()).relativeFilePath(it.next());
        out.sort();
        return out;
    }
    crosstest::TempDataFolder data;
};

TEST_F(PackageTest, BothSeparatorsMakeFoldersAndFilesAreOverwritten) {
    data.write("UpGrade/pkg/bin/LD0.bin", "old firmware, longer than the new one");
    const QString p = zip({{"bin\\LD0.bin", "new"},
                           {"AnimData/7\\LD0/7.txtbin", "anim"},
                           {"./Change.ini", "[System]\nWillUpdate=1\n"},
                           {"empty/", {}, true}});
    const ExtractResult r = ExtractPackage(p, PackageFolder(PackageName(p)));
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.files, 3);
    EXPECT_EQ(data.read("UpGrade/pkg/bin/LD0.bin"), "new");
    EXPECT_EQ(data.read("UpGrade/pkg/AnimData/7/LD0/7.txtbin"), "anim");
    EXPECT_TRUE(QDir(data.path("UpGrade/pkg/empty")).exists());
    EXPECT_TRUE(ReadWillUpdate(data.path("UpGrade/pkg")));
}

TEST_F(PackageTest, PackageNameIsTheFileNameWithoutItsExtension) {
    EXPECT_EQ(PackageName("/home/u/Downloads/Cross 6.1.cross"), "Cross 6.1");
    EXPECT_EQ(PackageName("plain"), "plain");
    EXPECT_EQ(PackageName("/tmp/.cross"), "");
    EXPECT_EQ(PackageName("/tmp/...cross"), "");
    EXPECT_TRUE(PackageFolder("Cross 6.1").endsWith("/UpGrade/Cross 6.1"));
}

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
        const QString p = zip({{"bin/LD0.bin", "good"}, c.evil, {"Change.ini", "x"}});
        const QStringList before = allFiles();
        const ExtractResult r = ExtractPackage(p, data.path("UpGrade/pkg"));
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.error.startsWith("damaged package")) << r.error.toStdString();
        // Not even the good entries before the bad one are written.
        EXPECT_EQ(allFiles(), before);
        EXPECT_FALSE(QFile::exists("/tmp/crossdesk-evil.bin"));
    }
}

TEST_F(PackageTest, ALinkAlreadyInTheFolderIsNotFollowed) {
    data.write("outside/keep.bin", "untouched");
    QDir().mkpath(data.path("UpGrade/pkg"));
    ASSERT_TRUE(QFile::link(data.path("outside"), data.path("UpGrade/pkg/bin")));
    const QString p = zip({{"bin/keep.bin", "overwritten"}});
    const ExtractResult r = ExtractPackage(p, data.path("UpGrade/pkg"));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(data.read("outside/keep.bin"), "untouched");
}

TEST_F(PackageTest, LimitsOnEntriesAndUnpackedBytes) {
    const QString p =
        zip({{"a.bin", QByteArray(600, 'a')}, {"b.bin", QByteArray(500, 'b')}, {"c.bin", "c"}});
    PackageLimits bytes;
    bytes.maxBytes = 1100;
    ExtractResult r = ExtractPackage(p, data.path("UpGrade/a"), bytes);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains("1100 bytes")) << r.error.toStdString();
    PackageLimits entries;
    entries.maxEntries = 2;
    r = ExtractPackage(p, data.path("UpGrade/b"), entries);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains("3 entries")) << r.error.toStdString();
    EXPECT_FALSE(QDir(data.path("UpGrade/a")).exists());
    bytes.maxBytes = 1101;
    EXPECT_TRUE(ExtractPackage(p, data.path("UpGrade/c"), bytes).ok);
}

TEST_F(PackageTest, NotAnArchiveIsDamagedAndAMissingFileSaysSo) {
    data.write("junk.cross", "this is no zip archive");
    ExtractResult r = ExtractPackage(data.path("junk.cross"), data.path("UpGrade/junk"));
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.startsWith("damaged package")) << r.error.toStdString();
    r = ExtractPackage(data.path("gone.cross"), data.path("UpGrade/gone"));
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains("gone.cross")) << r.error.toStdString();
}

} // namespace
