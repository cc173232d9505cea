/*
 * Turns an iCalendar rota into at most kDutyRotaPeriods coming duty periods. ReadDutyRota first
 * checks each content line on its own so an error can name a line. It then parses the whole file
 * with libical and records each event's length, UID and RECURRENCE-ID. Next it expands every event
 * over a window around now through addOccurrence, and finally clips, rounds to five minutes, sorts
 * and merges the periods. ReadDutyRotaFile reads a file and prefixes errors with its path.
 * FillDutyPeriods copies periods into the special-day model's pickers and hour and minute edits.
 */
#include "schedules/DutyRota.h"

#include "schedules/SpecialDays.h"
#include "schedules/TwoDigits.h"
#include "settings/Localization.h"

#include <QFile>
#include <algorithm>
#include <libical/ical.h>
#include <memory>
#include <set>
#include <utility>

namespace cross {
namespace {

// How far back an event may have begun and still be running, and how far
// ahead the rota is searched.
inline constexpr qint64 kLookBackSeconds = 400LL * 24 * 3600;
inline constexpr qint64 kLookAheadSeconds = 2LL * 366 * 24 * 3600;
// Period starts are rounded down and ends rounded up to this many minutes.
inline constexpr int kStepMinutes = 5;

// These deleters free parsed calendars and single parsed properties through libical on every
// return path.
struct CalendarDeleter {
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};
struct PropertyDeleter {
    void operator()(icalproperty* p) const { icalproperty_free(p); }
};
using Calendar = std::unique_ptr<icalcomponent, CalendarDeleter>;
using Property = std::unique_ptr<icalproperty, PropertyDeleter>;

// The message template takes the line number first, then the description.
QString lineError(int line, const QString& what) {
    return MessageText("RotaLine").arg(line).arg(what);
}

struct ContentLine {
    int number; // the physical line it begins on, from 1
    QByteArray text;
};

// Content lines with folding undone (a line that begins with a blank
// continues the one before), each with the line it begins on.
QList<ContentLine> unfold(const QByteArray& ics) {
    QList<ContentLine> lines;
    int number = 0;
    // Splitting on '\n' and chopping a trailing '\r' accepts both LF and CRLF files.
    for (QByteArray physical : ics.split('\n')) {
        ++number;
        if (physical.endsWith('\r'))
            physical.chop(1);
        // A continuation loses only its first blank character. A blank-led first line has nothing
        // to join, so it is kept as an ordinary line.
        if ((physical.startsWith(' ') || physical.startsWith('\t')) && !lines.isEmpty()) {
            lines.last().text += physical.mid(1);
            continue;
        }
        // Blank lines are dropped but still counted, so later numbers stay physical.
        if (!physical.trimmed().isEmpty())
            lines.append({number, physical});
    }
    return lines;
}

struct LineCheck {
    QString error;
    QList<int> eventLines; // the line of each event's BEGIN, in order
};

// libical's parser marks what it cannot read inside the tree, without a
// line, so each content line is read on its own by libical first: the
// first one it refuses, or the first BEGIN/END out of place, is the line
// named.
LineCheck checkLines(const QByteArray& ics) {
    LineCheck check;
    // A NUL would end the text libical reads, so it is reported on its own line: one more than the
    // newlines before it.
    if (const qsizetype nul = ics.indexOf('\0'); nul >= 0)
        return {lineError(int(ics.left(nul).count('\n')) + 1, MessageText("RotaBinary")), {}};
    const QList<ContentLine> lines = unfold(ics);
    // This covers a file of only blank lines.
    if (lines.isEmpty())
        return {lineError(1, MessageText("RotaEmpty")), {}};
    // A stack of open components, innermost last.
    QList<std::pair<QByteArray, int>> open; // component name, line of its BEGIN
    for (const ContentLine& line : lines) {
        const QByteArray upper = line.text.toUpper();
        const QString shown = QString::fromUtf8(line.text.left(80));
        if (upper.startsWith("BEGIN:")) {
            const QByteArray name = upper.mid(6).trimmed();
            if (open.isEmpty() && name != "VCALENDAR")
                return {lineError(line.number, MessageText("RotaCalendarFirst").arg(shown)), {}};
            // Only events directly inside the calendar, at stack depth one, are recorded. The k-th
            // recorded line is later paired with the k-th VEVENT read from the parsed calendar.
            if (name == "VEVENT" && open.size() == 1)
                check.eventLines << line.number;
            open.append({name, line.number});
            continue;
        }
        if (upper.startsWith("END:")) {
            const QByteArray name = upper.mid(4).trimmed();
            // An END must name the innermost open component. The message names that component and
            // the line of its BEGIN.
            if (open.isEmpty() || open.last().first != name)
                return {lineError(line.number,
                                  open.isEmpty()
                                      ? MessageText("RotaClosesNothing").arg(shown)
                                      : MessageText("RotaWrongEnd")
                                            .arg(shown, QString::fromLatin1(open.last().first))
                                            .arg(open.last().second)),
                        {}};
            open.removeLast();
            continue;
        }
        // This catches property lines outside any component, such as lines after the final END.
        if (open.isEmpty())
            return {lineError(line.number, MessageText("RotaOutside").arg(shown)), {}};
        // Every other line must parse as a property on its own. The unique_ptr frees it at once.
        const Property property(icalproperty_new_from_string(line.text.constData()));
        if (!property)
            return {lineError(line.number, MessageText("RotaUnreadableLine").arg(shown)), {}};
    }
    // The innermost unclosed component is reported at its BEGIN line.
    if (!open.isEmpty())
        return {
            lineError(open.last().second,
                      MessageText("RotaNeverClosed").arg(QString::fromLatin1(open.last().first))),
            {}};
    return check;
}

// Where the rota's times are shown: the given zone, or the local time.
class TargetTime {
  public:
    // An empty optional means local time.
    explicit TargetTime(const std::optional<QTimeZone>& zone) : m_zone(zone) {}
    // The same wall-clock reading, placed in the target zone.
    QDateTime wall(const QDate& d, const QTime& t) const {
        return m_zone ? QDateTime(d, t, *m_zone) : QDateTime(d, t);
    }
    QDateTime instant(qint64 secs) const {
        return m_zone ? QDateTime::fromSecsSinceEpoch(secs, *m_zone)
                      : QDateTime::fromSecsSinceEpoch(secs, Qt::LocalTime);
    }
    QDateTime of(const QDateTime& dt) const {
        return m_zone ? dt.toTimeZone(*m_zone) : dt.toLocalTime();
    }

