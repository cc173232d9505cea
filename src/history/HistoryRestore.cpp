/*
 * Restores a history entry's recorded settings: GetdateFromAccess reads the entry's display
 * serials, then by kind lets a Restorer copy brightness, opening hours, special days and the
 * program snapshot from the database into the settings file, the schedule windows and the program
 * model. Each part fills its field of openHistory as it is read and, if it cannot be read, checked
 * or written, appends "part: reason" to notRestored and lets later parts run. Only a failed serial
 * read ends the restore early, with its status.
 */
#include "history/HistoryRestore.h"

#include "brightness/BrightnessSettings.h"
#include "programs/ProgramFile.h"
#include "programs/ProgramModel.h"
#include "schedules/OpeningHours.h"
#include "schedules/SpecialDays.h"
#include "settings/IniFile.h"
#include "settings/SettingsKeys.h"

#include <QDir>

namespace cross {
namespace {

bool validBright(int level, int mode) {
    // Levels 1 to 3 with either mode constant pass; anything else, such as level 0, counts as no
    // brightness.
    return level >= 1 && level <= 3 && (mode == kBrightAutomatic || mode == kBrightManual);
}

// "level,mode" as `GetBright` gives it, with both in range.
bool parseBrightPair(const QString& pair, int* level, int* mode) {
    // Exactly two fields, each trimmed: " 2 , x" can pass, "2" or "2,1,0" fail.
    const QStringList parts = pair.split(QLatin1Char(','));
    if (parts.size() != 2)
        return false;
    bool levelOk = false;
    bool modeOk = false;
    *level = parts[0].trimmed().toInt(&levelOk);
    *mode = parts[1].trimmed().toInt(&modeOk);
    return levelOk && modeOk && validBright(*level, *mode);
}

class Restorer {
  public:
    Restorer(HistoryDatabase& db, qint64 id, RestoreTarget& target, RestoreResult& out)
        : m_db(db), m_id(id), m_target(target), m_out(out), m_entry(out.openHistory) {}

    // The brightness of a program kind from `Bright` or `Bright2`.
    void brightness(ProgramKind program) {
        const HistoryValue<QString> pair =
            program == ProgramKind::Duty ? m_db.GetBright2(m_id) : m_db.GetBright(m_id);
        if (!pair.ok())
            return skip(QStringLiteral("brightness"), pair.status.detail);
        int level = 0;
        int mode = 0;
        if (!parseBrightPair(pair.value, &level, &mode))
            return skip(QStringLiteral("brightness"),
                        pair.value == QLatin1String(",")
                            ? QStringLiteral("the entry holds none")
                            : QStringLiteral("\"%1\" is not a level and mode").arg(pair.value));
        // Set before the settings write, so openHistory reflects the entry even if the write
        // fails.
        m_entry.Bright = level;
        m_entry.BrightAuto = mode;
        m_entry.BrightProgram = program;
        const BrightnessKeys keys = brightnessKeys(program);
        const IniUpdate written = updateIniFile(m_target.settingsPath, [&](IniDocument& ini) {
            ini.writeInteger(qs(kBright), keys.mode, mode);
            ini.writeInteger(qs(kBright), keys.level, level);
        });
        if (!written.ok)
            skip(QStringLiteral("brightness"), written.error);
    }

    // A brightness entry: the normal program's pair is in `Bright`, the
    // duty program's in `Bright2`. Entries recorded before duty pairs went
    // to `Bright2` hold theirs in `Bright` and restore as normal ones.
    void brightnessEntry() {
        const HistoryValue<QString> duty = m_db.GetBright2(m_id);
        // A Bright2 that cannot be read, or holds ",", sends the restore to Bright and the normal
        // program.
        const bool dutyPair = duty.ok() && duty.value != QLatin1String(",");
        brightness(dutyPair ? ProgramKind::Duty : ProgramKind::Normal);
    }

    void openingHours() {
        const HistoryValue<TimePeriod> period = m_db.GetNormalTimePeriod(m_id);
        if (!period.ok())
            return skip(QStringLiteral("opening hours"), period.status.detail);
        m_entry.NormalPeriod = period.value;
        writeOpeningHours(period.value.time1);
    }

    void specialDays() {
        const HistoryValue<QString> days = m_db.GetSpecialTimePeriod(m_id);
        if (!days.ok())
            return skip(QStringLiteral("special days"), days.status.detail);
        // Kept even when empty, so openHistory mirrors the entry.
        m_entry.SpecilPeriod = days.value;
        if (days.value.isEmpty())
            return skip(QStringLiteral("special days"), QStringLiteral("the entry holds none"));
        const SpecialDaysResult r = m_target.specialDays.Writeini(days.value);
        if (!r.ok)
            skip(QStringLiteral("special days"),
                 r.message.isEmpty() ? cannotWriteSettings() : r.message);
    }

