/*
 * Tests of the date window for one program item. ItemDateWindow::show builds a window from one
 * slot of a TheDateAndTime and today's date. The click and SetTime calls change its days and its
 * four times. accept writes the window back into the slot's bytes and date strings, and returns
 * the caption prefix. RemoveDateWindow clears only the slot's first byte, so a later show still
 * finds the stored window. Free helpers strip and parse caption prefixes and convert BCD bytes and
 * hex text.
 */
#include "schedules/ItemDateWindow.h"

#include <gtest/gtest.h>

using namespace cross;

// Slot 4 gets the window 25/12 to 2/1, 08:30 to 19:00. The prefix that accept returns ends in two
// spaces, which the caption helpers below rely on.
TEST(ItemDateWindow, ChristmasWindowBytesPrefixAndRemoval) {
    TheDateAndTime d;
    ItemDateWindow w = ItemDateWindow::show(d, 4, QDate(2021, 11, 3));
    w.clickStartDay(QDate(2021, 12, 25));
    ASSERT_TRUE(w.clickEndDay(QDate(2022, 1, 2)));
    w.SetTime(ItemDateWindow::SH, 8);
    w.SetTime(ItemDateWindow::SM, 30);
    w.SetTime(ItemDateWindow::EH, 19);
    w.SetTime(ItemDateWindow::EM, 0);
    EXPECT_EQ(w.accept(&d, 4), QStringLiteral("25/12 To 2/1  "));
    // fromHex skips the space, so this is 15 bytes, the same size as an empty slot. Both sides go
    // through toHex, so a failure prints readable hex.
    const QByteArray expected = QByteArray::fromHex("0121122522010208301900 00000000");
    EXPECT_EQ(d.Tanswer[4].toHex(), expected.toHex());
    EXPECT_EQ(d.dates[4], QStringLiteral("25/12/2021"));
    EXPECT_EQ(d.datee[4], QStringLiteral("02/01/2022"));

    // Only byte 0 is cleared. The rest of the block stays, which is what lets the next show bring
    // the window back.
    RemoveDateWindow(&d, 4);
    EXPECT_EQ(d.Tanswer[4].at(0), 0);
    EXPECT_EQ(d.Tanswer[4].mid(1), expected.mid(1));

    // Shown again after the removal, the stored window comes back.
    const ItemDateWindow stored = ItemDateWindow::show(d, 4, QDate(2030, 1, 1));
    EXPECT_EQ(stored.startDate(), QDate(2021, 12, 25));
    EXPECT_EQ(stored.endDate(), QDate(2022, 1, 2));
    EXPECT_EQ(stored.time(ItemDateWindow::SM), 30);
    EXPECT_EQ(stored.time(ItemDateWindow::EH), 19);

    // A slot read from a file without a window ("NO") opens on today.
    d.dates[4] = d.datee[4] = QStringLiteral("NO");
    const ItemDateWindow none = ItemDateWindow::show(d, 4, QDate(2030, 1, 1));
    EXPECT_EQ(none.startDate(), QDate(2030, 1, 1));
    EXPECT_EQ(none.time(ItemDateWindow::EH), 23);
    EXPECT_EQ(none.time(ItemDateWindow::EM), 59);
}

// A fresh TheDateAndTime starts in non-stop mode with every slot zeroed. A new window starts and
// ends on today. An end day before the start is refused and leaves the end date as it was.
TEST(ItemDateWindow, NewWindowDefaultsAndEndDayRule) {
    TheDateAndTime d;
    EXPECT_EQ(d.Ctimeflag, 1);
    EXPECT_EQ(d.Tanswer[44], QByteArray(15, '\0'));
    ItemDateWindow w = ItemDateWindow::show(d, 0, QDate(2024, 5, 10));
    EXPECT_EQ(w.startDate(), QDate(2024, 5, 10));
    EXPECT_EQ(w.endDate(), QDate(2024, 5, 10));
    EXPECT_EQ(w.time(ItemDateWindow::SH), 0);
    EXPECT_EQ(w.time(ItemDateWindow::EM), 59);
    EXPECT_FALSE(w.clickEndDay(QDate(2024, 5, 9)));
    EXPECT_EQ(w.endDate(), QDate(2024, 5, 10));
}

