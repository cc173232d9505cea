/*
 * Checks the settings layer against files in a temporary folder: reads of INI text (case,
 * defaults, Latin-1, unreadable bytes), writes that keep the rest of a file or leave it untouched
 * when they fail, and re-reading a file whenever it changed. It then checks the settings table's
 * defaults, the round trip and key order of the time and brightness keys, and port settings
 * written only for the keys named by a mask.
 */
#include "settings/IniFile.h"
#include "settings/PortSettings.h"
#include "settings/SettingsKeys.h"
#include "settings/TimeAndBrightnessKeys.h"
#include "support/TempDataFolder.h"

#include <QDateTime>
#include <QFile>
#include <gtest/gtest.h>

using namespace cross;
using crosstest::TempDataFolder;

TEST(IniFile, ReadsIgnoreCaseAndApplyDefaults) {
    // Sections and keys match whatever their case; a value that is not a whole number ("12abc"),
    // an empty one, a missing key and a missing section each give the caller's default.
    const IniDocument doc = IniDocument::fromText(
        "; comment\n[System]\nCommPort = 3\nbad=12abc\nempty=\nflag=2\nzero=0\nquoted=\"a b\"\n");
    struct Case {
        const char* section;
        const char* key;
        int def;
        int expected;
    };
    const Case ints[] = {
        {"system", "commport", 1, 3}, {"SYSTEM", "COMMPORT", 1, 3}, {"system", "bad", 7, 7},
        {"system", "empty", 5, 5},    {"system", "missing", 9, 9},  {"other", "commport", 4, 4},
    };
    for (const Case& c : ints)
        EXPECT_EQ(doc.readInteger(c.section, c.key, c.def), c.expected) << c.key;
    // Any non-zero number reads as true, e.g. "2".
    EXPECT_TRUE(doc.readBool("system", "flag", false));
    EXPECT_FALSE(doc.readBool("system", "zero", true));
    EXPECT_TRUE(doc.readBool("system", "bad", true));
    // Surrounding double quotes are removed from a string value.
    EXPECT_EQ(doc.readString("system", "quoted"), "a b");
    EXPECT_EQ(doc.readString("system", "missing", "d"), "d");
}

TEST(IniFile, WritesKeepTheRestOfTheFile) {
    TempDataFolder dir;
    const QByteArray original =
        "; keep me\n[system]\ncommport=1\nUnknown=x\n\n[mode]\nmode3=Zoom\n";
    dir.write("t.ini", original);
    IniFile ini(dir.path("t.ini"));
    // Writing an existing key keeps its line but takes the case of the name given here,
    // "CommPort".
    ASSERT_TRUE(ini.writeInteger("SYSTEM", "CommPort", 4));
    ASSERT_TRUE(ini.writeString("system", "Caption", "Pharmacie"));
    ASSERT_TRUE(ini.writeBool("time", "non-stop4", false));
    // A new key goes at the end of its section, before the blank line; a new section is added at
    // the end after a blank line; comments and unknown keys stay.
    EXPECT_EQ(dir.read("t.ini"), QByteArray("; keep me\n[system]\nCommPort=4\nUnknown=x\n"
                                            "Caption=Pharmacie\n\n[mode]\nmode3=Zoom\n\n"
                                            "[time]\nnon-stop4=0\n"));
    EXPECT_EQ(ini.readString("Mode", "MODE3"), "Zoom");
}

TEST(IniFile, MissingFileIsCreatedAndBinaryFileReadsDefaults) {
    TempDataFolder dir;
    // The folder "new" does not exist: reading gives the default instead of failing.
    IniFile fresh(dir.path("new/none.ini"));
    EXPECT_EQ(fresh.readInteger("system", "commport", 1), 1);
    // Bytes that are no INI text give defaults rather than an error.
    dir.write("bin.ini", QByteArray("\x00\xff\xfe[\x01=\x02", 8));
    EXPECT_EQ(IniFile(dir.path("bin.ini")).readInteger("system", "commport", 6), 6);
    IniFile created(dir.path("created.ini"));
    ASSERT_TRUE(created.writeInteger("system", "font", 1));
    EXPECT_EQ(created.readInteger("system", "font", 0), 1);
}

