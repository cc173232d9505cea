/*
 * Runs crossctl's low-level commands in a temporary data folder and checks their exit codes and
 * output: frame building, CRC-16 and byte sums, settings reads and writes with their defaults and
 * refusals, and the language choice. Exit 0 is success, 2 a refused input and 1 an operation that
 * failed.
 */
#include "support/TempDataFolder.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using crosstest::runCrossctl;
using crosstest::TempDataFolder;

TEST(CrossctlFoundation, FramesChecksumsAndCrc) {
    TempDataFolder dir;
    const QString d = dir.path();
    struct Case {
        QStringList args;
        int exit;
        QString out;
    };
    // Refused inputs: a serial that is not ten characters, a command of more than one byte, data
    // with an odd count of hex digits, non-hex CRC input, and text with a character outside
    // Latin-1, which is refused rather than replaced.
    const Case cases[] = {
        {{"frame", "service", "LD010-0006", "E4"},
         0,
         "7E 01 4C 44 30 31 30 2D 30 30 30 36 E4 00 00 16 2B 7E\n"},
        {{"frame", "command", "LD010-0006", "DC", "30 ff"},
         0,
         "FF 00 4C 44 30 31 30 2D 30 30 30 36 DC 30 FF\n"},
        {{"crc16", "31 32 33 34 35 36 37 38 39"}, 0, "31C3\n"},
        {{"bytesum", "--text", "00000-0000"}, 0, "DD\n"},
        {{"bytesum", "01 02 FF"}, 0, "02\n"},
        {{"frame", "service", "LD010-006", "E4"}, 2, ""},       // serial of 9 characters
        {{"frame", "service", "LD010-0006", "E4E5"}, 2, ""},    // CMD of two bytes
        {{"frame", "command", "LD010-0006", "DC", "3"}, 2, ""}, // odd digits
        {{"crc16", "zz"}, 2, ""},
        {{"bytesum", "--text", "é"}, 0, "E9\n"}, // Latin-1
        {{"bytesum", "--text", "€"}, 2, ""},     // not Latin-1: no silent "?"
        {{"nosuchcommand"}, 2, ""},
    };
    for (const Case& c : cases) {
        const auto r = runCrossctl(QStringList{"--data-dir", d} + c.args);
        EXPECT_EQ(r.exitCode, c.exit) << c.args.join(' ').toStdString() << r.err.toStdString();
        // Successes must match stdout exactly; for refusals only a non-empty stderr is required.
        if (c.exit == 0)
            EXPECT_EQ(r.out, c.out) << c.args.join(' ').toStdString();
        else
            EXPECT_FALSE(r.err.isEmpty());
    }
}

TEST(CrossctlFoundation, SettingsAndLanguage) {
    TempDataFolder dir;
    const QStringList d{"--data-dir", dir.path()};
    // A fresh data folder already answers this key from the defaults.
    EXPECT_EQ(runCrossctl(d + QStringList{"settings", "get", "system", "HardSN"}).out,
              "FFFF-FFFF\n");
    EXPECT_EQ(
        runCrossctl(d + QStringList{"settings", "get", "system", "nokey", "--default", "-3"}).out,
        "-3\n");
    // `--` ends options, so a negative value can be written.
    EXPECT_EQ(runCrossctl(d + QStringList{"settings", "set", "--", "system", "regulateTem", "-4"})
                  .exitCode,
              0);
    // Written as "regulateTem" and read back as "regulatetem", so the key lookup here ignores
    // case.
    EXPECT_EQ(runCrossctl(d + QStringList{"settings", "get", "system", "regulatetem"}).out, "-4\n");

    EXPECT_EQ(runCrossctl(d + QStringList{"language", "set", "ENGLISH"}).exitCode, 0);
    EXPECT_TRUE(runCrossctl(d + QStringList{"language", "list"}).out.contains("* ENGLISH\n"));
    // A language name carrying path parts is refused as a usage error.
    EXPECT_EQ(runCrossctl(d + QStringList{"language", "set", "../../etc/passwd"}).exitCode, 2);
    // Help on a sub-command succeeds with exit 0.
    EXPECT_EQ(runCrossctl(d + QStringList{"frame", "service", "--help"}).exitCode, 0);
}

TEST(CrossctlFoundation, SettingsRefuseWhatCannotBeReadBackAndSayWhichDefault) {
    TempDataFolder dir;
    const QStringList d{"--data-dir", dir.path()};
    // Read before the refused writes and compared after them, so none of them may have changed the
    // file.
    const QByteArray before = dir.read("tiaoping.ini");
    const QStringList bad[] = {
        {"", "k", "v"}, {"a]", "k", "v"}, {"s", "k=1", "v"}, {"s", "k", "a\nb"}};
    for (const QStringList& entry : bad) {
        const auto r = runCrossctl(d + QStringList{"settings", "set", "--"} + entry);
        EXPECT_EQ(r.exitCode, 2) << entry.join('|').toStdString();
    }
    EXPECT_EQ(dir.read("tiaoping.ini"), before);

    // A key that is not set: the value on stdout, which default it was on stderr.
    const auto mode = runCrossctl(d + QStringList{"settings", "get", "bright", "brightauto"});
    // For an unset key stdout carries the settings object's default, and stderr names that default
    // and the other reading, here 1.
    EXPECT_EQ(mode.out, "2\n");
    EXPECT_TRUE(mode.err.contains("settings object's default")) << mode.err.toStdString();
    EXPECT_TRUE(mode.err.contains("read 1")) << mode.err.toStdString();
    const auto nonStop = runCrossctl(d + QStringList{"settings", "get", "time", "non-stop3"});
    EXPECT_EQ(nonStop.out, "1\n");
    EXPECT_TRUE(nonStop.err.contains("read 0")) << nonStop.err.toStdString();
    // A key with a stored value prints nothing on stderr.
    const auto set = runCrossctl(d + QStringList{"settings", "get", "Language", "Language"});
    EXPECT_EQ(set.out, "FRANCAIS\n");
    EXPECT_TRUE(set.err.isEmpty());

    // A settings file that cannot be written is a failure with its reason,
    // not a usage error (a folder in its place stops root too).
    QFile::remove(dir.path("tiaoping.ini"));
    // A folder in place of the settings file makes writing fail with exit 1 and "cannot write",
    // not a usage error.
    QDir().mkpath(dir.path("tiaoping.ini"));
    const auto unwritable = runCrossctl(d + QStringList{"settings", "set", "a", "b", "c"});
    EXPECT_EQ(unwritable.exitCode, 1);
    EXPECT_TRUE(unwritable.err.contains("cannot write")) << unwritable.err.toStdString();
    EXPECT_FALSE(unwritable.err.contains("usage:"));
}