  private:
    std::optional<QTimeZone> m_zone;
};

// libicalSeconds turned floating and date values into seconds as if they were UTC, so reading them
// back in UTC returns their original fields.
QDateTime utcFields(qint64 secs) {
    return QDateTime::fromSecsSinceEpoch(secs, QTimeZone::utc());
}

// Date-only values get midnight. All fields are read as UTC, so the difference between two of them
// counts wall-clock days and seconds with no daylight-saving shift.
QDateTime wallOf(const icaltimetype& t) {
    return QDateTime(QDate(t.year, t.month, t.day),
                     t.is_date ? QTime(0, 0) : QTime(t.hour, t.minute, t.second), QTimeZone::utc());
}

bool floating(const icaltimetype& t) {
    return t.zone == nullptr && !icaltime_is_utc(t);
}

// The instant libical gives a time for comparisons: floating and date
// values as if they were UTC, as its recurrence expansion does.
qint64 libicalSeconds(const icaltimetype& t) {
    return icaltime_as_timet_with_zone(t, t.zone ? t.zone : icaltimezone_get_utc_timezone());
}

// Gives the TZID only when the property names a zone that was not resolved, which leaves its time
// floating. It returns empty for an absent property, an absent TZID or a resolved zone.
QString unknownZone(icalproperty* property, icalcomponent* event) {
    if (!property)
        return {};
    icalparameter* tzid = icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER);
    if (!tzid)
        return {};
    const icaltimetype t = icalproperty_get_datetime_with_component(property, event);
    return floating(t) ? QString::fromUtf8(icalparameter_get_tzid(tzid)) : QString();
}

// One event as the expansion needs it.
struct EventShape {
    bool allDay = false;
    bool floatingTime = false;
    qint64 days = 0;    // all-day events
    qint64 seconds = 0; // the others
};

struct Expansion {
    const TargetTime* target;
    const EventShape* shape;
    const std::set<std::pair<QByteArray, qint64>>* moved; // occurrences given on their own
    QByteArray uid;
    // False for an override event that carries its own RECURRENCE-ID.
    bool master;
    QList<DutyPeriod>* found;
};

// This is the callback for icalcomponent_foreach_recurrence, which receives the Expansion as its
// data pointer.
void addOccurrence(icalcomponent*, icaltime_span* span, void* data) {
    const Expansion& e = *static_cast<const Expansion*>(data);
    // A master's occurrence is dropped when an override with the same UID names that start. A
    // moved occurrence therefore appears once, at its own time.
    if (e.master && e.moved->count({e.uid, qint64(span->start)}))
        return;
    const EventShape& s = *e.shape;
    DutyPeriod p;
    // All-day occurrences run from midnight to midnight in the target zone. Example: a 3-day event
    // starting on the 10th runs from the 10th 00:00 to the 13th 00:00.
    if (s.allDay) {
        const QDate day = utcFields(span->start).date();
        p = {e.target->wall(day, QTime(0, 0)), e.target->wall(day.addDays(s.days), QTime(0, 0))};
    } else if (s.floatingTime) {
        const QDateTime start = utcFields(span->start), end = start.addSecs(s.seconds);
        p = {e.target->wall(start.date(), start.time()), e.target->wall(end.date(), end.time())};
    } else {
        // Zoned and UTC times are absolute instants shown in the target zone.
        p = {e.target->instant(span->start), e.target->instant(span->start + s.seconds)};
    }
    e.found->append(p);
}

QDateTime roundedDown(const QDateTime& dt) {
    const QTime t = dt.time();
    QDateTime r = dt;
    // Seconds are dropped and minutes cut to a multiple of 5, so 14:37:40 becomes 14:35.
    r.setTime(QTime(t.hour(), t.minute() - t.minute() % kStepMinutes));
    return r;
}

QDateTime roundedUp(const QDateTime& dt) {
    const QDateTime down = roundedDown(dt);
    // 14:35:00 stays as it is, while 14:35:01 rounds down to 14:35 and then becomes 14:40.
    return down == dt ? dt : down.addSecs(kStepMinutes * 60);
}

} // namespace

