/*
 * Turns the opening hours, the switch-off setting, the duty periods and the item date windows into
 * concrete time spans for seven days, and finds where they clash. Field text is read as minutes
 * through fieldValue and placed on dates with atMinute. Lists of spans are combined by Overlaps,
 * ClipSpans and merged. BuildWeekPlan fills each day from these builders, gathers the opening
 * spans of the whole week to test duty and switch-off against them, and flags item windows that
 * ended before the week.
 */
#include "schedules/WeekPlan.h"

#include "schedules/TwoDigits.h"

#include <algorithm>

namespace cross {

namespace {

constexpr int kMinutesPerDay = 24 * 60;

// The minute is clamped to 0..1440, so an out-of-range field stops at the next midnight. Example:
// 25:00 is 1500 minutes and is clamped to 1440.
QDateTime atMinute(const QDate& date, int minute) {
    return date.startOfDay().addSecs(qint64(std::clamp(minute, 0, kMinutesPerDay)) * 60);
}

TimeSpan wholeDay(const QDate& date) {
    return {date.startOfDay(), date.addDays(1).startOfDay()};
}

// Fields that are not numbers count as 0, so empty text gives minute 0.
int minuteOf(const QString& hour, const QString& minute) {
    return fieldValue(hour) * 60 + fieldValue(minute);
}

// Sorted, touching or overlapping spans joined.
QList<TimeSpan> merged(QList<TimeSpan> spans) {
    // Sorting by start lets a single pass fold each span into the last output span when it starts
    // at or before that span's end. Example: 08:00-12:00 and 12:00-14:00 become 08:00-14:00.
    std::sort(spans.begin(), spans.end(),
              [](const TimeSpan& a, const TimeSpan& b) { return a.start < b.start; });
    QList<TimeSpan> out;
    for (const TimeSpan& s : spans) {
        if (!out.isEmpty() && s.start <= out.last().end)
            out.last().end = std::max(out.last().end, s.end);
        else
            out << s;
    }
    return out;
}

QList<WeekConflict> conflictsOf(WeekConflictKind kind, const QList<TimeSpan>& spans) {
    QList<WeekConflict> out;
    for (const TimeSpan& s : spans)
        out << WeekConflict{kind, s};
    return out;
}

} // namespace

// Pairwise intersection of every x with every y; empty intersections are dropped. Results are
// neither sorted nor merged; callers use merged for that.
QList<TimeSpan> Overlaps(const QList<TimeSpan>& a, const QList<TimeSpan>& b) {
    QList<TimeSpan> out;
    for (const TimeSpan& x : a)
        for (const TimeSpan& y : b) {
            const QDateTime s = std::max(x.start, y.start);
            const QDateTime e = std::min(x.end, y.end);
            if (s < e)
                out << TimeSpan{s, e};
        }
    return out;
}

QList<TimeSpan> ClipSpans(const QList<TimeSpan>& spans, const TimeSpan& window) {
    return Overlaps(spans, {window});
}

QDateTime ItemRun::ends() const {
    return QDateTime(lastDay, endTime);
}

// Non-stop mode gives one span from the first day's start time to the last day's end time. Daily
// mode gives one span per date, limited to the window's dates, and then clips them. A daily end
// time not after the start time gives spans that Overlaps drops.
QList<TimeSpan> ItemRun::spansWithin(const TimeSpan& window) const {
    if (nonStop)
        return ClipSpans({{QDateTime(firstDay, startTime), ends()}}, window);
    QList<TimeSpan> daily;
    for (QDate d = std::max(firstDay, window.start.date());
         d <= std::min(lastDay, window.end.date()); d = d.addDays(1))
        daily << TimeSpan{QDateTime(d, startTime), QDateTime(d, endTime)};
    return ClipSpans(daily, window);
}

// Each field of the block is a packed BCD byte unpacked with UnpackBcd, with years counted from
// 2000. The mode comes from windows.Ctimeflag, which is shared by every slot.
std::optional<ItemRun> ItemRunOf(const TheDateAndTime& windows, int slot) {
    if (slot < 0 || slot >= kDateWindowSlots || windows.flag[size_t(slot)] == 0)
        return std::nullopt;
    const DateTimeBlock& b = windows.date_time[size_t(slot)];
    const auto at = [&b](int byte) { return UnpackBcd(b[size_t(byte)]); };
    ItemRun run;
    run.firstDay = QDate(2000 + at(StartYear), at(StartMonth), at(StartDay));
    run.lastDay = QDate(2000 + at(EndYear), at(EndMonth), at(EndDay));
    run.startTime = QTime(at(StartHour), at(StartMinute));
    run.endTime = QTime(at(EndHour), at(EndMinute));
    run.nonStop = windows.Ctimeflag != 0;
    if (!run.firstDay.isValid() || !run.lastDay.isValid() || !run.startTime.isValid() ||
        !run.endTime.isValid() || run.lastDay < run.firstDay)
        return std::nullopt;
    return run;
}

// Seven days from midnight of `from`, with the end excluded.
TimeSpan WeekPlan::span() const {
    return {from.startOfDay(), from.addDays(kWeekDays).startOfDay()};
}

// A day has two periods, read from fields 0-3 and 4-7 as start hour, start minute, end hour and
// end minute. A period whose end is not after its start is skipped, and periods that overlap or
// touch are merged.
QList<TimeSpan> OpeningSpans(const OpeningHours& hours, const QDate& date) {
    const int day = date.dayOfWeek();
    if (hours.nonStop(day))
        return {wholeDay(date)};
    QList<TimeSpan> spans;
    for (int first : {0, 4}) {
        const auto f = [&](int i) { return hours.field(day, DayField(first + i)); };
        const int start = minuteOf(f(0), f(1));
        const int end = minuteOf(f(2), f(3));
        if (end > start)
            spans << TimeSpan{atMinute(date, start), atMinute(date, end)};
    }
    return merged(spans);
}

// Starts one day before the window so that an overnight span from the previous evening is
// included. Example: off at 22:00 and on at 06:00 gives 22:00 to 06:00 the next day for each date.
QList<TimeSpan> SwitchOffSpans(const OpeningHours& hours, const TimeSpan& window) {
    if (!hours.switchOff())
        return {};
    const int off = minuteOf(hours.switchOffHour(), hours.switchOffMinute());
    const int on = minuteOf(hours.switchOnHour(), hours.switchOnMinute());
    if (off == on)
        return {};
    QList<TimeSpan> spans;
    for (QDate d = window.start.date().addDays(-1); d <= window.end.date(); d = d.addDays(1))
        spans << TimeSpan{atMinute(d, off), atMinute(on > off ? d : d.addDays(1), on)};
    return merged(ClipSpans(spans, window));
}

// Period k uses dates 2k-1 and 2k and edit fields 4k-3..4k as start hour, start minute, end hour
// and end minute. Example: k = 2 reads dates 3 and 4 and edit fields 5 to 8.
QList<TimeSpan> DutySpans(const SpecialDays& duty) {
    QList<TimeSpan> spans;
    for (int k = 1; k <= kSpecialPeriodCount; ++k) {
        if (duty.checked(k))
            continue;
        const QDateTime start =
            atMinute(duty.date(2 * k - 1), minuteOf(duty.edit(4 * k - 3), duty.edit(4 * k - 2)));
        const QDateTime end =
            atMinute(duty.date(2 * k), minuteOf(duty.edit(4 * k - 1), duty.edit(4 * k)));
        if (end > start)
            spans << TimeSpan{start, end};
    }
    return spans;
}

QList<WeekConflict> DutyDuringOpening(const QList<TimeSpan>& duty, const QList<TimeSpan>& open) {
    // Merging makes overlap pieces that touch a single conflict.
    return conflictsOf(WeekConflictKind::DutyDuringOpening, merged(Overlaps(duty, open)));
}

QList<WeekConflict> SwitchOffDuringOpening(const QList<TimeSpan>& off,
                                           const QList<TimeSpan>& open) {
    return conflictsOf(WeekConflictKind::SwitchOffDuringOpening, merged(Overlaps(off, open)));
}

// The item index is stored so ConflictText can find the item. Items without a window never end.
QList<WeekConflict> EndedDateWindows(const QList<WeekItem>& items, const QDateTime& moment) {
    QList<WeekConflict> out;
    for (int i = 0; i < items.size(); ++i) {
        const std::optional<ItemRun>& run = items[i].run;
        if (run && run->ends() <= moment)
            out << WeekConflict{WeekConflictKind::DateWindowEnded,
                                {QDateTime(run->firstDay, run->startTime), run->ends()},
                                i};
    }
    return out;
}

// Each day's itemRuns holds one list per item, in the order of items; an item without a window
// runs the whole day.
WeekPlan BuildWeekPlan(const WeekSources& sources, const QDate& from) {
    WeekPlan plan;
    plan.from = from;
    plan.items = sources.items;
    const TimeSpan week = plan.span();
    const QList<TimeSpan> duty = DutySpans(sources.duty);
    QList<TimeSpan> open;
    for (int i = 0; i < kWeekDays; ++i) {
        WeekDay& day = plan.days[size_t(i)];
        day.date = from.addDays(i);
        const TimeSpan whole = wholeDay(day.date);
        // dayOfWeek is 1 for Monday through 7 for Sunday.
        day.nonStop = sources.hours.nonStop(day.date.dayOfWeek());
        day.open = OpeningSpans(sources.hours, day.date);
        day.switchedOff = SwitchOffSpans(sources.hours, whole);
        day.duty = merged(ClipSpans(duty, whole));
        for (const WeekItem& item : plan.items)
            day.itemRuns << (item.run ? item.run->spansWithin(whole) : QList<TimeSpan>{whole});
        open << day.open;
    }
    // Joined across days, so opening that ends at midnight and opening that starts at midnight
    // form one span.
    open = merged(open);
    // Duty is clipped to the week. Switch-off is recomputed over the whole week instead of being
    // taken from the per-day lists.
    plan.conflicts << DutyDuringOpening(merged(ClipSpans(duty, week)), open)
                   << SwitchOffDuringOpening(SwitchOffSpans(sources.hours, week), open)
                   << EndedDateWindows(plan.items, week.start);
    return plan;
}

} // namespace cross
