#pragma once

#include "history/HistoryDatabase.h"

#include <QString>
#include <QStringList>

namespace cross {

class OpeningHoursForm;
class ProgramModel;
class SpecialDaysForm;

// The entry last restored (`openHistory` of the history window). The send
// workflow offers `SnOfLed` as the displays of the next sends.
struct OpenHistory {
    HistoryKind Style = HistoryKind::Clock;
    SnStruct SnOfLed;
    int Bright = 0;     // level (kinds 1, 4, 5)
    int BrightAuto = 0; // mode
    // Whose keys `Bright` and `BrightAuto` went back into: a brightness
    // entry's own program, a program entry's program.
    ProgramKind BrightProgram = ProgramKind::Normal;
    TimePeriod NormalPeriod; // opening hours (kinds 2, 4)
    QString SpecilPeriod;    // special days (kinds 3, 5)
    QString Path;            // program snapshot (kinds 4, 5)
};

// What a restore writes to: the settings file (brightness keys), the two
// schedule windows' models (their `Writeini`) and the program model.
struct RestoreTarget {
    QString settingsPath;
    OpeningHoursForm& openingHours;
    SpecialDaysForm& specialDays;
    ProgramModel& program;
};

struct RestoreResult {
    OpenHistory openHistory;
    HistoryResult status;       // the entry could not be read at all
    QStringList notRestored;    // each part that could not be restored, for the user
    bool programLoaded = false; // a program entry's snapshot replaced the program
    bool ok() const { return status.ok() && notRestored.isEmpty(); }
};

// Restores entry `bianhao` of kind `kind` (`GetdateFromAccess`):
// - every kind: its displays into `SnOfLed`;
// - brightness (1): `brightauto` and `bright` of the program it was
//   recorded for: the normal one's from `Bright`, the duty one's
//   (`Sbrightauto`, `Sbright`) from `Bright2`;
// - opening hours (2): `Writeini` of the opening-hours model;
// - special days (3): `Writeini` of the special-days model;
// - normal program (4): brightness, opening hours, then the snapshot opened
//   as the normal program (`DutyMode` 0), whose own brightness and schedule
//   string then go back into the settings as opening a program does;
// - duty program (5): the same with the duty keys, the special days and the
//   duty program.
// Only the brightness keys of the settings file are written (plus what the
// schedule models write); the other keys keep their values. A part that
// cannot be restored is skipped, named in `notRestored`, and the parts after
// it are still restored. The program is replaced only when the snapshot
// could be read; otherwise the current program stays as it was.
RestoreResult GetdateFromAccess(HistoryDatabase& db, qint64 bianhao, HistoryKind kind,
                                RestoreTarget& target);

} // namespace cross
