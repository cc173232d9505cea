#pragma once

#include "schedules/WeekPlan.h"

#include <QLocale>
#include <QString>
#include <array>

namespace cross {

// The words of the week at a glance in one language, shared by the text, the
// picture and the window.
struct WeekTexts {
    QLocale locale; // day and month names
    QString title;  // %1 first day, %2 last day
    QString open, nonStop, switchOff, duty, always, daily, noItem, toCheck, nothingToCheck;
    std::array<QString, 2> programs;  // per ProgramKind
    std::array<QString, 3> conflicts; // per WeekConflictKind
};

// The texts of the messages as loaded, with the day names of the language in
// force.
WeekTexts CurrentWeekTexts();

// "09:00-12:30"; a span ending at the next midnight ends at "24:00", one
// over several days names its days.
QString SpanText(const TimeSpan& span, const QLocale& locale);
// An item's date window as the text shows it.
QString ItemRunText(const WeekItem& item, const WeekTexts& texts);
QString WeekTitleText(const WeekPlan& plan, const WeekTexts& texts);
// "Monday 3 March"
QString WeekDayName(const QDate& date, const QLocale& locale);
// One line per conflict: what and when (and which item).
QString ConflictText(const WeekPlan& plan, const WeekConflict& conflict, const WeekTexts& texts);

// The whole week as text: a line per day, the items of each program with
// their windows, and what to check.
QString WeekPlanText(const WeekPlan& plan, const WeekTexts& texts);

} // namespace cross