DutyRota ReadDutyRota(const QByteArray& ics, const QDateTime& now,
                      const std::optional<QTimeZone>& zone) {
    // A library that aborts on a malformed value would take the program down.
    icalerror_set_errors_are_fatal(0);
    // Lines are checked before the whole parse so that errors can name a line.
    const LineCheck lines = checkLines(ics);
    if (!lines.error.isEmpty())
        return {lines.error, {}};
    // constData is NUL-terminated, and checkLines has already refused any embedded NUL.
    const Calendar calendar(icalparser_parse_string(ics.constData()));
    if (!calendar)
        return {lineError(1, MessageText("RotaNotCalendar")), {}};
    // Every line was read on its own; the whole may still be refused.
    if (const int errors = icalcomponent_count_errors(calendar.get()); errors > 0)
        return {MessageText("RotaCalendarErrors").arg(errors), {}};

    // component points into calendar and is valid only while calendar lives.
    struct Event {
        icalcomponent* component;
        int line;
        EventShape shape;
        QByteArray uid;
        bool master;
        bool cancelled;
    };
    QList<Event> events;
    std::set<std::pair<QByteArray, qint64>> moved;
    int index = 0;
    for (icalcomponent* c =
             icalcomponent_get_first_component(calendar.get(), ICAL_VEVENT_COMPONENT);
         c; c = icalcomponent_get_next_component(calendar.get(), ICAL_VEVENT_COMPONENT), ++index) {
        const int line = lines.eventLines.value(index, 1);
        icalproperty* startProperty = icalcomponent_get_first_property(c, ICAL_DTSTART_PROPERTY);
        if (!startProperty)
            return {lineError(line, MessageText("RotaNoStart")), {}};
        for (icalproperty* p :
             {startProperty, icalcomponent_get_first_property(c, ICAL_DTEND_PROPERTY)})
            if (const QString zoneName = unknownZone(p, c); !zoneName.isEmpty())
                return {lineError(line, MessageText("RotaUnknownZone").arg(zoneName)), {}};
        const icaltimetype start = icalcomponent_get_dtstart(c);
        // With neither DTEND nor DURATION the end equals the start. An all-day event then lasts
        // one day; a timed one has zero length and is skipped when expanding.
        const bool hasEnd = icalcomponent_get_first_property(c, ICAL_DTEND_PROPERTY) ||
                            icalcomponent_get_first_property(c, ICAL_DURATION_PROPERTY);
        const icaltimetype end = hasEnd ? icalcomponent_get_dtend(c) : start;
        Event e{c,    line,
                {},   QByteArray(icalcomponent_get_uid(c)),
                true, icalcomponent_get_status(c) == ICAL_STATUS_CANCELLED};
        e.shape.allDay = icaltime_is_date(start);
        e.shape.floatingTime = floating(start);
        // All-day events count whole days, floating events count wall-clock seconds, and zoned
        // events count the seconds between instants.
        if (e.shape.allDay)
            e.shape.days = hasEnd ? wallOf(start).daysTo(wallOf(end)) : 1;
        else if (e.shape.floatingTime)
            e.shape.seconds = wallOf(start).secsTo(wallOf(end));
        else
            e.shape.seconds = libicalSeconds(end) - libicalSeconds(start);
        if (e.shape.days < 0 || e.shape.seconds < 0)
            return {lineError(line, MessageText("RotaEndsBeforeStart")), {}};
        // A RECURRENCE-ID marks an override. Its UID and the instant it replaces are recorded, and
        // the master's expansion drops that instant.
        if (icalproperty* movedFrom =
                icalcomponent_get_first_property(c, ICAL_RECURRENCEID_PROPERTY)) {
            // With the event, so its TZID is looked up in the file's zones.
            e.master = false;
            moved.insert(
                {e.uid, libicalSeconds(icalproperty_get_datetime_with_component(movedFrom, c))});
        }
        events.append(e);
    }

    const TargetTime target(zone);
    const QDateTime localNow = target.of(now);
    const qint64 nowSecs = now.toSecsSinceEpoch();
    const icaltimezone* utc = icaltimezone_get_utc_timezone();
    // The window runs from 400 days before now to 732 days after, in UTC.
    const icaltimetype from = icaltime_from_timet_with_zone(nowSecs - kLookBackSeconds, 0, utc);
    const icaltimetype until = icaltime_from_timet_with_zone(nowSecs + kLookAheadSeconds, 0, utc);
    QList<DutyPeriod> found;
    for (const Event& e : events) {
        // Cancelled events and zero-length timed events are skipped. A zero-day all-day event is
        // still expanded, but its occurrences end where they start and are dropped below.
        if (e.cancelled || (e.shape.days == 0 && e.shape.seconds == 0 && !e.shape.allDay))
            continue;
        Expansion expansion{&target, &e.shape, &moved, e.uid, e.master, &found};
        icalcomponent_foreach_recurrence(e.component, from, until, addOccurrence, &expansion);
    }

    QList<DutyPeriod> coming;
    // Only periods ending after now are kept, and a running period is clipped to start now.
    // Example: with now at 09:12, the period 08:00–10:03 becomes 09:10–10:05.
    for (const DutyPeriod& p : found)
        if (p.end > localNow && p.end > p.start)
            coming.append({roundedDown(std::max(p.start, localNow)), roundedUp(p.end)});
    std::sort(coming.begin(), coming.end(),
              [](const DutyPeriod& a, const DutyPeriod& b) { return a.start < b.start; });
    DutyRota rota;
    for (const DutyPeriod& p : coming) {
        // Overlapping or touching periods merge, so 09:00–10:00 and 10:00–11:00 become
        // 09:00–11:00.
        if (!rota.periods.isEmpty() && p.start <= rota.periods.last().end) {
            rota.periods.last().end = std::max(rota.periods.last().end, p.end);
            continue;
        }
        // A period that overlaps the last kept one is merged before this limit is checked. The
        // first separate period after the list is full ends the loop.
        if (rota.periods.size() == kDutyRotaPeriods)
            break;
        rota.periods.append(p);
    }
    return rota;
}

