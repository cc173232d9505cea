/*
 * Restores recorded sends through GetdateFromAccess and checks that each kind puts back only its
 * own settings. A program entry restores its items, its brightness keys and its opening hours or
 * special days. A brightness entry restores only the keys of the program it was recorded for. A
 * clock entry restores only its displays. Each test records a send with AddSendEntry or writes an
 * entry by hand, changes the settings and program afterwards, then restores and compares. Parts
 * that cannot be restored are expected in notRestored while the rest still applies.
 */
#include "history/HistoryRestore.h"
#include "EntryFixture.h"
#include "settings/IniFile.h"

#include <QFileInfo>
#include <gtest/gtest.h>

using namespace cross;

namespace {

// An item as a program file gives it back: the reader derives the path of a
// non-text item and `english_arabe` itself.
// An item as its program file keeps it: a text's bitmaps by their name
// (a restored program has a folder of its own for them).
ProgramItem asStored(ProgramItem it) {
    // Both fields are normalized on each side before comparing: english_arabe is zeroed, a text
    // item's path is cut to its file name, and any other item's path is emptied, so /x/a.bmp
    // compares as a.bmp.
    it.english_arabe = 0;
    it.dirstr = IsTextType(it.nameint) ? QFileInfo(it.dirstr).fileName() : QString();
    return it;
}

// The special-day keys as stored.
QStringList specialDayKeys() {
    // Reads the file fresh on each call and keeps the time-section keys starting with Special as
    // key=value strings, so two snapshots match only when both names and values do.
    const IniDocument ini = IniDocument::load(DataFolder::settingsFile());
    QStringList values;
    for (const QString& key : ini.keys("time"))
        if (key.startsWith("Special"))
            values << key + "=" + ini.readString("time", key);
    return values;
}

struct RestoreFixture : crosstest::EntryFixture {
    // The tests read back through settings() the keys writeBrightness writes, so both name the
    // same file the target restores into.
    RestoreTarget target{DataFolder::settingsFile(), hours, days, model};

    IniDocument settings() const { return IniDocument::load(DataFolder::settingsFile()); }

    void writeBrightness(const char* text) { dir.write("tiaoping.ini", text); }

    // The overall status must be ok on every restore here; missing parts appear in notRestored
    // instead, which the tests check themselves.
    RestoreResult restore(qint64 id, HistoryKind kind) {
        RestoreResult r = GetdateFromAccess(db, id, kind, target);
        EXPECT_TRUE(r.status.ok()) << r.status.detail.toStdString();
        return r;
    }
};

} // namespace

TEST_F(RestoreFixture, ANormalProgramComesBackWithItsBrightnessAndOpeningHours) {
    sendTo({"LD010-0006", "LD010-0007"});
    writeBrightness("[bright]\nbrightauto=2\nbright=3\nSbrightauto=1\nSbright=1\n");
    // The program is built and recorded with the hours snapshot validateHours returned and the
    // brightness pair 3 and 2.
    buildProgram(ProgramKind::Normal);
    SendEntry r = recording(SendKind::Full);
    r.NormalTimeSnapshot = validateHours(8, true);
    r.brightness = {3, 2};
    const HistoryWriteResult recorded = AddSendEntry(db, r);
    ASSERT_TRUE(recorded.ok()) << recorded.status.detail.toStdString();
    // Copied now because the model is emptied and refilled below.
    const ProgramTable sent = model.programs[0];
    const QString sentHours = OpeningHours::FormShow(settings()).CurrentTimeString();

    // Everything changes afterwards: brightness, hours, the program, the mode.
    writeBrightness("[bright]\nbrightauto=1\nbright=1\nSbrightauto=1\nSbright=1\n");
    validateHours(10, false);
    model.DeleteAllItems();
    editor.prepareItem(TemperatureType);
    editor.commit();
    model.DutyMode = cross::ProgramKind::Duty;
    // Confirms the hours really changed, so the later equality shows the restore and not an
    // unchanged file.
    ASSERT_NE(OpeningHours::FormShow(settings()).CurrentTimeString(), sentHours);

    const RestoreResult restored = restore(recorded.Bianhao, HistoryKind::NormalProgram);
    EXPECT_TRUE(restored.notRestored.isEmpty()) << restored.notRestored.join("; ").toStdString();

    const IniDocument ini = settings();
    EXPECT_EQ(ini.readInteger("bright", "brightauto", 0), 2);
    EXPECT_EQ(ini.readInteger("bright", "bright", 0), 3);
    EXPECT_EQ(ini.readInteger("bright", "Sbrightauto", 0), 1);
    EXPECT_EQ(OpeningHours::FormShow(ini).CurrentTimeString(), sentHours);
    EXPECT_EQ(model.DutyMode, ProgramKind::Normal);
    // Compared item by item after asStored, since the reader rebuilds some fields.
    EXPECT_EQ(model.programs[0].entries, sent.entries);
    for (int s = 0; s < sent.size(); ++s)
        EXPECT_EQ(asStored(model.programs[0].slot[size_t(s)]), asStored(sent.slot[size_t(s)]))
            << "item " << s;

    // openHistory describes the restored entry: its kind, its displays in the order sent, the
    // brightness pair and the hours snapshot.
    const OpenHistory& e = restored.openHistory;
    EXPECT_EQ(e.Style, HistoryKind::NormalProgram);
    ASSERT_EQ(e.SnOfLed.total, 2);
    EXPECT_EQ(e.SnOfLed.Sn[1], "LD010-0007");
    EXPECT_TRUE(e.SnOfLed.Master[0]);
    EXPECT_EQ(e.Bright, 3);
    EXPECT_EQ(e.BrightAuto, 2);
    EXPECT_EQ(e.NormalPeriod.time1, r.NormalTimeSnapshot);
    // The snapshot is kept as temp/<entry number>.db in the data folder.
    EXPECT_EQ(e.Path, dir.path(QString("temp/%1.db").arg(recorded.Bianhao)));
}

