#include "schedules/DutyRota.h"
#include "schedules/SpecialDays.h"
#include "settings/Localization.h"

#include <gtest/gtest.h>

using cross::DutyPeriod;
using cross::DutyRota;
using cross::ReadDutyRota;

namespace cross {
// Periods in failure messages.
void PrintTo(const DutyPeriod& p, std::ostream* os) {
    *os << p.start.toString(Qt::ISODate).toStdString() << " - "
        << p.end.toString(Qt::ISODate).toStdString();
}
} // namespace cross

namespace {

// A calendar around `body`, with the time zone of Paris (+01:00 in winter,
// +02:00 from the last Sunday of March to the last Sunday of October).
QByteArray rotaCalendar(const QByteArray& body) {
    return "BEGIN:VCALENDAR\r\n"
           "VERSION:2.0\r\n"
           "PRODID:-//Rota//Test//EN\r\n"
           "BEGIN:VTIMEZONE\r\n"
           "TZID:Europe/Paris\r\n"
           "BEGIN:DAYLIGHT\r\n"
           "TZOFFSETFROM:+0100\r\n"
           "TZOFFSETTO:+0200\r\n"
           "DTSTART:19810329T020000\r\n"
           "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\r\n"
           "END:DAYLIGHT\r\n"
           "BEGIN:STANDARD\r\n"
           "TZOFFSETFROM:+0200\r\n"
           "TZOFFSETTO:+0100\r\n"
           "DTSTART:19961027T030000\r\n"
           "RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\n"
           "END:STANDARD\r\n"
           "END:VTIMEZONE\r\n" +
           body + "END:VCALENDAR\r\n";
}

QDateTime utcAt(const char* text) {
    QDateTime t = QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate);
    t.setTimeZone(QTimeZone::utc());
    return t;
}

DutyPeriod utcPeriod(const char* from, const char* to) {
    return {utcAt(from), utcAt(to)};
}

DutyRota readInUtc(const QByteArray& body, const char* now) {
    return ReadDutyRota(rotaCalendar(body), utcAt(now), QTimeZone::utc());
}

} // namespace

// A weekly duty night in Paris time, one night left out, one moved to the
// Sunday: the next three that have not ended, converted to UTC.
TEST(DutyRota, RecurringNightsInTheirTimeZone) {
    const QByteArray body = "BEGIN:VEVENT\r\n"
                            "UID:night@rota\r\n"
                            "DTSTART;TZID=Europe/Paris:20240406T200000\r\n"
                            "DTEND;TZID=Europe/Paris:20240407T083000\r\n"
                            "RRULE:FREQ=WEEKLY;COUNT=8\r\n"
                            "EXDATE;TZID=Europe/Paris:20240413T200000\r\n"
                            "SUMMARY:Garde de nuit\r\n"
                            "END:VEVENT\r\n"
                            "BEGIN:VEVENT\r\n"
                            "UID:night@rota\r\n"
                            "RECURRENCE-ID;TZID=Europe/Paris:20240420T200000\r\n"
                            "DTSTART;TZID=Europe/Paris:20240421T200000\r\n"
                            "DTEND;TZID=Europe/Paris:20240422T083000\r\n"
                            "END:VEVENT\r\n";
    const DutyRota rota = readInUtc(body, "2024-04-08T12:00:00");
    ASSERT_TRUE(rota.ok()) << rota.error.toStdString();
    const QList<DutyPeriod> expected{
        utcPeriod("2024-04-21T18:00:00", "2024-04-22T06:30:00"),
        utcPeriod("2024-04-27T18:00:00", "2024-04-28T06:30:00"),
        utcPeriod("2024-05-04T18:00:00", "2024-05-05T06:30:00"),
    };
    EXPECT_EQ(rota.periods, expected);

    // The same rota in the local time of Paris in winter and summer alike:
    // the sign is set to the wall clock, so 20:00 stays 20:00.
    const DutyRota paris =
        ReadDutyRota(rotaCalendar(body), utcAt("2024-04-08T12:00:00"), QTimeZone(7200));
    ASSERT_EQ(paris.periods.size(), 3);
    EXPECT_EQ(paris.periods[0].start.time(), QTime(20, 0));
    EXPECT_EQ(paris.periods[0].end.time(), QTime(8, 30));
}

// All-day events are whole days; floating times are read as local times;
// odd minutes widen to the five-minute steps; a running period starts now;
// ended and cancelled events are left out; touching events make one period.
TEST(DutyRota, WholeDaysRoundingRunningAndEndedEvents) {
    const QByteArray body = "BEGIN:VEVENT\r\nUID:a\r\n" // ended
                            "DTSTART:20241220T190000Z\r\nDTEND:20241221T090000Z\r\n"
                            "END:VEVENT\r\n"
                            "BEGIN:VEVENT\r\nUID:b\r\n" // running at now
                            "DTSTART:20241222T190000Z\r\nDTEND:20241223T090200Z\r\n"
                            "END:VEVENT\r\n"
                            "BEGIN:VEVENT\r\nUID:c\r\n" // whole day, then a touching night
                            "DTSTART;VALUE=DATE:20241225\r\nDTEND;VALUE=DATE:20241226\r\n"
                            "END:VEVENT\r\n"
                            "BEGIN:VEVENT\r\nUID:d\r\n"
                            "DTSTART:20241226T000000\r\nDTEND:20241226T083000\r\n"
                            "END:VEVENT\r\n"
                            "BEGIN:VEVENT\r\nUID:e\r\nSTATUS:CANCELLED\r\n"
                            "DTSTART:20241227T190000Z\r\nDURATION:PT12H\r\n"
                            "END:VEVENT\r\n"
                            "BEGIN:VEVENT\r\nUID:f\r\n" // odd minutes
                            "DTSTART:20241228T185800Z\r\nDURATION:PT13H\r\n"
                            "END:VEVENT\r\n"
                            "BEGIN:VEVENT\r\nUID:g\r\n" // a fourth period: left for later
                            "DTSTART;VALUE=DATE:20241231\r\n"
                            "END:VEVENT\r\n";
    const DutyRota rota = readInUtc(body, "2024-12-22T23:33:10");
    ASSERT_TRUE(rota.ok()) << rota.error.toStdString();
    const QList<DutyPeriod> expected{
        utcPeriod("2024-12-22T23:30:00", "2024-12-23T09:05:00"),
        utcPeriod("2024-12-25T00:00:00", "2024-12-26T08:30:00"),
        utcPeriod("2024-12-28T18:55:00", "2024-12-29T08:00:00"),
    };
    EXPECT_EQ(rota.periods, expected);

    // After the last event has ended nothing is coming.
    const DutyRota later = readInUtc(body, "2025-01-02T00:00:00");
    ASSERT_TRUE(later.ok());
    EXPECT_TRUE(later.periods.isEmpty());
}