DutyRota ReadDutyRotaFile(const QString& path, const QDateTime& now) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {MessageText("RotaFileUnreadable").arg(path, file.errorString()), {}};
    DutyRota rota = ReadDutyRota(file.readAll(), now);
    // Errors are prefixed with the file's path.
    if (!rota.ok())
        rota.error = path + QStringLiteral(": ") + rota.error;
    return rota;
}

void FillDutyPeriods(SpecialDays& model, const QList<DutyPeriod>& periods) {
    // An empty list leaves the model untouched.
    if (periods.isEmpty())
        return;
    // Point n gets its date at midnight on picker n, and its hour and minute on edits 2n - 1 and
    // 2n. For example, point 3 uses edits 5 and 6.
    const auto setPoint = [&](int point, const QDateTime& at) {
        model.setPicker(point, QDateTime(at.date(), QTime(0, 0)));
        model.setEdit(2 * point - 1, twoDigits(at.time().hour()));
        model.setEdit(2 * point, twoDigits(at.time().minute()));
    };
    for (int k = 1; k <= kSpecialPeriodCount; ++k) {
        // Slots past the list get zero-length periods at the last period's end.
        const DutyPeriod p = k <= periods.size()
                                 ? periods[k - 1]
                                 : DutyPeriod{periods.last().end, periods.last().end};
        model.setChecked(k, false);
        setPoint(2 * k - 1, p.start);
        setPoint(2 * k, p.end);
    }
    // This is called once, after every period's points are set.
    model.cascadeFrom(1);
}

} // namespace cross
