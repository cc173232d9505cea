/*
 * Tests the opening-hours model behind the weekly hours window. Each day has two periods of four
 * two-digit fields (start hour, start minute, end hour, end minute) and a Non-Stop flag, and the
 * week shares one switch-off and switch-on time. The model is loaded from settings text with
 * FormShow and edited through setField, SetTime and the pick methods. It is then turned into
 * fixed-length strings: Timeness at 16 characters a day, TimeStop and TimeStart as HHMM, and the
 * time string of kTimeStringLength characters. Writeini, ValidateOpeningHours and OpeningHoursForm
 * carry that string back to the settings file and into a SendDatabase.
 */
#include "schedules/OpeningHours.h"
#include "link/CommandCatalogue.h"
#include "link/FrameCodec.h"
#include "link/SendDatabase.h"
#include "settings/IniFile.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

using namespace cross;
using F = DayField;

namespace {

// Sets a day's fields from "HH:MM-HH:MM HH:MM-HH:MM" without any rule.
void setDay(OpeningHours& m, int day, const QString& text) {
    // Dropping the separators turns "09:30-12:00 14:00-18:00" into "0930120014001800", and F(i)
    // takes the i-th pair. For that to work, the roles must run P1SH to P2EM in the order dayText
    // reads them. setField skips SetTime's ordering rules, so any day can be built, even one that
    // breaks them.
    const QString digits =
        QString(text).remove(QLatin1Char(':')).remove(QLatin1Char('-')).remove(QLatin1Char(' '));
    for (int i = 0; i < 8; ++i)
        m.setField(fieldNumber(day, F(i)), digits.mid(2 * i, 2));
}

// Prints a day in setDay's format from the same eight fields, so cases can give both the input and
// the expected result as text.
QString dayText(const OpeningHours& m, int day) {
    auto f = [&](F x) { return m.field(day, x); };
    return QStringLiteral("%1:%2-%3:%4 %5:%6-%7:%8")
        .arg(f(F::P1SH), f(F::P1SM), f(F::P1EH), f(F::P1EM), f(F::P2SH), f(F::P2SM), f(F::P2EH),
             f(F::P2EM));
}

OpeningHours fromIni(const QString& text) {
    // Builds the model as the window does on show; an empty text leaves every key at its default.
    return OpeningHours::FormShow(IniDocument::fromText(text));
}

} // namespace

TEST(OpeningHours, FieldNumbersKeysAndRowOrder) {
    // Numbering is period first: day d's period-1 fields are 4(d-1)+1 to 4d, so Sunday's P1EM is
    // 28. Period 2 follows 28 later, giving 29 for Monday's P2SH and 56 for Sunday's P2EM.
    EXPECT_EQ(fieldNumber(1, F::P1SH), 1);
    EXPECT_EQ(fieldNumber(7, F::P1EM), 28);
    EXPECT_EQ(fieldNumber(1, F::P2SH), 29);
    EXPECT_EQ(fieldNumber(7, F::P2EM), 56);
    // A field's settings key carries its role, then the day, then the period after the dot.
    EXPECT_EQ(openingFieldKey(fieldNumber(3, F::P2SH)), "starth3.2");
    EXPECT_EQ(openingFieldKey(fieldNumber(7, F::P1EM)), "endm7.1");
    // dayOfField and roleOfField undo fieldNumber for every field number.
    for (int n = 1; n <= kOpeningFieldCount; ++n)
        EXPECT_EQ(fieldNumber(dayOfField(n), roleOfField(n)), n) << n;
    // Focus runs along the day's row: period 1, period 2, then the flag.
    EXPECT_EQ(nextFieldInRow(fieldNumber(2, F::P1EM)), fieldNumber(2, F::P2SH));
    // The row ends after period 2's minute field: nullopt, not the next day's first field.
    EXPECT_EQ(nextFieldInRow(fieldNumber(2, F::P2EM)), std::nullopt);
    EXPECT_EQ(hourPickerItems().size(), 24);
    // The minute picker ends at 55 rather than 59.
    EXPECT_EQ(minutePickerItems().last(), "55");
}