// A file that cannot be read is refused with the line at fault, in the
// user's language.
TEST(DutyRota, BadFilesNameTheirLine) {
    cross::Messages::load("ENGLISH");
    const QByteArray event = "BEGIN:VEVENT\r\nUID:x\r\nDTSTART:20240101T200000Z\r\n"
                             "DTEND:20240102T080000Z\r\nEND:VEVENT\r\n";
    struct Case {
        const char* what;
        QByteArray text;
        QString expected; // the start of the error
    } cases[] = {
        {"not a calendar", "hello\nworld\n", "line 1: "},
        {"empty", "", "line 1: "},
        {"binary", QByteArray("BEGIN:VCALENDAR\n\n\0x", 19), "line 3: "},
        {"a line without a colon", "BEGIN:VCALENDAR\nVERSION:2.0\nBEGIN:VEVENT\nDTSTART\n",
         "line 4: \"DTSTART\""},
        {"a date that is none", "BEGIN:VCALENDAR\nBEGIN:VEVENT\nUID:x\nDTSTART:noon\n",
         "line 4: \"DTSTART:noon\""},
        {"a wrong END", "BEGIN:VCALENDAR\nBEGIN:VEVENT\nUID:x\nEND:VTODO\n", "line 4: "},
        {"never closed", "BEGIN:VCALENDAR\nBEGIN:VEVENT\nUID:x\nDTSTART:20240101T200000Z\n",
         "line 2: BEGIN:VEVENT is never closed"},
        // Folded lines count as the line they begin on.
        {"after a folded line",
         "BEGIN:VCALENDAR\nSUMMARY:a long\n  summary\nBEGIN:VEVENT\nRRULE:FREQ=SOMETIMES\n",
         "line 5: "},
        {"no start", "BEGIN:VCALENDAR\nBEGIN:VEVENT\nUID:x\nEND:VEVENT\nEND:VCALENDAR\n",
         "line 2: the event has no start"},
        {"unknown zone",
         "BEGIN:VCALENDAR\n" + event +
             "BEGIN:VEVENT\nUID:y\n"
             "DTSTART;TZID=Mars/Olympus:20240101T200000\n"
             "END:VEVENT\nEND:VCALENDAR\n",
         "line 7: the event's time zone \"Mars/Olympus\""},
        {"ends before it starts",
         "BEGIN:VCALENDAR\nBEGIN:VEVENT\nUID:x\nDTSTART:20240102T200000Z\n"
         "DTEND:20240101T080000Z\nEND:VEVENT\nEND:VCALENDAR\n",
         "line 2: the event ends before it starts"},
    };
    for (const Case& c : cases) {
        const DutyRota rota = ReadDutyRota(c.text, utcAt("2024-01-01T00:00:00"), QTimeZone::utc());
        EXPECT_TRUE(rota.error.startsWith(c.expected))
            << c.what << ": " << rota.error.toStdString();
        EXPECT_TRUE(rota.periods.isEmpty()) << c.what;
    }

    cross::Messages::load("FRANCAIS");
    const DutyRota french = ReadDutyRota("BEGIN:VCALENDAR\nEND:VEVENT\n",
                                         utcAt("2024-01-01T00:00:00"), QTimeZone::utc());
    EXPECT_EQ(french.error, QStringLiteral("ligne 2 : « END:VEVENT » là où END:VCALENDAR "
                                           "(ouvert ligne 1) était attendu"));
}

// The periods fill the model as typed ones: two periods leave the third
// empty at the end of the second, and frozen periods are released.
TEST(DutyRota, FillsTheThreePeriodsAsTyped) {
    cross::SpecialDays days;
    days.setChecked(2, true);
    cross::FillDutyPeriods(days, {{QDateTime(QDate(2024, 12, 24), QTime(19, 0)),
                                   QDateTime(QDate(2024, 12, 25), QTime(9, 5))},
                                  {QDateTime(QDate(2024, 12, 31), QTime(0, 0)),
                                   QDateTime(QDate(2025, 1, 1), QTime(0, 0))}});
    EXPECT_EQ(days.DutyData(), QByteArray("202412241900"
                                          "202412250905"
                                          "202412310000"
                                          "202501010000"
                                          "202501010000"
                                          "202501010000"));
    EXPECT_FALSE(days.checked(2));
    EXPECT_EQ(days.CurrentTimeString().right(3), QStringLiteral("000"));
}
