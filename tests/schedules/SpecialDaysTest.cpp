#include "schedules/SpecialDays.h"
#include "link/CommandCatalogue.h"
#include "link/FrameCodec.h"
#include "link/SendDatabase.h"
#include "settings/IniFile.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

using namespace cross;

namespace {

const QDateTime kNow{QDate(2026, 12, 12), QTime(14, 37, 5)};

// Six points "dd-MM-yyyy HH:MM", set without the cascade.
SpecialDays points(const QStringList& texts) {
    SpecialDays m;
    for (int p = 1; p <= 6; ++p) {
        const QString& t = texts[p - 1];
        m.setPicker(p, QDateTime(parseSpecialDate(t.left(10)), QTime(0, 0)));
        m.setEdit(2 * p - 1, t.mid(11, 2));
        m.setEdit(2 * p, t.mid(14, 2));
    }
    return m;
}

QString pointText(const SpecialDays& m, int p) {
    return m.date(p).toString("dd-MM-yyyy") + " " + m.edit(2 * p - 1) + ":" + m.edit(2 * p);
}

const QStringList kWeek{"24-12-2026 18:00", "26-12-2026 08:00", "31-12-2026 19:00",
                        "02-01-2027 09:00", "10-01-2027 12:00", "11-01-2027 12:00"};

} // namespace

TEST(SpecialDays, ParsesStoredDates) {
    EXPECT_EQ(parseSpecialDate("24-12-2026"), QDate(2026, 12, 24));
    EXPECT_EQ(parseSpecialDate("1-2-2027"), QDate(2027, 2, 1));
    // The settings object's default form.
    EXPECT_EQ(parseSpecialDate("2013-01-01"), QDate(2013, 1, 1));
    for (const char* bad : {"31-02-2026", "", "24/12/2026", "24-12-26", "xx-12-2026", "24-13-2026"})
        EXPECT_FALSE(parseSpecialDate(bad).isValid()) << bad;
}

TEST(SpecialDays, ShowTurnsPastAndMissingDatesIntoNow) {
    SpecialDays m;
    const auto r = m.FormShow(IniDocument::fromText("[time]\nSpecialTimeYear1=01-12-2026\n"
                                                    "SpecialTimeYear2=12-12-2026\n"
                                                    "SpecialTimeYear3=2013-01-01\n"
                                                    "SpecialTimeYear4=03-01-2027\n"
                                                    "SpecialTime3=18\nSpecialTimeCheck2=1\n"),
                              kNow);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(m.picker(1), kNow);              // past: today with the time of day
    EXPECT_EQ(m.date(2), QDate(2026, 12, 12)); // today stays
    EXPECT_EQ(m.picker(3), kNow);
    EXPECT_EQ(m.date(4), QDate(2027, 1, 3));
    EXPECT_EQ(m.picker(6), kNow); // missing
    EXPECT_EQ(m.edit(3), "18");
    EXPECT_EQ(m.edit(4), "00");
    EXPECT_TRUE(m.checked(2));
    EXPECT_FALSE(m.pointEnabled(3));
    EXPECT_TRUE(m.pointEnabled(5));

    // A date that does not parse: the message, and the model keeps its values.
    const SpecialDays before = m;
    const auto bad =
        m.FormShow(IniDocument::fromText("[time]\nSpecialTimeYear2=31-02-2027\n"), kNow);
    EXPECT_FALSE(bad.ok);
    EXPECT_EQ(bad.message, "dd-MM-yyyy");
    EXPECT_EQ(m.CurrentTimeString(), before.CurrentTimeString());
}