TEST(OpeningHours, WindowDefaultsAndTheirChecksums) {
    const OpeningHours m = fromIni(QString());
    // Each day's 16 characters are period-1 start and end, then period-2 start and end, each as
    // HHMM, Monday first.
    EXPECT_EQ(m.Timeness(), QByteArray("0900170009001700").repeated(7));
    EXPECT_EQ(ByteSum(m.Timeness()), 0xEE);
    // With switch-off off, both times read 2400. The byte sum of "2400" is 0x32+0x34+0x30+0x30 =
    // 0xC6.
    EXPECT_EQ(m.TimeStop(), "2400");
    EXPECT_EQ(m.TimeStart(), "2400");
    EXPECT_EQ(ByteSum(m.TimeStop()), 0xC6);
    // The time string follows field numbers, not days. It holds all period-1 fields, then all
    // period-2 fields (hence two runs of seven), seven Non-Stop flags, the switch-off check flag,
    // and then switch-off and switch-on as HHMM.
    EXPECT_EQ(m.CurrentTimeString(), QByteArray("09001700").repeated(7) +
                                         QByteArray("09001700").repeated(7) + "0000000" + "0" +
                                         "18000900");
    EXPECT_FALSE(m.switchOffFieldsEnabled());

    OpeningHours nonStop = m;
    for (int d = 1; d <= 7; ++d)
        nonStop.setNonStop(d, true);
    EXPECT_EQ(nonStop.Timeness(), QByteArray("0000235923590000").repeated(7));
    EXPECT_EQ(ByteSum(nonStop.Timeness()), 0x0A);
    // Every field of a Non-Stop day is disabled; here it is Thursday's P2EM.
    EXPECT_FALSE(nonStop.fieldEnabled(fieldNumber(4, F::P2EM)));
    // The fields themselves still go into the time string unchanged.
    EXPECT_EQ(nonStop.CurrentTimeString().left(112), m.CurrentTimeString().left(112));
    // Characters 112 to 118 are the Non-Stop flags, Monday first.
    EXPECT_EQ(nonStop.CurrentTimeString().mid(112, 7), "1111111");

    // The whole record as it goes on the line.
    const QByteArray record = ScheduleRecord("LD010-0006", cmd::StopTime, m.TimeStop());
    // The length must be given because of the \x00, which would end a C string. The 18 bytes are
    // two leading bytes, the 10-character serial, one command byte, the four-character value and
    // its byte sum 0xC6.
    EXPECT_EQ(record, QByteArray("\xFF\x00LD010-0006\xA5"
                                 "2400\xC6",
                                 18));
}

TEST(OpeningHours, SwitchOffStringsAndNonStopDays) {
    // NormalCheck=1 turns switch-off on, so TimeStop and TimeStart come from the stored hours
    // instead of 2400.
    const OpeningHours m = fromIni("[time]\nNormalCheck=1\nNormalCloseth=23\nNormalClosetm=00\n"
                                   "NormalStartth=07\nNormalStarttm=30\nnon-stop2=1\n"
                                   "starth2.1=06\nnon-stop3=0\n");
    EXPECT_EQ(m.TimeStop(), "2300");
    EXPECT_EQ(m.TimeStart(), "0730");
    EXPECT_TRUE(m.switchOffFieldsEnabled());
    // Tuesday's block shows the Non-Stop pattern even though starth2.1 was stored as 06;
    // Wednesday's explicit 0 keeps the defaults.
    EXPECT_EQ(m.Timeness().mid(16, 16), "0000235923590000");
    EXPECT_EQ(m.Timeness().mid(32, 16), "0900170009001700");
    EXPECT_EQ(m.CurrentTimeString().mid(8, 2), "06"); // field 5: Tuesday P1SH
    // The last nine characters are check flag 1, switch-off 2300 and switch-on 0730.
    EXPECT_EQ(m.CurrentTimeString().right(9), "123000730");
}

