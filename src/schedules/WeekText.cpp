/*
 * Produces the readable texts of a week: the translated labels in WeekTexts, short forms of spans
 * and item windows, the title, conflict lines and a full plain-text report. SpanText, ItemRunText
 * and ConflictText are the building blocks shared by WeekPlanText and the painter's lists. All
 * labels come from one WeekTexts, built by CurrentWeekTexts and passed through by callers.
 */
#include "schedules/WeekText.h"

#include "settings/Localization.h"

#include <QStringList>

namespace cross {

namespace {

// A span ending at the next midnight shows 24:00 instead of 00:00. Example: 18:00 to the next
// day's 00:00 reads 18:00-24:00.
QString clock(const QDateTime& moment, const QDate& day) {
    if (moment.date() > day && moment.time() == QTime(0, 0))
        return QStringLiteral("24:00");
    return moment.time().toString(QStringLiteral("HH:mm"));
}

// The locale supplies the short day name; the time always uses the 24-hour HH:mm form.
QString dayAndClock(const QDateTime& moment, const QLocale& locale) {
    return locale.toString(moment.date(), QStringLiteral("ddd d/MM ")) +
           moment.time().toString(QStringLiteral("HH:mm"));
}

QString dateText(const QDate& date) {
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

QString spansText(const QList<TimeSpan>& spans, const QLocale& locale) {
    QStringList parts;
    for (const TimeSpan& s : spans)
        parts << SpanText(s, locale);
    return parts.join(QStringLiteral(", "));
}

QString itemLabel(const WeekItem& item) {
    return QString::number(item.position) + QLatin1Char(':') + item.caption;
}

} // namespace

WeekTexts CurrentWeekTexts() {
    WeekTexts t;
    // The language the windows are translated into, else (on the command
    // line) the settings' `Language`.
    const QString language = Messages::language();
    // The locale decides the day and month names in titles and span texts.
    t.locale = LocaleOfLanguage(language.isEmpty() ? currentLanguage() : language);
    t.title = Messages::text("WeekTitle");
    t.open = Messages::text("WeekOpen");
    t.nonStop = Messages::text("WeekNonStop");
    t.switchOff = Messages::text("WeekSwitchOff");
    t.duty = Messages::text("WeekDuty");
    t.always = Messages::text("WeekAlways");
    t.daily = Messages::text("WeekDaily");
    t.noItem = Messages::text("WeekNoItem");
    t.toCheck = Messages::text("WeekToCheck");
    t.nothingToCheck = Messages::text("WeekNothingToCheck");
    // Order matters: programs follow ProgramKind values and conflicts follow WeekConflictKind
    // values, because ConflictText and the painter index these lists by them.
    t.programs = {Messages::text("ProgramName"), Messages::text("ProgramCName")};
    t.conflicts = {Messages::text("WeekDutyDuringOpening"), Messages::text("WeekWindowEnded"),
                   Messages::text("WeekSwitchOffDuringOpening")};
    return t;
}

// Same-day spans, and spans ending exactly at the next midnight, print only times. Any other span
// prints day, date and time at both ends, for example "Mon 3/06 22:00 - Tue 4/06 06:00" in an
// English locale.
QString SpanText(const TimeSpan& span, const QLocale& locale) {
    const QDate day = span.start.date();
    if (span.end.date() == day ||
        (span.end.date() == day.addDays(1) && span.end.time() == QTime(0, 0)))
        return span.start.time().toString(QStringLiteral("HH:mm")) + QLatin1Char('-') +
               clock(span.end, day);
    return dayAndClock(span.start, locale) + QStringLiteral(" - ") + dayAndClock(span.end, locale);
}

// Non-stop mode prints one range from date and time to date and time. Daily mode prints the date
// range, then the daily word and the time of day.
QString ItemRunText(const WeekItem& item, const WeekTexts& texts) {
    if (!item.run)
        return texts.always;
    const ItemRun& r = *item.run;
    const QString from = r.startTime.toString(QStringLiteral("HH:mm"));
    const QString to = r.endTime.toString(QStringLiteral("HH:mm"));
    if (r.nonStop)
        return dateText(r.firstDay) + QLatin1Char(' ') + from + QStringLiteral(" - ") +
               dateText(r.lastDay) + QLatin1Char(' ') + to;
    return dateText(r.firstDay) + QStringLiteral(" - ") + dateText(r.lastDay) +
           QStringLiteral(", ") + texts.daily + QLatin1Char(' ') + from + QLatin1Char('-') + to;
}

QString WeekDayName(const QDate& date, const QLocale& locale) {
    return locale.toString(date, QStringLiteral("dddd d MMMM"));
}

QString WeekTitleText(const WeekPlan& plan, const WeekTexts& texts) {
    const QString first = WeekDayName(plan.from, texts.locale);
    const QString last = WeekDayName(plan.from.addDays(kWeekDays - 1), texts.locale);
    // A translation without the two places still names the days.
    if (!texts.title.contains(QLatin1String("%2")))
        return first + QStringLiteral(" - ") + last;
    return texts.title.arg(first, last);
}

// For DateWindowEnded, conflict.item selects the item, so it must be a valid index into
// plan.items. Other kinds print the start day's name followed by the span.
QString ConflictText(const WeekPlan& plan, const WeekConflict& conflict, const WeekTexts& texts) {
    QString text = texts.conflicts[size_t(conflict.kind)] + QStringLiteral(": ");
    if (conflict.kind == WeekConflictKind::DateWindowEnded) {
        const WeekItem& item = plan.items[conflict.item];
        return text + texts.programs[size_t(item.program)] + QLatin1Char(' ') + itemLabel(item) +
               QStringLiteral(" (") + ItemRunText(item, texts) + QLatin1Char(')');
    }
    const TimeSpan& s = conflict.span;
    return text + WeekDayName(s.start.date(), texts.locale) + QLatin1Char(' ') +
           SpanText(s, texts.locale);
}

// Lines: the title, a blank line, one line per day, then each program's item list, then the
// conflicts; the result ends with a newline.
QString WeekPlanText(const WeekPlan& plan, const WeekTexts& texts) {
    QStringList lines{WeekTitleText(plan, texts), QString()};
    for (const WeekDay& day : plan.days) {
        // A Non-Stop day shows the nonStop word instead of a 00:00-24:00 span; a day without
        // opening shows "-".
        QStringList parts{texts.open + QLatin1Char(' ') +
                          (day.nonStop          ? texts.nonStop
                           : day.open.isEmpty() ? QStringLiteral("-")
                                                : spansText(day.open, texts.locale))};
        if (!day.switchedOff.isEmpty())
            parts << texts.switchOff + QLatin1Char(' ') + spansText(day.switchedOff, texts.locale);
        if (!day.duty.isEmpty())
            parts << texts.duty + QLatin1Char(' ') + spansText(day.duty, texts.locale);
        for (int kind = 0; kind < 2; ++kind) {
            QStringList running;
            // Reads day.itemRuns by the same index as plan.items, listing the positions of the
            // items that run that day.
            for (int i = 0; i < plan.items.size(); ++i)
                if (int(plan.items[i].program) == kind && !day.itemRuns[i].isEmpty())
                    running << QString::number(plan.items[i].position);
            if (!running.isEmpty())
                parts << texts.programs[size_t(kind)] + QLatin1Char(' ') +
                             running.join(QLatin1Char(' '));
        }
        lines << WeekDayName(day.date, texts.locale) + QStringLiteral(": ") +
                     parts.join(QStringLiteral("; "));
    }
    // Each program gets a heading and its items, or the noItem text when it has none.
    for (int kind = 0; kind < 2; ++kind) {
        lines << QString() << texts.programs[size_t(kind)];
        bool any = false;
        for (const WeekItem& item : plan.items)
            if (int(item.program) == kind) {
                lines << QStringLiteral("  ") + itemLabel(item) + QStringLiteral("  ") +
                             ItemRunText(item, texts);
                any = true;
            }
        if (!any)
            lines << QStringLiteral("  ") + texts.noItem;
    }
    lines << QString() << (plan.conflicts.isEmpty() ? texts.nothingToCheck : texts.toCheck);
    for (const WeekConflict& c : plan.conflicts)
        lines << QStringLiteral("  ! ") + ConflictText(plan, c, texts);
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

} // namespace cross