// Each row gives the mode, one day or several, the four times before the pick, the field picked,
// its value and the four times expected afterwards.
TEST(ItemDateWindow, SetTimeRules) {
    using F = ItemDateWindow::TimeField;
    struct Case {
        bool nonStop;
        bool severalDays;
        int start[4]; // SH SM EH EM before the pick
        F field;
        int value;
        int expected[4];
    };
    const Case cases[] = {
        {false, false, {9, 0, 9, 0}, F::EH, 7, {9, 0, 9, 0}}, // end hour before start: refused
        {false, false, {9, 30, 9, 30}, F::EH, 12, {9, 30, 12, 30}},
        {false, false, {9, 30, 12, 10}, F::EH, 12, {9, 30, 12, 30}}, // EM lifted to SM
        // A start keeps the end unless it passes it.
        {false, false, {9, 30, 9, 30}, F::SH, 11, {11, 30, 11, 30}},
        {false, false, {9, 30, 9, 30}, F::SM, 15, {9, 15, 9, 30}},
        {false, false, {9, 30, 18, 45}, F::SH, 11, {11, 30, 18, 45}},
        {false, false, {9, 30, 18, 45}, F::SM, 50, {9, 50, 18, 45}},
        {true, false, {9, 30, 18, 45}, F::SH, 19, {19, 30, 19, 30}},
        {false, false, {9, 30, 9, 30}, F::EM, 20, {9, 30, 9, 30}}, // same hour, earlier minute
        {false, false, {9, 30, 9, 30}, F::EM, 45, {9, 30, 9, 45}},
        {false, false, {9, 30, 10, 30}, F::EM, 5, {9, 30, 10, 5}},
        {true, false, {9, 0, 9, 0}, F::EH, 7, {9, 0, 9, 0}}, // one day: rules hold
        {true, true, {9, 0, 9, 0}, F::EH, 7, {9, 0, 7, 0}},  // several days, non-stop: free
        {false, true, {9, 0, 9, 0}, F::EH, 7, {9, 0, 9, 0}}, // several days, daily
    };
    for (const Case& c : cases) {
        // The window opens on a stored slot with the case's values.
        TheDateAndTime d;
        // The flag and the two date strings make show read the packed times below instead of its
        // defaults.
        d.flag[0] = 1;
        d.dates[0] = QStringLiteral("01/01/2024");
        d.datee[0] = c.severalDays ? QStringLiteral("03/01/2024") : QStringLiteral("01/01/2024");
        for (int k = 0; k < 4; ++k)
            d.date_time[0][size_t(StartHour + k)] = PackBcd(c.start[k]);
        // Ctimeflag 1 is non-stop; setNonStop(false) sets it to 0 in the test further down.
        d.Ctimeflag = c.nonStop ? 1 : 0;
        // Worked row: from 9:30 to 9:30, picking SM 15 gives a start of 9:15, and the end stays at
        // 9:30 because a start only moves the end when it passes it.
        ItemDateWindow w = ItemDateWindow::show(d, 0, QDate(2030, 1, 1));
        w.SetTime(c.field, c.value);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(w.time(F(k)), c.expected[k])
                << "field " << int(c.field) << " value " << c.value << " time " << k;
    }
}