// Values the settings object writes without leading zeros, out of range or
// broken: every builder keeps its exact length.
TEST(OpeningHours, BuildersPadBadSettingsValues) {
    struct Case {
        const char* stored;
        const char* sent;
    } cases[] = {{"9", "09"},   {"7", "07"},  {"25", "25"}, {"", "00"},
                 {"123", "00"}, {"ab", "00"}, {"-1", "00"}, {" 5", "05"}};
    for (const Case& c : cases) {
        const QString v = QString::fromLatin1(c.stored);
        // One value lands in Monday's first field, Sunday's last field, the switch-off hour and
        // the switch-on minute. Traced: "9" gives "09", " 5" gives "05", and "25" keeps its two
        // digits. "123", "ab", "-1" and the empty value each become "00".
        const OpeningHours m =
            fromIni("[time]\nstarth1.1=" + v + "\nendm7.2=" + v +
                    "\nNormalCheck=1\nNormalCloseth=" + v + "\nNormalStarttm=" + v + "\n");
        EXPECT_EQ(m.Timeness().size(), kTimenessLength) << c.stored;
        EXPECT_EQ(m.Timeness().left(2), c.sent) << c.stored;
        EXPECT_EQ(m.Timeness().right(2), c.sent) << c.stored;
        EXPECT_EQ(m.CurrentTimeString().size(), kTimeStringLength) << c.stored;
        EXPECT_EQ(m.CurrentTimeString().left(2), c.sent) << c.stored;
        // Offset 120 is the switch-off hour: 112 field characters, then 7 flags, then 1 check
        // flag.
        EXPECT_EQ(m.CurrentTimeString().mid(120, 2), c.sent) << c.stored;
        EXPECT_EQ(m.TimeStop(), QByteArray(c.sent) + "00") << c.stored;
        // Only the switch-on minute was stored, so its hour keeps the default 09.
        EXPECT_EQ(m.TimeStart(), QByteArray("09") + c.sent) << c.stored;
    }
}

// Picks compare whole moments. In the first rising case, 15:30 passes 12:00 and 14:00, so both
// become 15:30, while 18:00 is still later and stays.
TEST(OpeningHours, SetTimeOrderingRules) {
    struct Case {
        const char* before;
        F field;
        int value;
        const char* after;
    } cases[] = {
        // The other fields stay wherever they still follow the pick.
        {"09:30-12:00 14:00-18:00", F::P1SH, 8, "08:30-12:00 14:00-18:00"},
        {"09:00-12:00 14:00-18:00", F::P1SM, 15, "09:15-12:00 14:00-18:00"},
        {"09:30-12:00 14:00-18:00", F::P1EM, 15, "09:30-12:15 14:00-18:00"},
        {"09:00-12:00 14:00-18:00", F::P2SH, 13, "09:00-12:00 13:00-18:00"},
        {"09:00-12:00 14:30-18:00", F::P2EH, 19, "09:00-12:00 14:30-19:00"},
        {"09:00-12:00 14:00-18:00", F::P2EM, 5, "09:00-12:00 14:00-18:05"},
        // Only the moments the pick passed move onto it: later ones up...
        {"09:30-12:00 14:00-18:00", F::P1SH, 15, "15:30-15:30 15:30-18:00"},
        {"09:00-17:00 09:00-17:00", F::P1SM, 15, "09:15-17:00 09:15-17:00"},
        {"09:30-09:30 09:30-09:30", F::P1SM, 45, "09:45-09:45 09:45-09:45"},
        {"00:00-00:00 00:00-00:00", F::P1EH, 12, "00:00-12:00 12:00-12:00"},
        // ...earlier ones down.
        {"09:30-12:00 14:00-18:00", F::P1EH, 8, "08:00-08:00 14:00-18:00"},
        {"09:00-12:00 14:00-18:00", F::P2SH, 11, "09:00-11:00 11:00-18:00"},
        {"09:00-12:00 14:00-18:00", F::P2EH, 13, "09:00-12:00 13:00-13:00"},
        {"09:00-12:30 12:30-18:00", F::P2SM, 15, "09:00-12:15 12:15-18:00"},
    };
    for (const Case& c : cases) {
        OpeningHours m;
        setDay(m, 3, QString::fromLatin1(c.before));
        // Each case starts from a fresh model and edits only Wednesday, day 3.
        m.SetTime(fieldNumber(3, c.field), c.value);
        EXPECT_EQ(dayText(m, 3), c.after) << c.before << " pick " << int(c.field) << "=" << c.value;
        // Other days are never touched.
        EXPECT_EQ(dayText(m, 2), "09:00-17:00 09:00-17:00");
    }
}