TEST(IniFile, Latin1FilesReadAndStayLatin1) {
    TempDataFolder dir;
    dir.write("w.ini", QByteArray("[mode]\nmode1=Arriv\xe9"
                                  "e\n"));
    IniFile ini(dir.path("w.ini"));
    // The byte 0xE9 reads as "é", and the write below leaves it as that single byte.
    EXPECT_EQ(ini.readString("mode", "mode1"), QStringLiteral("Arrivée"));
    ASSERT_TRUE(ini.writeString("mode", "mode2", "Gauche"));
    EXPECT_EQ(dir.read("w.ini"), QByteArray("[mode]\nmode1=Arriv\xe9"
                                            "e\nmode2=Gauche\n"));
}

TEST(IniFile, FailedWriteLeavesOldFileIntact) {
    TempDataFolder dir;
    dir.write("blocker", "not a folder");
    // The file's folder cannot exist: the save must fail without a trace.
    IniFile ini(dir.path("blocker/t.ini"));
    EXPECT_FALSE(ini.writeInteger("system", "commport", 2));

    dir.write("ok.ini", "[system]\ncommport=1\n");
    IniFile ok(dir.path("ok.ini"));
    QFile::setPermissions(dir.path("ok.ini"), QFile::ReadOwner);
    // A process that can make the file writable and open it for appending (root) would write
    // anyway, so the read-only check is made only otherwise.
    const bool root = ok.makeWritable() && QFile(dir.path("ok.ini")).open(QIODevice::Append);
    if (!root) { // as a normal user the read-only file must not be written
        EXPECT_FALSE(ok.writeInteger("system", "commport", 2));
        EXPECT_EQ(dir.read("ok.ini"), QByteArray("[system]\ncommport=1\n"));
    }
}

// Parsed files are kept by their stamp: whatever changes a file (written in
// place at the same size, replaced by another, saved here) is read anew.
TEST(IniFile, AFileIsReadAgainWhenItChangedWhateverChangedIt) {
    TempDataFolder dir;
    const QString path = dir.path("kept.ini");
    const auto writeAged = [&](const QString& file, const QByteArray& bytes, int secondsAgo) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite | QIODevice::Truncate));
        f.write(bytes);
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-secondsAgo),
                                  QFileDevice::FileModificationTime));
    };
    writeAged(path, "[a]\nk=1\n", 60);
    EXPECT_EQ(IniDocument::load(path).readInteger("a", "k", 0), 1);
    // Same size as before, only the time differs by one second.
    writeAged(path, "[a]\nk=2\n", 59); // in place, same size
    EXPECT_EQ(IniDocument::load(path).readInteger("a", "k", 0), 2);
    // Same size and time as the file it replaces, so size and time alone would not tell the two
    // apart.
    writeAged(dir.path("other.ini"), "[a]\nk=3\n", 59); // same size and time, another file
    ASSERT_TRUE(QFile::remove(path) && QFile::rename(dir.path("other.ini"), path));
    EXPECT_EQ(IniDocument::load(path).readInteger("a", "k", 0), 3);
    ASSERT_TRUE(IniFile(path).writeInteger("a", "k", 4));
    EXPECT_EQ(IniDocument::load(path).readInteger("a", "k", 0), 4);
    // Even a change within the same step of the file's clock.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.write("[a]\nk=5\n");
    f.close();
    EXPECT_EQ(IniDocument::load(path).readInteger("a", "k", 0), 5);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.write("[a]\nk=6\n");
    f.close();
    EXPECT_EQ(IniDocument::load(path).readInteger("a", "k", 0), 6);
}