// The default end hour 23 survives a later start day. In non-stop over several days, EH 6 is
// accepted. Leaving non-stop then lifts the end to the start time, 08:00.
TEST(ItemDateWindow, DaysAndModeKeepTheEndTimeWhileItFollowsTheStart) {
    TheDateAndTime d;
    ItemDateWindow w = ItemDateWindow::show(d, 0, QDate(2024, 1, 1));
    w.clickStartDay(QDate(2024, 12, 14));
    EXPECT_EQ(w.endDate(), QDate(2024, 12, 14));
    w.SetTime(ItemDateWindow::SH, 8);
    ASSERT_TRUE(w.clickEndDay(QDate(2024, 12, 20)));
    w.SetTime(ItemDateWindow::EM, 55);
    // A later start day keeps the end day and both times.
    w.clickStartDay(QDate(2024, 12, 15));
    EXPECT_EQ(w.endDate(), QDate(2024, 12, 20));
    EXPECT_EQ(w.time(ItemDateWindow::EH), 23);
    EXPECT_EQ(w.time(ItemDateWindow::EM), 55);
    // Leaving "NON-STOP" keeps an end time that follows the start...
    w.setNonStop(false, &d);
    EXPECT_EQ(d.Ctimeflag, 0);
    EXPECT_EQ(w.time(ItemDateWindow::EH), 23);
    // ...and lifts one that does not.
    w.setNonStop(true, &d);
    w.SetTime(ItemDateWindow::EH, 6);
    EXPECT_EQ(w.time(ItemDateWindow::EH), 6);
    w.setNonStop(false, &d);
    EXPECT_EQ(w.time(ItemDateWindow::EH), 8);
    EXPECT_EQ(w.time(ItemDateWindow::EM), 0);
}

// A caption without a prefix passes through unchanged. DateWindowPrefixOf keeps the two trailing
// spaces. Stored dates in ISO form parse back to a QDate.
TEST(ItemDateWindow, CaptionPrefixes) {
    EXPECT_EQ(StripDateWindowPrefix(QStringLiteral("25/12 To 2/1  12:Texte")),
              QStringLiteral("12:Texte"));
    EXPECT_EQ(StripDateWindowPrefix(QStringLiteral("12:Texte")), QStringLiteral("12:Texte"));
    EXPECT_EQ(DateWindowPrefixOf(QStringLiteral("1/1 To 31/12  3:A")),
              QStringLiteral("1/1 To 31/12  "));
    EXPECT_EQ(ParseDateWindowDate(QStringLiteral("2021-12-25")), QDate(2021, 12, 25));
}

// PackBcd writes the decimal digits as nibbles, so 23 becomes 0x23. A block prints as 28 hex
// characters, two per byte with byte 13 last. A wrong character or a wrong length makes
// DateTimeFromHex fail.
TEST(ItemDateWindow, BcdAndHex) {
    EXPECT_EQ(PackBcd(23), 0x23);
    EXPECT_EQ(PackBcd(9), 0x09);
    EXPECT_EQ(UnpackBcd(0x59), 59);
    DateTimeBlock b{};
    b[0] = 0x21;
    b[13] = 0xAB;
    EXPECT_EQ(DateTimeToHex(b),
              QStringLiteral("21") + QString(24, QLatin1Char('0')) + QStringLiteral("AB"));
    DateTimeBlock back{};
    ASSERT_TRUE(DateTimeFromHex(DateTimeToHex(b), &back));
    EXPECT_EQ(back, b);
    EXPECT_FALSE(DateTimeFromHex(QStringLiteral("+1") + QString(26, QLatin1Char('0')), &back));
    EXPECT_FALSE(DateTimeFromHex(QStringLiteral("00"), &back));
}

// The start string is unreadable and the end string is "NO". The window still comes back from the
// slot's bytes, which accept wrote.
TEST(ItemDateWindow, UnreadableStoredDatesFallBackToTheBlock) {
    TheDateAndTime d;
    ItemDateWindow w = ItemDateWindow::show(d, 2, QDate(2021, 1, 1));
    w.clickStartDay(QDate(2021, 12, 25));
    w.clickEndDay(QDate(2022, 1, 2));
    w.accept(&d, 2);
    d.dates[2] = QStringLiteral("25.12.21 (locale of another machine)");
    d.datee[2] = QStringLiteral("NO");
    const ItemDateWindow shown = ItemDateWindow::show(d, 2, QDate(2030, 1, 1));
    EXPECT_EQ(shown.startDate(), QDate(2021, 12, 25));
    EXPECT_EQ(shown.endDate(), QDate(2022, 1, 2));
}