TEST_F(RestoreFixture, ADutyProgramComesBackWithItsBrightnessAndSpecialDays) {
    sendTo({"GB010-0001"});
    writeBrightness("[bright]\nbrightauto=1\nbright=1\nSbrightauto=2\nSbright=2\n");
    buildProgram(ProgramKind::Duty);
    SendEntry r = recording(SendKind::Full, ProgramKind::Duty);
    r.SpecialTimeSnapshot = validateDays(10);
    r.brightness = {2, 2};
    const HistoryWriteResult recorded = AddSendEntry(db, r);
    ASSERT_TRUE(recorded.ok()) << recorded.status.detail.toStdString();
    // The duty program lives in the second slot of programs.
    const ProgramTable sent = model.programs[1];
    const QStringList sentDays = specialDayKeys();

    writeBrightness("[bright]\nbrightauto=1\nbright=1\nSbrightauto=1\nSbright=1\n");
    validateDays(20);
    model.DeleteAllItems(true);
    model.DutyMode = cross::ProgramKind::Normal;
    // Confirms the special days changed before restoring.
    ASSERT_NE(specialDayKeys(), sentDays);

    const RestoreResult restored = restore(recorded.Bianhao, HistoryKind::DutyProgram);
    EXPECT_TRUE(restored.notRestored.isEmpty()) << restored.notRestored.join("; ").toStdString();
    // Only the S-prefixed keys take the entry's values; the normal program's brightauto keeps the
    // 1 written afterwards.
    EXPECT_EQ(settings().readInteger("bright", "Sbrightauto", 0), 2);
    EXPECT_EQ(settings().readInteger("bright", "Sbright", 0), 2);
    EXPECT_EQ(settings().readInteger("bright", "brightauto", 0), 1);
    EXPECT_EQ(specialDayKeys(), sentDays);
    EXPECT_EQ(model.DutyMode, ProgramKind::Duty);
    EXPECT_EQ(model.programs[1].entries, sent.entries);
    EXPECT_EQ(restored.openHistory.SpecilPeriod, r.SpecialTimeSnapshot);
}

