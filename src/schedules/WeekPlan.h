#pragma once

#include "common/ProgramKind.h"
#include "schedules/ItemDateWindowTable.h"
#include "schedules/OpeningHours.h"
#include "schedules/SpecialDays.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTime>
#include <array>
#include <optional>

namespace cross {

// The seven days from a given date as the sign will live them: what the
// stored settings and the programs put on the sign (opening periods, Non-Stop
// days, the nightly switch-off, the duty periods, each item's date window),
// nothing the sign's firmware might add.

inline constexpr int kWeekDays = 7;

// A stretch of time, start included, end excluded.
struct TimeSpan {
    QDateTime start;
    QDateTime end;
    bool operator==(const TimeSpan&) const = default;
};

// Where two lists of spans overlap, in the order of `a`.
QList<TimeSpan> Overlaps(const QList<TimeSpan>& a, const QList<TimeSpan>& b);
// The parts of `spans` within `window`.
QList<TimeSpan> ClipSpans(const QList<TimeSpan>& spans, const TimeSpan& window);

// When an item with a date window runs: in "NON-STOP" mode from the start
// date and time to the end date and time; otherwise on every day from the
// start date to the end date, between the start and end time of day.
struct ItemRun {
    QDate firstDay;
    QDate lastDay;
    QTime startTime;
    QTime endTime;
    bool nonStop = true;
    // The moment the window is over.
    QDateTime ends() const;
    // The spans it runs within `window`.
    QList<TimeSpan> spansWithin(const TimeSpan& window) const;
    bool operator==(const ItemRun&) const = default;
};

// The window of `slot` as it is sent: none while the slot's flag is clear;
// a block whose dates or times do not make sense counts as none too.
std::optional<ItemRun> ItemRunOf(const TheDateAndTime& windows, int slot);

// One item of a program: its position (1-based), caption without the date
// prefix, and date window (none: it runs always).
struct WeekItem {
    ProgramKind program = ProgramKind::Normal;
    int position = 0;
    QString caption;
    std::optional<ItemRun> run;
    bool operator==(const WeekItem&) const = default;
};

// What the week is built from.
struct WeekSources {
    OpeningHours hours;
    SpecialDays duty;
    QList<WeekItem> items;
};

enum class WeekConflictKind { DutyDuringOpening, DateWindowEnded, SwitchOffDuringOpening };

struct WeekConflict {
    WeekConflictKind kind;
    TimeSpan span; // where it happens (the ended window for DateWindowEnded)
    int item = -1; // index into WeekPlan::items for DateWindowEnded
    bool operator==(const WeekConflict&) const = default;
};

struct WeekDay {
    QDate date;
    bool nonStop = false;
    QList<TimeSpan> open;
    QList<TimeSpan> switchedOff;
    QList<TimeSpan> duty;
    // Per entry of WeekPlan::items, the spans the item runs this day.
    QList<QList<TimeSpan>> itemRuns;
};

struct WeekPlan {
    QDate from;
    std::array<WeekDay, kWeekDays> days;
    QList<WeekItem> items;
    QList<WeekConflict> conflicts;

    TimeSpan span() const;
};

// The opening periods of one date (a Non-Stop day is open all day; an empty
// period, start equal to end, is no period).
QList<TimeSpan> OpeningSpans(const OpeningHours& hours, const QDate& date);
// The switch-off spans that touch `window` (none without the switch-off); a
// switch-on time not after the switch-off time is the next morning's.
QList<TimeSpan> SwitchOffSpans(const OpeningHours& hours, const TimeSpan& window);
// The duty periods as sent: a frozen (checked) period or one that ends where
// it starts is none.
QList<TimeSpan> DutySpans(const SpecialDays& duty);

// The conflicts a pharmacist wants flagged, each a pure rule.
QList<WeekConflict> DutyDuringOpening(const QList<TimeSpan>& duty, const QList<TimeSpan>& open);
QList<WeekConflict> SwitchOffDuringOpening(const QList<TimeSpan>& off, const QList<TimeSpan>& open);
// Items whose date window is over before `moment`.
QList<WeekConflict> EndedDateWindows(const QList<WeekItem>& items, const QDateTime& moment);

// The week from `from` (seven days); ended date windows are those over
// before the week starts.
WeekPlan BuildWeekPlan(const WeekSources& sources, const QDate& from);

} // namespace cross
