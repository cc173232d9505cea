// The diagnostics file for support, end to end: a send through crossctl
// against the simulator, then `crossctl diagnose` writes one ZIP that libzip
// reads back with every part and the last send's bytes.
#include "support/SimulatorProcess.h"
#include "support/TempDataFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

namespace {

// Every entry of the ZIP at `path`, by name; empty when it cannot be read.
std::map<QString, QByteArray> readZip(const QString& path) {
    std::map<QString, QByteArray> entries;
    int code = 0;
    zip_t* zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!zip)
        return entries;
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        zip_stat_index(zip, zip_uint64_t(i), 0, &st);
        QByteArray bytes(qsizetype(st.size), '\0');
        zip_file_t* f = zip_fopen_index(zip, zip_uint64_t(i), 0);
        if (f) {
            zip_fread(f, bytes.data(), st.size);
            zip_fclose(f);
        }
        entries[QString::fromUtf8(st.name)] = bytes;
    }
    zip_discard(zip);
    return entries;
}

TEST(DiagnoseCommand, TheZipHoldsEveryPartAndTheLastSendsBytes) {
    crosstest::TempDataFolder data;
    data.write("tiaoping.ini", "[Language]\nLanguage=ENGLISH\n");
    data.write("Regedit/LD010-0006.ini", "[system]\nusing=1\n");
    data.write("Regedit/GB010-0003.ini", "[system]\nusing=0\n");
    crosstest::SimulatorProcess sim;
    const QString device = sim.start(data.path(), {});
    ASSERT_TRUE(device.startsWith("/dev/")) << device.toStdString();
    const auto sent = crosstest::runCrossctl({"--data-dir", data.path(), "clock", "--port", device,
                                              "--serial", "LD010-0006", "--verbose"});
    sim.stop();
    EXPECT_EQ(sent.exitCode, 0) << sent.err.toStdString();
    // --verbose prints the run log: the exchange and its result.
    EXPECT_TRUE(sent.out.contains("LD010-0006  clock:  Sent successfully."))
        << sent.out.toStdString();

    const QString zipPath = data.path("support/diag.zip");
    QDir().mkpath(data.path("support"));
    const auto diagnosed =
        crosstest::runCrossctl({"--data-dir", data.path(), "diagnose", "--out", zipPath});
    ASSERT_EQ(diagnosed.exitCode, 0) << diagnosed.err.toStdString();
    const auto entries = readZip(zipPath);
    ASSERT_EQ(entries.size(), 6u);
    EXPECT_TRUE(entries.at("versions.txt").contains("libzip " + QByteArray(zip_libzip_version())));
    EXPECT_TRUE(entries.at("versions.txt").contains("Qt " + QByteArray(qVersion())));
    EXPECT_TRUE(entries.at("tiaoping.ini").contains("Language=ENGLISH"));
    EXPECT_TRUE(entries.at("displays.txt").contains("LD010-0006"));
    EXPECT_TRUE(entries.at("displays.txt").contains("GB010-0003"));
    EXPECT_TRUE(entries.at("history.txt").contains("LD010-0006: everything received."))
        << entries.at("history.txt").toStdString();
    EXPECT_TRUE(entries.at("run-log.txt").contains("LD010-0006  clock:"));
    // The bytes of the clock frame, which the trace did not print.
    const QByteArray trace = entries.at("last-send-trace.txt");
    EXPECT_TRUE(trace.contains(" tx FF ")) << trace.toStdString();
    EXPECT_TRUE(trace.contains(" rx AA")) << trace.toStdString();
    // Nothing but the file is left in the folder.
    EXPECT_EQ(QDir(data.path("support")).entryList(QDir::Files | QDir::Hidden),
              QStringList{"diag.zip"});
}

// A path that cannot be written: a clear failure in the user's language,
// exit 1, nothing left behind, an older file untouched.
TEST(DiagnoseCommand, AnUnwritablePathFailsCleanly) {
    crosstest::TempDataFolder data;
    data.write("tiaoping.ini", "[Language]\nLanguage=FRANCAIS\n");
    const auto missing = crosstest::runCrossctl(
        {"--data-dir", data.path(), "diagnose", "--out", data.path("no/such/folder/d.zip")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains("n'a pas pu être enregistré")) << missing.err.toStdString();
    EXPECT_TRUE(missing.err.contains("n'existe pas")) << missing.err.toStdString();

    if (::geteuid() == 0)
        return; // root writes into a read-only folder
    QDir().mkpath(data.path("locked"));
    data.write("locked/d.zip", "old");
    ::chmod(QFile::encodeName(data.path("locked")).constData(), 0555);
    const auto locked = crosstest::runCrossctl(
        {"--data-dir", data.path(), "diagnose", "--out", data.path("locked/d.zip")});
    ::chmod(QFile::encodeName(data.path("locked")).constData(), 0755);
    EXPECT_EQ(locked.exitCode, 1);
    EXPECT_EQ(data.read("locked/d.zip"), "old");
    EXPECT_EQ(QDir(data.path("locked")).entryList(QDir::Files | QDir::Hidden),
              QStringList{"d.zip"});
}

} // namespace