    // The snapshot, opened as the program of `program`. The current program
    // is cleared and replaced only when the snapshot can be read.
    void program(ProgramKind program) {
        const QString what = QStringLiteral("program");
        const HistoryValue<QString> path = m_db.GetProgram(m_id);
        if (!path.ok())
            return skip(what, path.status.detail);
        m_entry.Path = path.value;
        ProgramModel& model = m_target.program;
        // Set before the snapshot check, so the model switches program even when nothing loads.
        model.DutyMode = program;
        if (path.value.isEmpty())
            return skip(what, QStringLiteral("the entry has no snapshot"));
        // Working on a copy leaves the current program untouched when the snapshot fails to load.
        ProgramModel staged = model;
        if (staged.itemCount() > 0)
            staged.DeleteAllItems(program == ProgramKind::Duty);
        const LoadResult loaded = OpenHistoryofProgramData(staged, path.value);
        if (!loaded.loaded)
            return skip(what, loaded.error);
        // Once loaded, the copy replaces the model; loaded.ok being false afterwards only adds a
        // note and keeps the partly read program.
        model = staged;
        m_out.programLoaded = true;
        if (!loaded.ok)
            skip(what, loaded.error);
        // Opening a program puts its own brightness and schedule string back;
        // a snapshot value that is no level and mode never replaces one.
        const int mode = loaded.Bright / 16;
        const int level = loaded.Bright % 16;
        // Written only when it differs from the brightness the entry already restored, so a
        // matching snapshot causes no second write.
        if (validBright(level, mode) && (mode != m_entry.BrightAuto || level != m_entry.Bright) &&
            !WriteBackProgramBright(model, loaded, m_target.settingsPath))
            skip(QStringLiteral("brightness"), cannotWriteSettings());
        // Only a normal program carries opening hours, written again only when they differ from
        // the entry's period.
        if (program == ProgramKind::Normal && loaded.TimeSect != m_entry.NormalPeriod.time1)
            writeOpeningHours(loaded.TimeSect);
    }

  private:
    void writeOpeningHours(const QString& time1) {
        const QString what = QStringLiteral("opening hours");
        if (time1.isEmpty())
            return skip(what, QStringLiteral("the entry holds none"));
        // Wrong-length strings are rejected before the window writes anything.
        if (time1.size() != kTimeStringLength)
            return skip(what, QStringLiteral("\"%1\" is not an opening-hours string").arg(time1));
        if (!m_target.openingHours.Writeini(time1))
            skip(what, cannotWriteSettings());
    }

    QString cannotWriteSettings() const {
        return QStringLiteral("cannot write %1")
            .arg(QDir::toNativeSeparators(m_target.settingsPath));
    }

    void skip(const QString& what, const QString& why) {
        m_out.notRestored << what + QStringLiteral(": ") + why;
    }

    HistoryDatabase& m_db;
    qint64 m_id;
    RestoreTarget& m_target;
    RestoreResult& m_out;
    OpenHistory& m_entry;
};

} // namespace

RestoreResult GetdateFromAccess(HistoryDatabase& db, qint64 bianhao, HistoryKind kind,
                                RestoreTarget& target) {
    RestoreResult out;
    // Set before any read, so the caller knows the kind even when the serial read fails.
    out.openHistory.Style = kind;
    const HistoryValue<SnStruct> displays = db.GetSn(bianhao);
    if (!displays.ok()) {
        out.status = displays.status;
        return out;
    }
    out.openHistory.SnOfLed = displays.value;
    Restorer r(db, bianhao, target, out);
    switch (kind) {
    case HistoryKind::Clock:
        // A clock entry restores only the serials.
        break;
    case HistoryKind::Brightness:
        r.brightnessEntry();
        break;
    case HistoryKind::OpeningHours:
        r.openingHours();
        break;
    case HistoryKind::SpecialDays:
        r.specialDays();
        break;
    case HistoryKind::NormalProgram:
        // Order matters: the entry's brightness and schedule go first, then program() compares the
        // snapshot's own values with them and writes only those that differ.
        r.brightness(ProgramKind::Normal);
        r.openingHours();
        r.program(ProgramKind::Normal);
        break;
    case HistoryKind::DutyProgram:
        r.brightness(ProgramKind::Duty);
        r.specialDays();
        r.program(ProgramKind::Duty);
        break;
    }
    return out;
}

} // namespace cross
