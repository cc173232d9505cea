// Writes that cannot be completed (a full disk, a file size limit) leave the
// old file exactly as it was and say so with exit 1.
#include "support/FullDisk.h"
#include "settings/DataFolder.h"
#include "settings/IniFile.h"
#include "settings/WholeFile.h"
#include "support/TempDataFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace cross;
using crosstest::runCrossctl;
using crosstest::runCrossctlWithFileLimit;
using crosstest::SmallDisk;

namespace {

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Names of the files a folder holds, hidden ones included.
QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

} // namespace

// The case that emptied "tiaoping.ini": 4 KB left, the lock file takes them,
// the new settings do not fit.
TEST(FullDisk, SettingsOnAFullDiskKeepEveryKeyAndTheCommandFails) {
    SmallDisk disk;
    if (!disk.usable())
        GTEST_SKIP() << "mounting a small file system needs root";
    const QString data = disk.path("data");
    ASSERT_EQ(runCrossctl({"--data-dir", data, "settings", "get", "bright", "bright"}).exitCode, 0);
    const QByteArray before = fileBytes(data + "/tiaoping.ini");
    ASSERT_GT(before.size(), 1000);
    ASSERT_TRUE(disk.fill(4096));

    const auto set = runCrossctl({"--data-dir", data, "settings", "set", "bright", "bright", "2"});
    EXPECT_EQ(set.exitCode, 1);
    EXPECT_TRUE(set.err.contains("No space left on device")) << set.err.toStdString();
    EXPECT_EQ(fileBytes(data + "/tiaoping.ini"), before);

    // Adding a display leaves no empty display file behind.
    const auto add = runCrossctl({"--data-dir", data, "displays", "add", "LD010-0006"});
    EXPECT_EQ(add.exitCode, 1) << add.out.toStdString();
    EXPECT_FALSE(QFile::exists(data + "/Regedit/LD010-0006.ini"));
    EXPECT_FALSE(entries(data).join(' ').contains(".tmp"));
}

// The same through a size limit on every file the process writes, which
// works without root: settings, a restored entry's settings, a program file.
TEST(FullDisk, WritesBeyondAFileSizeLimitLeaveTheOldFiles) {
    crosstest::TempDataFolder data;
    const QString settings = data.path("tiaoping.ini");
    const QByteArray before = fileBytes(settings);
    ASSERT_GT(before.size(), 1000);
    const QStringList dir{"--data-dir", data.path()};

    const auto set = runCrossctlWithFileLimit(
        dir + QStringList{"settings", "set", "bright", "bright", "2"}, 512);
    EXPECT_EQ(set.exitCode, 1);
    EXPECT_TRUE(set.err.contains("File too large")) << set.err.toStdString();
    EXPECT_TRUE(set.err.contains("nothing was changed")) << set.err.toStdString();
    EXPECT_EQ(fileBytes(settings), before);

    const auto language =
        runCrossctlWithFileLimit(dir + QStringList{"language", "set", "ENGLISH"}, 512);
    EXPECT_EQ(language.exitCode, 1);
    EXPECT_EQ(fileBytes(settings), before);

    // An opening-hours entry (recorded though its send failed), restored.
    // The history needs room for its shared-memory file (32 KB): the
    // settings are made larger than that.
    runCrossctl(dir + QStringList{"hours", "--port", "/dev/nonexistent", "--serial", "LD010-0006"});
    for (const QStringList& set : {QStringList{"time", "starth1.1", "7"},
                                   QStringList{"system", "Note", QString(70000, 'x')}})
        ASSERT_EQ(runCrossctl(dir + QStringList{"settings", "set"} + set).exitCode, 0);
    const QByteArray recorded = fileBytes(settings);
    const auto restore =
        runCrossctlWithFileLimit(dir + QStringList{"history", "restore", "1"}, 65536);
    EXPECT_EQ(restore.exitCode, 1);
    EXPECT_TRUE(restore.out.contains("restored entry 1 (opening hours"))
        << restore.out.toStdString();
    EXPECT_TRUE(restore.out.contains(") in part")) << restore.out.toStdString();
    EXPECT_TRUE(restore.err.contains("not restored: opening hours")) << restore.err.toStdString();
    EXPECT_EQ(fileBytes(settings), recorded);
    EXPECT_FALSE(entries(data.path()).join(' ').contains(".tmp"));
}

TEST(FullDisk, AWholeFileWriteKeepsPermissionsAndNeverFollowsALink) {
    crosstest::TempDataFolder data;
    const QString file = data.path("kept.ini");
    data.write("kept.ini", "old");
    ASSERT_TRUE(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner));
    ASSERT_TRUE(writeWholeFile(file, "new").isEmpty());
    EXPECT_EQ(data.read("kept.ini"), "new");
    const QFile::Permissions ownerGroupOther(0x7077);
    EXPECT_EQ(QFile::permissions(file) & ownerGroupOther, QFile::ReadOwner | QFile::WriteOwner);

    QTemporaryDir outside;
    const QString target = outside.filePath("precious");
    QFile(target).open(QIODevice::WriteOnly);
    ASSERT_TRUE(QFile::link(target, data.path("linked.ini")));
    ASSERT_TRUE(writeWholeFile(data.path("linked.ini"), "written").isEmpty());
    EXPECT_FALSE(QFileInfo(data.path("linked.ini")).isSymLink());
    EXPECT_EQ(fileBytes(target), "");
}

// Temporary files of writers that were killed are removed at the next
// start; those of a writer still running stay.
TEST(FullDisk, StaleTemporaryFilesGoAtStart) {
    crosstest::TempDataFolder data;
    const QString uuid = "0123456789abcdef0123456789abcdef";
    // A process number no process has (above the kernel's limit).
    data.write("temp/.7.db.999999999." + uuid + ".tmp", "half a snapshot");
    data.write(".tiaoping.ini.999999999." + uuid + ".tmp", "half the settings");
    data.write("Regedit/.LD010-0006.ini.999999999." + uuid + ".tmp", "x");
    const QString running = QString(".tiaoping.ini.%1.%2.tmp").arg(::getpid()).arg(uuid);
    data.write(running, "being written");
    data.write("UpGrade/.pkg.999999999." + uuid + ".tmp/bin/LD0.bin", "half a package");
    data.write("temp/.9.db." + uuid + ".tmp", "older writer, just now");
    data.write("temp/notes.tmp", "not ours");

    ASSERT_EQ(runCrossctl({"--data-dir", data.path(), "displays", "list"}).exitCode, 0);
    EXPECT_EQ(entries(data.path("temp")), QStringList({".9.db." + uuid + ".tmp", "notes.tmp"}));
    EXPECT_TRUE(entries(data.path("Regedit")).isEmpty());
    EXPECT_TRUE(entries(data.path("UpGrade")).isEmpty());
    EXPECT_TRUE(QFile::exists(data.path(running)));
    EXPECT_FALSE(QFile::exists(data.path(".tiaoping.ini.999999999." + uuid + ".tmp")));
}