// A brightness entry goes back into the keys of the program it was recorded
// for, whichever program is being edited.
TEST_F(RestoreFixture, BrightnessEntriesSetOnlyTheKeysOfTheirProgram) {
    sendTo({"LD010-0006"});
    // Each case records brightness for one program while the other is being edited. It names the
    // two keys that must become 2 and the two that must stay 1.
    const struct {
        ProgramKind recordedFor;
        ProgramKind editing;
        const char* mode;
        const char* level;
        const char* otherMode;
        const char* otherLevel;
    } cases[] = {
        {ProgramKind::Normal, ProgramKind::Duty, "brightauto", "bright", "Sbrightauto", "Sbright"},
        {ProgramKind::Duty, ProgramKind::Normal, "Sbrightauto", "Sbright", "brightauto", "bright"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        writeBrightness("[bright]\nbrightauto=1\nbright=1\nSbrightauto=1\nSbright=1\n");
        SendEntry r = recording(SendKind::Brightness);
        // The pair is level then mode, as in the first test where {3, 2} gives bright 3 and
        // brightauto 2, followed by the program it belongs to.
        r.brightness = {2, 2, c.recordedFor};
        const qint64 id = AddSendEntry(db, r).Bianhao;
        model.DutyMode = c.editing;

        const RestoreResult restored = restore(id, HistoryKind::Brightness);
        EXPECT_TRUE(restored.ok());
        EXPECT_EQ(restored.openHistory.BrightProgram, c.recordedFor);
        const IniDocument ini = settings();
        EXPECT_EQ(ini.readInteger("bright", c.mode, 0), 2);
        EXPECT_EQ(ini.readInteger("bright", c.level, 0), 2);
        EXPECT_EQ(ini.readInteger("bright", c.otherMode, 0), 1);
        EXPECT_EQ(ini.readInteger("bright", c.otherLevel, 0), 1);
        // No schedule key appears: the opening hours keep their window defaults.
        EXPECT_TRUE(ini.keys("time").isEmpty());
    }
}

TEST_F(RestoreFixture, ScheduleEntriesWriteTheirWindowsKeys) {
    sendTo({"LD010-0006"});
    SendEntry r = recording(SendKind::OpeningHours);
    r.NormalTimeSnapshot = validateHours(7, true);
    const QString sentHours = OpeningHours::FormShow(settings()).CurrentTimeString();
    const qint64 hoursEntry = AddSendEntry(db, r).Bianhao;

    // Special-day entries are never recorded by a send; one written by hand
    // restores all the same.
    const QString sentDays = validateDays(5);
    const QStringList sentDayKeys = specialDayKeys();
    const qint64 daysEntry =
        db.InsertList(HistoryKind::SpecialDays, "2024-05-01 10:00:00", "Jours speciaux").value;
    ASSERT_TRUE(db.InsertSpecialTimePeriod(daysEntry, sentDays).ok());

    // Hours and days both change before either restore.
    validateHours(11, false);
    validateDays(30);
    EXPECT_TRUE(restore(hoursEntry, HistoryKind::OpeningHours).ok());
    EXPECT_EQ(OpeningHours::FormShow(settings()).CurrentTimeString(), sentHours);
    // The restore updates the fixture's hours model as well as the settings file.
    EXPECT_EQ(hours.model().CurrentTimeString(), sentHours);
    EXPECT_TRUE(restore(daysEntry, HistoryKind::SpecialDays).ok());
    EXPECT_EQ(specialDayKeys(), sentDayKeys);
}

TEST_F(RestoreFixture, AClockEntryGivesBackItsDisplaysOnly) {
    sendTo({"LD010-0006", "LD010-0009"});
    writeBrightness("[bright]\nbrightauto=2\nbright=3\n");
    const qint64 id = AddSendEntry(db, recording(SendKind::Clock)).Bianhao;
    // Read after recording, so the comparison shows the restore itself wrote nothing there.
    const QString before = QString::fromUtf8(dir.read("tiaoping.ini"));
    const RestoreResult restored = restore(id, HistoryKind::Clock);
    EXPECT_TRUE(restored.ok());
    EXPECT_EQ(restored.openHistory.SnOfLed.total, 2);
    EXPECT_EQ(QString::fromUtf8(dir.read("tiaoping.ini")), before);
}

TEST_F(RestoreFixture, MissingPartsAreNamedAndTheRestIsStillRestored) {
    writeBrightness("[bright]\nbrightauto=1\nbright=1\n");
    buildProgram(ProgramKind::Normal);
    const ProgramTable current = model.programs[0];
    // An entry with its brightness, no opening hours and a snapshot that is
    // gone.
    const qint64 id =
        db.InsertList(HistoryKind::NormalProgram, "2024-05-01 10:00:00", "Programme normal").value;
    ASSERT_TRUE(db.InsertBright(id, 3, 2).ok());
    ASSERT_TRUE(db.InsertProgram(id, dir.path("temp/999.db")).ok());

    const RestoreResult restored = restore(id, HistoryKind::NormalProgram);
    // ok() is false because parts are missing, yet the brightness is still applied and the edited
    // program is kept.
    EXPECT_FALSE(restored.ok());
    const QString parts = restored.notRestored.join("\n");
    EXPECT_TRUE(parts.contains("opening hours: the entry holds none")) << parts.toStdString();
    EXPECT_TRUE(parts.contains("program: ")) << parts.toStdString();
    // Exactly two parts are named, hours and program; brightness is not among them.
    EXPECT_EQ(restored.notRestored.size(), 2) << parts.toStdString();
    EXPECT_EQ(settings().readInteger("bright", "bright", 0), 3);
    // The program being edited is not lost to a snapshot that cannot be read.
    EXPECT_EQ(model.programs[0].entries, current.entries);

    // A brightness pair that is none is not written.
    const qint64 odd = db.InsertList(HistoryKind::Brightness, "2024-05-01 10:00:00", "L").value;
    ASSERT_TRUE(db.InsertBright(odd, 7, 0).ok());
    const RestoreResult bad = restore(odd, HistoryKind::Brightness);
    ASSERT_EQ(bad.notRestored.size(), 1);
    // The message quotes the pair as GetBright formats it, and the bright key keeps the 3 from the
    // earlier restore.
    EXPECT_TRUE(bad.notRestored[0].contains("\"7,0\"")) << bad.notRestored[0].toStdString();
    EXPECT_EQ(settings().readInteger("bright", "bright", 0), 3);
}