TEST(SettingsKeys, DefaultsOfTheTable) {
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    };
    const Case cases[] = {
        {"system", "commport", "1"},
        {"system", "Caption", "3D Lunaro 5.3"},
        {"Language", "Language", "Chinese"},
        {"system", "AniTotal", "15"},
        {"mode", "count", "18"},
        {"mode", "mode3", "Arrivée3"},
        {"time", "starth3.2", "14"},
        {"time", "endh1.1", "12"},
        {"time", "non-stop7", "1"},
        {"time", "SpecialTime4", "00AS"},
        {"time", "SpecialTime12", "00S"},
        {"time", "SpecialTimeYear6", "2013-01-01"},
        {"name", "n29", "Animation 29"},
        {"bright", "Sbright", "2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(settingDefault(c.section, c.key).value_or("<none>"), QString::fromUtf8(c.value))
            << c.key;
    // Days run 1 to 7, so day 8 has no default.
    EXPECT_FALSE(settingDefault("time", "starth8.1").has_value());
}

TEST(TimeAndBrightnessKeys, RoundTripsEveryField) {
    TempDataFolder dir;
    TimeAndBrightnessKeys defaults;
    EXPECT_EQ(defaults.Ftimestarth[0][1], 14);
    EXPECT_TRUE(defaults.Ftimenonstop[3]);
    EXPECT_EQ(defaults.FtimeSpecialTime[3], "00AS");

    // "starth2.1=x" is unreadable and keeps the default 9; "non-stop5=2" reads as true.
    dir.write("s.ini", "[time]\nnon-stop4=0\nnon-stop5=2\nstarth2.1=x\n[bright]\nbright=3\n");
    TimeAndBrightnessKeys o;
    o.LoadFromFile(dir.path("s.ini"));
    EXPECT_FALSE(o.Ftimenonstop[3]);
    EXPECT_TRUE(o.Ftimenonstop[4]);
    // Key numbers start at 1 and indices at 0: starth2.1 is Ftimestarth[1][0].
    EXPECT_EQ(o.Ftimestarth[1][0], 9);
    EXPECT_EQ(o.Fbrightbright, 3);

    o.Ftimeendm[6][1] = 45;
    o.FtimeSpecialTimeYear[5] = "2027-12-25";
    ASSERT_TRUE(o.SaveToFile(dir.path("s.ini")));
    TimeAndBrightnessKeys back;
    back.LoadFromFile(dir.path("s.ini"));
    EXPECT_EQ(back.Ftimeendm[6][1], 45);
    EXPECT_EQ(back.FtimeSpecialTimeYear[5], "2027-12-25");
    // Ftimeendm[6][1] is saved under the key "endm7.2".
    EXPECT_EQ(IniFile(dir.path("s.ini")).readInteger("time", "endm7.2", 0), 45);
}

TEST(TimeAndBrightnessKeys, SavesSectionsAndKeysInTheFileOrder) {
    TempDataFolder dir;
    ASSERT_TRUE(TimeAndBrightnessKeys().SaveToFile(dir.path("fresh.ini")));
    const IniDocument doc = IniDocument::load(dir.path("fresh.ini"));
    EXPECT_EQ(doc.sections(), QStringList({"bright", "time"}));
    EXPECT_EQ(doc.keys("bright"), QStringList({"brightauto", "bright", "Sbrightauto", "Sbright"}));
    const QStringList time = doc.keys("time");
    // 86 time keys; the first 4 × 14 + 7 = 63 come before "NormalStartth".
    ASSERT_EQ(time.size(), 4 * 14 + 7 + 5 + 6 + 12);
    EXPECT_EQ(time.first(), "starth1.1");
    EXPECT_EQ(time.mid(63, 5), QStringList({"NormalStartth", "NormalStarttm", "NormalCloseth",
                                            "NormalClosetm", "NormalCheck"}));
    EXPECT_EQ(time.last(), "SpecialTime12");
}

TEST(PortSettings, ReadWithDefaultsAndWrittenKeyByButton) {
    crosstest::TempDataFolder dir;
    const QString path = dir.path("port.ini");
    dir.write("port.ini", "[system]\ncommport=4\nkeep=me\n");
    cross::PortSettings s = cross::PortSettings::read(path);
    EXPECT_EQ(s.commport, 4);
    // HardSN is missing from the file, so it takes its default.
    EXPECT_EQ(s.HardSN, "FFFF-FFFF");
    EXPECT_EQ(s.Outline, 0);
    s.Outline = 1;
    s.HardStyle = 1;
    s.HardSN = "LD010-0006";
    // Only the keys in the mask are written; "keep" and every other key in the file stay as they
    // were.
    ASSERT_TRUE(cross::WritePortSettings(path, s, cross::OutlineKey | cross::HardSNKey));
    const cross::PortSettings back = cross::PortSettings::read(path);
    EXPECT_EQ(back.Outline, 1);
    EXPECT_EQ(back.HardSN, "LD010-0006");
    EXPECT_EQ(back.HardStyle, 0); // not one of the keys written
    EXPECT_EQ(cross::IniDocument::load(path).readString("system", "keep"), "me");
}