TEST(SpecialDays, PicksAndTheOrderCascade) {
    // Start hour 18 of period 1: the end takes the start's hour and minute;
    // with the same date the end point equals the start point.
    {
        SpecialDays m = points({"24-12-2026 09:30", "24-12-2026 12:00", "25-12-2026 00:00",
                                "25-12-2026 00:00", "26-12-2026 00:00", "26-12-2026 00:00"});
        m.pick(1, 18);
        EXPECT_EQ(pointText(m, 1), "24-12-2026 18:30");
        EXPECT_EQ(pointText(m, 2), "24-12-2026 18:30");
    }
    // The end date of period 1 moved before its start goes back to the start.
    {
        SpecialDays m = points(kWeek);
        m.setDate(2, QDate(2026, 12, 20));
        EXPECT_EQ(pointText(m, 2), "24-12-2026 18:00");
        EXPECT_EQ(pointText(m, 3), "31-12-2026 19:00");
    }
    // Point 3 moved after point 6 carries points 4, 5 and 6 along.
    {
        SpecialDays m = points(kWeek);
        m.setDate(3, QDate(2027, 2, 1));
        for (int p = 3; p <= 6; ++p)
            EXPECT_EQ(pointText(m, p), "01-02-2027 19:00") << p;
        EXPECT_EQ(pointText(m, 2), "26-12-2026 08:00");
    }
    // Same date: hours, then minutes decide; an end minute before the start
    // minute is put back.
    {
        SpecialDays m = points(kWeek);
        m.setDate(2, QDate(2026, 12, 24));
        EXPECT_EQ(pointText(m, 2), "24-12-2026 18:00");
        m.pick(4, 5); // end minute 18:05, later than 18:00: kept
        EXPECT_EQ(pointText(m, 2), "24-12-2026 18:05");
    }
    // An end hour picked earlier than its start on the same day is undone.
    {
        SpecialDays m = points({"24-12-2026 09:30", "24-12-2026 12:00", "25-12-2026 00:00",
                                "25-12-2026 00:00", "26-12-2026 00:00", "26-12-2026 00:00"});
        m.pick(3, 8);
        EXPECT_EQ(pointText(m, 2), "24-12-2026 09:30");
    }
    // Years compare in full (2099 before 2100).
    {
        SpecialDays m = points({"31-12-2099 00:00", "31-12-2099 00:00", "31-12-2099 00:00",
                                "31-12-2099 00:00", "31-12-2099 00:00", "31-12-2099 00:00"});
        m.setDate(6, QDate(2100, 1, 1));
        EXPECT_EQ(m.date(6), QDate(2100, 1, 1));
    }
}

TEST(SpecialDays, DutyDataAndTimeString) {
    SpecialDays m = points(kWeek);
    EXPECT_EQ(m.DutyData(), "202612241800"
                            "202612260800"
                            "202612311900"
                            "202701020900"
                            "202701101200"
                            "202701111200");
    m.setChecked(2, true);
    const QByteArray data = m.DutyData();
    ASSERT_EQ(data.size(), kDutyDataLength);
    EXPECT_EQ(data.mid(24, 12), "202612311900");
    EXPECT_EQ(data.mid(36, 12), "202612311900"); // frozen: end sent as its start
    EXPECT_EQ(m.CurrentTimeString(), "24-12-202626-12-202631-12-202602-01-202710-01-202711-01-2027"
                                     "180008001900090012001200"
                                     "010");

    // The record for the sign: header, serial, 0xDD, data, ByteSum(data).
    const QByteArray record = ScheduleRecord("LD010-0006", cmd::DutyPeriods, data);
    EXPECT_EQ(record.size(), 2 + 10 + 1 + 72 + 1);
    EXPECT_EQ(uint8_t(record.at(12)), 0xDD);
    EXPECT_EQ(uint8_t(record.back()), ByteSum(data));

    // Stored fields out of range or short are padded, never shifting a digit.
    m.setEdit(1, "7");
    m.setEdit(2, "");
    m.setEdit(12, "123");
    EXPECT_EQ(m.DutyData().size(), kDutyDataLength);
    EXPECT_EQ(m.DutyData().left(12), "202612240700");
    EXPECT_EQ(m.DutyData().right(4), "1200"); // hour 12, minute "123" -> 00
    EXPECT_EQ(m.CurrentTimeString().size(), kSpecialTimeStringLength);
}

