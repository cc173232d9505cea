// A folder of the data folder that is a link would carry the program's
// writes elsewhere: every command that writes there refuses it ("UpGrade":
// UpgradeCommandsTest).
#include "support/TempDataFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using crosstest::runCrossctl;

namespace {

// For each case, the named folder is replaced by a link to a temporary folder outside the data
// folder. The command must then fail, name that folder in its error and write nothing outside.
struct LinkedFolderCase {
    const char* folder; // linked to a folder outside
    QStringList command;
};

} // namespace

TEST(LinkedFolders, WritesThroughALinkedFolderAreRefused) {
    const LinkedFolderCase cases[] = {
        {"Regedit", {"displays", "add", "LD010-0006"}},
        {"temp", {"send", "PROGRAM", "--serial", "LD010-0006", "--port", "/dev/nonexistent"}},
        {"Data1", {"program", "build", "JSON", "DATA/Data1/HD/shop.db"}},
    };
    // Each case starts from a fresh data folder and first builds shop.db while no link exists. A
    // later failure is then due to the link alone.
    for (const LinkedFolderCase& c : cases) {
        SCOPED_TRACE(c.folder);
        crosstest::TempDataFolder data;
        data.write("shop.json", R"({"items": [{"type": "time"}]})");
        const QStringList dir{"--data-dir", data.path()};
        ASSERT_EQ(runCrossctl(dir + QStringList{"program", "build", data.path("shop.json"),
                                                data.path("shop.db"), "--family", "FP"})
                      .exitCode,
                  0);
        QTemporaryDir outside;
        ASSERT_TRUE(QFile::link(outside.path(), data.path(c.folder)));
        QStringList args;
        // The argument is taken by value because QString::replace changes the string in place.
        // PROGRAM, JSON and DATA become the built database, the source file and the data-folder
        // root, so "DATA/Data1/HD/shop.db" passes through the linked Data1.
        for (QString a : c.command)
            args << a.replace("PROGRAM", data.path("shop.db"))
                        .replace("JSON", data.path("shop.json"))
                        .replace("DATA", data.path());
        const auto r = runCrossctl(dir + args);
        EXPECT_TRUE(r.err.contains(QString("%1 is a link").arg(c.folder))) << r.err.toStdString();
        EXPECT_NE(r.exitCode, 0);
        // An empty outside folder shows that nothing reached the link's target before the refusal.
        EXPECT_TRUE(QDir(outside.path()).isEmpty())
            << QDir(outside.path()).entryList().join(' ').toStdString();
    }
}
