/*
 * Models the date-window dialog of one item over one slot of TheDateAndTime. show loads the slot
 * into two dates and four time values. The click and SetTime methods edit them, and accept writes
 * the date texts, flag, packed block and Tanswer back. Whether the end time must follow the start
 * time depends on the non-stop mode and on whether the window covers one day, so every edit
 * rechecks this through keepEndAfterStart. The free functions build, find and strip the "d/m To
 * d/m  " caption prefix, and convert dates to and from the stored dd/MM/yyyy text.
 */
#include "schedules/ItemDateWindow.h"

#include "schedules/TwoDigits.h"
#include "settings/Localization.h"

#include <QLocale>
#include <QRegularExpression>

namespace cross {
namespace {

const QRegularExpression& prefixPattern() {
    // Anchored at the head of the caption: one- or two-digit day and month, ending in two spaces,
    // the form DateWindowPrefix writes.
    static const QRegularExpression re(QStringLiteral("^\\d{1,2}/\\d{1,2} To \\d{1,2}/\\d{1,2}  "));
    return re;
}

// Reads three packed bytes from yearByte (StartYear or EndYear) as year since 2000, month and day:
// bytes 0x24 0x12 0x25 give 2024-12-25. A zero month or day yields an invalid QDate, which show
// treats as absent.
QDate dateFromBlock(const DateTimeBlock& b, int yearByte) {
    return QDate(2000 + UnpackBcd(b[size_t(yearByte)]), UnpackBcd(b[size_t(yearByte + 1)]),
                 UnpackBcd(b[size_t(yearByte + 2)]));
}

} // namespace

ItemDateWindow ItemDateWindow::show(const TheDateAndTime& windows, int slot, const QDate& today) {
    ItemDateWindow w;
    w.m_nonStop = windows.Ctimeflag != 0;
    const auto s = size_t(slot);
    // A removed window keeps its dates and times, and the window offers
    // them again; a slot that never had one ("NO" or nothing) opens on today.
    const bool removedWindow = ParseDateWindowDate(windows.dates[s]).isValid() &&
                               ParseDateWindowDate(windows.datee[s]).isValid();
    // Flag 0 and no parsable pair of texts gives today to today, with the member defaults of 00:00
    // to 23:59 as times.
    if (windows.flag[s] == 0 && !removedWindow) {
        w.m_start = w.m_end = today;
        return w;
    }
    // A date text that does not parse falls back to the packed block, then
    // to today, so the window always opens.
    const DateTimeBlock& b = windows.date_time[s];
    w.m_start = ParseDateWindowDate(windows.dates[s]);
    if (!w.m_start.isValid())
        w.m_start = dateFromBlock(b, StartYear);
    w.m_end = ParseDateWindowDate(windows.datee[s]);
    if (!w.m_end.isValid())
        w.m_end = dateFromBlock(b, EndYear);
    if (!w.m_start.isValid())
        w.m_start = today;
    // An end day before the start is pulled onto it, so a loaded window is never reversed.
    if (!w.m_end.isValid() || w.m_end < w.m_start)
        w.m_end = w.m_start;
    // Times come from the block whatever the flag, so a removed window also gets its old times
    // back.
    w.m_time[SH] = UnpackBcd(b[StartHour]);
    w.m_time[SM] = UnpackBcd(b[StartMinute]);
    w.m_time[EH] = UnpackBcd(b[EndHour]);
    w.m_time[EM] = UnpackBcd(b[EndMinute]);
    return w;
}

void ItemDateWindow::clickStartDay(const QDate& day) {
    m_start = day;
    if (m_end < m_start)
        m_end = m_start;
    // Moving the end onto the start makes a one-day window, where times must be in order again
    // even in non-stop mode.
    keepEndAfterStart();
}

bool ItemDateWindow::clickEndDay(const QDate& day) {
    if (day < m_start)
        return false;
    m_end = day;
    // Choosing the start day as end makes a one-day window, so the time order is rechecked.
    keepEndAfterStart();
    return true;
}

void ItemDateWindow::setNonStop(bool on, TheDateAndTime* windows) {
    m_nonStop = on;
    // Written to the table before OK and shared by every slot.
    windows->Ctimeflag = on ? 1 : 0;
    // Leaving non-stop makes the times daily, so an end time before the start is pulled up to it.
    keepEndAfterStart();
}

bool ItemDateWindow::timesOrdered() const {
    // Only a non-stop window over several days may end at an earlier time of
    // day than it starts.
    return !m_nonStop || m_start == m_end;
}

void ItemDateWindow::keepEndAfterStart() {
    if (!timesOrdered())
        return;
    // Compared as minutes since midnight: start 10:30 and end 09:00 give 630 > 540, so the end
    // becomes 10:30.
    if (m_time[EH] * 60 + m_time[EM] < m_time[SH] * 60 + m_time[SM]) {
        m_time[EH] = m_time[SH];
        m_time[EM] = m_time[SM];
    }
}

QString ItemDateWindow::readAs() const {
    const auto day = [](const QDate& d) { return d.toString(QStringLiteral("dd/MM")); };
    const QString start = twoDigits(m_time[SH]) + QLatin1Char(':') + twoDigits(m_time[SM]);
    const QString end = twoDigits(m_time[EH]) + QLatin1Char(':') + twoDigits(m_time[EM]);
    // Non-stop reads as one span from start day and time to end day and time; daily mode passes
    // days and times as four separate arguments.
    if (m_nonStop)
        return MessageText("DateWindowNonStop")
            .arg(day(m_start) + QLatin1Char(' ') + start, day(m_end) + QLatin1Char(' ') + end);
    return MessageText("DateWindowDaily").arg(day(m_start), day(m_end), start, end);
}

void ItemDateWindow::SetTime(TimeField field, int v) {
    // A non-stop window over several days takes any value, since its end may fall earlier in the
    // day.
    if (!timesOrdered()) {
        m_time[field] = v;
        return;
    }
    int& sh = m_time[SH];
    int& sm = m_time[SM];
    int& eh = m_time[EH];
    int& em = m_time[EM];
    switch (field) {
    case SH:
    case SM:
        // The end time stays unless the new start passed it.
        (field == SH ? sh : sm) = v;
        keepEndAfterStart();
        break;
    case EH:
        // An end hour before the start hour is refused. After that, an end minute below the start
        // minute is raised to it, so an equal hour cannot leave the end earlier: start 10:30, end
        // 12:15, picking 10 gives 10:30.
        if (v >= sh)
            eh = v;
        if (em < sm)
            em = sm;
        break;
    case EM:
        // The minute is taken only when the end hour is later, or the same with a minute not
        // before the start minute; otherwise the pick is ignored.
        if (sh < eh || (sh == eh && v >= sm))
            em = v;
        break;
    }
}

QString ItemDateWindow::accept(TheDateAndTime* windows, int slot) const {
    const auto s = size_t(slot);
    windows->dates[s] = DateWindowDateText(m_start);
    windows->datee[s] = DateWindowDateText(m_end);
    windows->flag[s] = 1;
    DateTimeBlock& b = windows->date_time[s];
    // Years are stored as two packed digits from 2000: 2024 packs to 0x24. Bytes after EndMinute
    // keep what they held.
    b[StartYear] = PackBcd(m_start.year() - 2000);
    b[StartMonth] = PackBcd(m_start.month());
    b[StartDay] = PackBcd(m_start.day());
    b[EndYear] = PackBcd(m_end.year() - 2000);
    b[EndMonth] = PackBcd(m_end.month());
    b[EndDay] = PackBcd(m_end.day());
    b[StartHour] = PackBcd(m_time[SH]);
    b[StartMinute] = PackBcd(m_time[SM]);
    b[EndHour] = PackBcd(m_time[EH]);
    b[EndMinute] = PackBcd(m_time[EM]);
    // Tanswer is derived from flag and block, so it is rebuilt only after both are written.
    windows->RebuildTanswer(slot);
    // The prefix has no leading zeros, unlike the stored dates: 25/12 to 02/01 gives "25/12 To 2/1
    // ".
    return DateWindowPrefix(m_start, m_end);
}

void RemoveDateWindow(TheDateAndTime* windows, int slot) {
    // Only the flag changes; the date texts and block stay, so show offers the same window again.
    windows->flag[size_t(slot)] = 0;
    windows->RebuildTanswer(slot);
}

QString DateWindowPrefix(const QDate& start, const QDate& end) {
    return QStringLiteral("%1/%2 To %3/%4  ")
        .arg(start.day())
        .arg(start.month())
        .arg(end.day())
        .arg(end.month());
}

QString StripDateWindowPrefix(const QString& caption) {
    const auto m = prefixPattern().match(caption);
    // Without a prefix the caption is returned unchanged.
    return m.hasMatch() ? caption.mid(m.capturedLength()) : caption;
}

QString DateWindowPrefixOf(const QString& caption) {
    const auto m = prefixPattern().match(caption);
    return m.hasMatch() ? m.captured() : QString();
}

QString DateWindowDateText(const QDate& date) {
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

QDate ParseDateWindowDate(const QString& text) {
    const QString t = text.trimmed();
    // Formats are tried in order with the text trimmed. The system short format comes last, and a
    // text none of them reads gives an invalid date.
    for (const QString& format :
         {QStringLiteral("dd/MM/yyyy"), QStringLiteral("d/M/yyyy"), QStringLiteral("yyyy-MM-dd")}) {
        const QDate d = QDate::fromString(t, format);
        if (d.isValid())
            return d;
    }
    return QLocale::system().toDate(t, QLocale::ShortFormat);
}

} // namespace cross