TEST(SpecialDays, WriteiniRoundTripAndFailures) {
    crosstest::TempDataFolder dir;
    const QString ini = dir.path("tiaoping.ini");
    SpecialDays source = points({"01-03-2020 08:00", "02-03-2020 20:00", "24-12-2026 18:00",
                                 "26-12-2026 08:00", "31-12-2026 19:00", "02-01-2027 09:00"});
    source.setChecked(3, true);
    const QString stored = source.CurrentTimeString();

    SpecialDays window;
    ASSERT_TRUE(Writeini(window, stored, ini).ok);
    // Past dates stay as they are on restore.
    EXPECT_EQ(window.date(1), QDate(2020, 3, 1));
    EXPECT_EQ(window.CurrentTimeString(), stored);
    const IniDocument doc = IniDocument::load(ini);
    EXPECT_EQ(doc.readString("time", "SpecialTimeYear3"), "24-12-2026");
    EXPECT_EQ(doc.readString("time", "SpecialTime12"), "00");
    EXPECT_EQ(doc.readString("time", "SpecialTimeCheck3"), "1");

    // Showing the window later turns the 2020 dates into today.
    SpecialDays shown;
    ASSERT_TRUE(shown.FormShow(doc, kNow).ok);
    EXPECT_EQ(shown.date(2), kNow.date());
    SendDatabase send;
    bool saved = false;
    const QString s = ValidateSpecialDays(shown, send, ini, &saved);
    EXPECT_TRUE(saved);
    EXPECT_EQ(s.mid(10, 10), "12-12-2026");
    EXPECT_EQ(s.mid(20), stored.mid(20));
    EXPECT_EQ(send.Timeness.right(24), "202612311900202612311900");

    // No "-": nothing happens. An impossible date or a cut string: the
    // message, and neither the model nor the file changes.
    const QByteArray fileBefore = dir.read("tiaoping.ini");
    const QString modelBefore = window.CurrentTimeString();
    EXPECT_TRUE(Writeini(window, QString(), ini).ok);
    QString feb31 = stored;
    feb31.replace(0, 10, "31-02-2027");
    for (const QString& bad : {feb31, stored.left(86)}) {
        const auto r = Writeini(window, bad, ini);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.message, "time:" + bad + "\ndd-MM-yyyy");
    }
    EXPECT_EQ(window.CurrentTimeString(), modelBefore);
    EXPECT_EQ(dir.read("tiaoping.ini"), fileBefore);
}

TEST(SpecialDays, FormCloseCancelsOnlyWithoutValidation) {
    crosstest::TempDataFolder dir;
    dir.write("tiaoping.ini", "[time]\nSpecialTimeYear1=31-02-2027\n");
    SpecialDaysForm form(dir.path("tiaoping.ini"));
    SendDatabase send;
    send.Timeness = QByteArray(112, '0'); // opening hours of an earlier send
    // A show that fails still counts as not validated: closing cancels the
    // send rather than sending data that are not the duty periods.
    EXPECT_FALSE(form.FormShow(kNow).ok);
    EXPECT_TRUE(form.FormClose().cancelSend);

    dir.write("tiaoping.ini", "[time]\nSpecialTimeYear1=24-12-2026\n");
    ASSERT_TRUE(form.FormShow(kNow).ok);
    EXPECT_TRUE(form.Validate(send));
    EXPECT_EQ(send.Timeness.size(), kDutyDataLength);
    const auto closed = form.FormClose();
    EXPECT_FALSE(closed.cancelSend);
    EXPECT_EQ(closed.SpecialTimeSnapshot.left(10), "24-12-2026");
    EXPECT_EQ(IniDocument::load(dir.path("tiaoping.ini")).readString("time", "SpecialTimeYear2"),
              "12-12-2026");
}