TEST(OpeningHours, CopyADayToEveryDayAndCloseADay) {
    OpeningHours m;
    m.setSwitchOff(true);
    setDay(m, 2, "08:30-12:00 13:30-19:30");
    // All eight of Tuesday's fields are copied, so every day's 16 Timeness characters match.
    m.copyDayToEveryDay(2);
    for (int d = 1; d <= 7; ++d)
        EXPECT_EQ(dayText(m, d), "08:30-12:00 13:30-19:30") << d;
    EXPECT_EQ(m.Timeness(), QByteArray("0830120013301930").repeated(7));
    // The switch-off (18:00 by default) follows the later closing.
    EXPECT_EQ(m.TimeStop(), "1930");

    m.setNonStop(3, true);
    // Closing a Non-Stop day clears its flag. mid(32, 16) is the third day's block, now all zeros.
    m.closeAllDay(3);
    m.closeAllDay(7);
    EXPECT_FALSE(m.nonStop(3));
    EXPECT_TRUE(m.closedAllDay(7));
    EXPECT_FALSE(m.closedAllDay(1));
    EXPECT_EQ(m.Timeness().mid(2 * 16, 16), QByteArray(16, '0'));
    EXPECT_EQ(m.Timeness().right(16), QByteArray(16, '0'));
    EXPECT_EQ(m.Timeness().left(16), "0830120013301930");

    // A Non-Stop day copies its flag too.
    m.setNonStop(1, true);
    // Copying Monday's Non-Stop flag also replaces Sunday's closed state.
    m.copyDayToEveryDay(1);
    EXPECT_EQ(m.Timeness(), QByteArray("0000235923590000").repeated(7));
    EXPECT_FALSE(m.closedAllDay(7));
}

TEST(OpeningHours, SwitchOffFollowsTheLatestClosing) {
    OpeningHours m;
    m.setSwitchOff(true);
    m.pickSwitchOffHour(22);
    EXPECT_EQ(m.switchOffHour(), "22");
    // A grid pick keeps a switch-off the week's closings have not reached...
    setDay(m, 5, "09:00-12:00 14:00-19:00");
    // The closing becomes 19:45, still before 22:00, so the switch-off stays 2200.
    m.SetTime(fieldNumber(5, F::P2EM), 45);
    EXPECT_EQ(m.TimeStop(), "2200");
    // ...and moves it to the latest closing once that passes it.
    m.SetTime(fieldNumber(5, F::P2EH), 22);
    // The closing moves to 22:45, which passes 22:00, so the switch-off becomes 22:45.
    EXPECT_EQ(m.TimeStop(), "2245");
    // Moving the closing back to 19:45 leaves the switch-off at 22:45.
    m.SetTime(fieldNumber(5, F::P2EH), 19);
    EXPECT_EQ(m.switchOffHour(), "22");
    m.pickSwitchOffHour(19);
    EXPECT_EQ(m.switchOffHour(), "19");
    EXPECT_EQ(m.switchOffMinute(), "45");
    // The switch-on time 09:00 is still before it and stays.
    EXPECT_EQ(m.switchOnHour(), "09");

    // Switch-off never before the latest closing, switch-on never after it.
    m.pickSwitchOffHour(10);
    // Hour 10 would give 10:45, before the latest closing of 19:45, so the switch-off stays at
    // 19:45.
    EXPECT_EQ(m.switchOffHour(), "19");
    EXPECT_EQ(m.switchOffMinute(), "45");
    m.pickSwitchOnHour(21);
    // The switch-on is held at the latest closing: hour 21 drops to 19, then minute 50 drops to
    // 45.
    EXPECT_EQ(m.switchOnHour(), "19");
    m.pickSwitchOnMinute(50);
    EXPECT_EQ(m.switchOnMinute(), "45");
    m.pickSwitchOnHour(7);
    m.pickSwitchOnMinute(50);
    EXPECT_EQ(m.TimeStart(), "0750");
    m.pickSwitchOffHour(23);
    m.pickSwitchOffMinute(0);
    EXPECT_EQ(m.TimeStop(), "2300");
    // A switch-off earlier than the switch-on pulls the switch-on with it.
    OpeningHours early;
    setDay(early, 1, "06:00-07:00 07:00-08:00");
    for (int d = 2; d <= 7; ++d)
        setDay(early, d, "06:00-07:00 07:00-08:00");
    // Every day closes at 08:00. Picking hour 0 is raised to 08:00, which is before the default
    // switch-on of 09:00, so the switch-on is pulled down to 08:00.
    early.pickSwitchOffHour(0); // 08:00, before the switch-on 09:00
    EXPECT_EQ(early.switchOnHour(), "08");
    EXPECT_EQ(early.switchOnMinute(), "00");
}

TEST(OpeningHours, WriteiniRoundTripThroughTheSettingsFile) {
    crosstest::TempDataFolder dir;
    const QString ini = dir.path("tiaoping.ini");
    OpeningHours source;
    setDay(source, 1, "08:30-12:00 13:30-19:00");
    setDay(source, 6, "10:00-10:00 10:00-10:00");
    source.setNonStop(7, true);
    source.setSwitchOff(true);
    source.setSwitchOffTexts("20", "15", "06", "05");
    // The string carries Monday's hours, Saturday's zero-length periods, Sunday's flag and
    // switch-off 20:15 with switch-on 06:05.
    const QString stored = source.CurrentTimeString();
    ASSERT_EQ(stored.size(), kTimeStringLength);

    OpeningHours window;
    // Writeini loads the string into window and writes the settings keys read back below.
    ASSERT_TRUE(Writeini(window, stored, ini));
    EXPECT_EQ(window.CurrentTimeString(), stored);
    EXPECT_TRUE(window.nonStop(7));
    const IniDocument doc = IniDocument::load(ini);
    EXPECT_EQ(doc.readString("time", "starth1.2"), "13");
    EXPECT_EQ(doc.readString("time", "non-stop7"), "1");
    EXPECT_EQ(doc.readString("time", "NormalCheck"), "1");
    EXPECT_EQ(doc.readString("time", "NormalStarttm"), "05");

    // Showing again and validating rebuilds the same string and data.
    const OpeningHours shown = OpeningHours::FormShow(doc);
    SendDatabase send;
    bool saved = false;
    // Validation returns the same string, reports that it saved, and fills send with Timeness,
    // including Sunday's Non-Stop pattern, along with TimeStop and TimeStart.
    EXPECT_EQ(ValidateOpeningHours(shown, send, ini, &saved), stored);
    EXPECT_TRUE(saved);
    EXPECT_EQ(send.Timeness.left(16), "0830120013301900");
    EXPECT_EQ(send.Timeness.right(16), "0000235923590000");
    EXPECT_EQ(send.TimeStop, "2015");
    EXPECT_EQ(send.TimeStart, "0605");

    // A string of the wrong length changes neither the model nor the file.
    const QByteArray before = dir.read("tiaoping.ini");
    // One character short, or empty: the call fails before either the model or the file bytes
    // change.
    EXPECT_FALSE(Writeini(window, stored.left(127), ini));
    EXPECT_FALSE(Writeini(window, QString(), ini));
    EXPECT_EQ(window.CurrentTimeString(), stored);
    EXPECT_EQ(dir.read("tiaoping.ini"), before);
}

TEST(OpeningHours, FormCloseCancelsOnlyWithoutValidation) {
    crosstest::TempDataFolder dir;
    OpeningHoursForm form(dir.path("tiaoping.ini"));
    SendDatabase send;
    form.FormShow();
    EXPECT_EQ(form.currentTimeString().size(), kTimeStringLength);
    form.model().SetTime(fieldNumber(1, F::P2EH), 20);
    const auto closed = form.FormClose();
    // Without Validate, closing cancels the send and keeps the snapshot taken by FormShow.
    EXPECT_TRUE(closed.cancelSend);
    // The snapshot is the string of the show (field 31, Monday P2EH), not of
    // the unvalidated edit.
    EXPECT_EQ(closed.NormalTimeSnapshot.mid(60, 2), "17");
    // Only Validate writes to send, so it is still empty here.
    EXPECT_TRUE(send.Timeness.isEmpty());

    form.FormShow();
    form.model().SetTime(fieldNumber(1, F::P2EH), 20);
    // Validation writes send and the settings file, so Monday's new 20:00 closing shows in the
    // first 16 Timeness characters.
    EXPECT_TRUE(form.Validate(send));
    const auto validated = form.FormClose();
    EXPECT_FALSE(validated.cancelSend);
    EXPECT_EQ(validated.NormalTimeSnapshot.mid(60, 2), "20");
    EXPECT_EQ(send.Timeness.left(16), "0900170009002000");
    // The switch-off follows the latest closing and was saved with it.
    EXPECT_EQ(IniDocument::load(dir.path("tiaoping.ini")).readString("time", "NormalCloseth"),
              "20");
}
