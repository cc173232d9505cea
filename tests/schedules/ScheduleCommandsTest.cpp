/*
 * Runs the crossctl command-line tool as a separate process over a temporary data folder. Each
 * test checks standard output, error text, exit code and the tiaoping.ini left behind. Exit code 0
 * means done, 1 a refused value or unreadable input with text on stderr, and 2 a usage error.
 * Hours, special days and brightness go through the settings file. The duty-rota case also starts
 * a simulated sign and passes its port and serial.
 */
#include "settings/IniFile.h"
#include "support/SimulatorProcess.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

using crosstest::runCrossctl;
using crosstest::TempDataFolder;

namespace {

// The values of "label value" lines (labels are padded to 12 characters).
QStringList values(const QString& out) {
    // A line shorter than 12 characters, such as the empty one after the final newline, gives an
    // empty value, so four printed lines make five values.
    QStringList v;
    for (const QString& line : out.split('\n'))
        v << line.mid(12);
    return v;
}

} // namespace

TEST(ScheduleCommands, HoursShowSetNonStopAndSwitchOff) {
    TempDataFolder dir;
    const QStringList d{"--data-dir", dir.path()};
    // Every call gets the same --data-dir, so each step sees what earlier steps saved.
    auto run = [&](const QStringList& args) { return runCrossctl(d + args); };

    const auto shown = run({"hours", "show"});
    ASSERT_EQ(shown.exitCode, 0) << shown.err.toStdString();
    // The time string holds fourteen runs of 09001700, seven Non-Stop flags and the check flag
    // (all 0), then 18000900.
    EXPECT_EQ(shown.out, "Timeness    " + QString("0900170009001700").repeated(7) +
                             "\nTimeStop    2400\nTimeStart   2400\ntime string " +
                             QString("09001700").repeated(14) + "00000000" + "18000900\n");

    // Steps run in order on one folder. The first pick raises Monday's period-2 start from 09:00
    // to 12:00. Days are accepted as a number, a French name or an English abbreviation. Day 8,
    // period 3, minute 07 and hour 24 are usage errors.
    struct Step {
        QStringList args;
        int exit;
        QString out;
    } steps[] = {
        // Period 1 moves period 2's start to its end, as the window's rules do.
        {{"hours", "set", "1", "1", "08:30-12:00"}, 0, "Monday 08:30-12:00 12:00-17:00\n"},
        {{"hours", "set", "lundi", "2", "14:00-19:30"}, 0, "Monday 08:30-12:00 14:00-19:30\n"},
        // Period 2 may not start before period 1 ends: refused, nothing saved.
        {{"hours", "set", "mon", "2", "11:00-19:30"}, 1, ""},
        {{"hours", "set", "1", "1", "12:00-08:00"}, 1, ""},
        {{"hours", "nonstop", "sunday", "on"}, 0, "Sunday Non-Stop\n"},
        {{"hours", "set", "7", "1", "08:00-12:00"}, 1, ""}, // fields of a Non-Stop day are off
        // The switch-off may not be before the last closing (Monday 19:30).
        {{"hours", "switchoff", "19:00-07:00"}, 1, ""},
        {{"hours", "switchoff", "23:00-07:30"}, 0, "TimeStop    2300\nTimeStart   0730\n"},
        // Usage errors.
        {{"hours", "set", "8", "1", "08:00-12:00"}, 2, ""},
        {{"hours", "set", "1", "3", "08:00-12:00"}, 2, ""},
        {{"hours", "set", "1", "1", "08:07-12:00"}, 2, ""},
        {{"hours", "set", "1", "1", "24:00-12:00"}, 2, ""},
        {{"hours", "nonstop", "1", "yes"}, 2, ""},
        {{"hours", "switchoff", "never"}, 2, ""},
    };
    for (const Step& s : steps) {
        const auto r = run(s.args);
        EXPECT_EQ(r.exitCode, s.exit) << s.args.join(' ').toStdString() << r.err.toStdString();
        // Only successful steps have their output compared; a failing one must just write
        // something to stderr.
        if (s.exit == 0)
            EXPECT_EQ(r.out, s.out) << s.args.join(' ').toStdString();
        else
            EXPECT_FALSE(r.err.isEmpty()) << s.args.join(' ').toStdString();
    }

    const auto after = run({"hours", "show"});
    const QStringList lines = values(after.out);
    ASSERT_EQ(lines.size(), 5);
    // Refused steps saved nothing, so Monday still reads 08:30-12:00 14:00-19:30, and Sunday's
    // block is the Non-Stop pattern.
    EXPECT_EQ(lines[0],
              "0830120014001930" + QString("0900170009001700").repeated(5) + "0000235923590000");
    EXPECT_EQ(lines[1], "2300");
    EXPECT_EQ(lines[2], "0730");
    EXPECT_EQ(lines[3].size(), 128);
    // From 112 on: flags 0000001 for Sunday only, check flag 1, switch-off 2300 and switch-on
    // 0730.
    EXPECT_EQ(lines[3].mid(112), "0000001123000730");
    const cross::IniDocument ini = cross::IniDocument::load(dir.path("tiaoping.ini"));
    EXPECT_EQ(ini.readString("time", "endm1.2"), "30");
    EXPECT_EQ(ini.readString("time", "non-stop7"), "1");

    // With switch-off off, only TimeStop and TimeStart are printed, both 2400; the third value is
    // the empty one after the final newline.
    EXPECT_EQ(values(run({"hours", "switchoff", "off"}).out), QStringList({"2400", "2400", ""}));
}

TEST(ScheduleCommands, HoursShowPadsSettingsObjectValues) {
    TempDataFolder dir;
    // The settings object writes hours without leading zeros.
    dir.write("tiaoping.ini", "[time]\nstarth1.1=9\nendh1.1=25\nendm1.1=7\nNormalCheck=1\n"
                              "NormalStartth=6\n");
    const auto r = runCrossctl({"--data-dir", dir.path(), "hours", "show"});
    const QStringList lines = values(r.out);
    ASSERT_EQ(lines.size(), 5) << r.out.toStdString();
    EXPECT_EQ(lines[0].size(), 112);
    // "9" becomes "09", "25" keeps its two digits and "7" becomes "07".
    EXPECT_TRUE(lines[0].startsWith("09002507"));
    // The check flag is set but no switch-off is stored, so it reads 1800. The stored start hour 6
    // is padded to 06, with minutes 00.
    EXPECT_EQ(lines[1], "1800");
    EXPECT_EQ(lines[2], "0600");
    EXPECT_EQ(lines[3].size(), 128);
}

TEST(ScheduleCommands, SpecialAndBrightnessShow) {
    TempDataFolder dir;
    dir.write("tiaoping.ini", "[time]\nSpecialTimeYear1=24-12-2026\nSpecialTimeYear2=26-12-2026\n"
                              "SpecialTimeYear3=01-01-2020\nSpecialTime1=18\nSpecialTime3=8\n"
                              "SpecialTimeCheck3=1\n[bright]\nbrightauto=2\nbright=3\n");
    const QStringList d{"--data-dir", dir.path()};
    // --now fixes today, so the 2020 date is already past.
    const auto r = runCrossctl(d + QStringList{"special", "show", "--now", "2026-12-12 10:00"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Duty data is six yyyyMMddHHmm stamps. The time string is six dd-MM-yyyy dates, six HHMM
    // times and three check flags, of which only the third is set.
    EXPECT_EQ(r.out, "duty data   "
                     "202612241800"
                     "202612260800"
                     "202612120000" // 2020 became today
                     "202612120000"
                     "202612120000"
                     "202612120000" // end of the checked period 3: its start
                     "\n"
                     "time string "
                     "24-12-202626-12-202612-12-202612-12-202612-12-202612-12-2026"
                     "180008000000000000000000"
                     "001\n");

    struct Case {
        QStringList args;
        QString out;
    } cases[] = {
        {{"brightness", "show"}, "mode 2\nlevel 3\nindex 3\nDC 33 FF 27\n"},
        {{"brightness", "show", "--duty"}, "mode 1\nlevel 1\nindex 0\nDE 30\n"},
    };
    // Each brightness view prints mode, level, index and the bytes it would send; --duty gives a
    // different set.
    for (const Case& c : cases)
        EXPECT_EQ(runCrossctl(d + c.args).out, c.out) << c.args.join(' ').toStdString();

    // February 31 is not a date, so the file is refused with exit 1 and the error names the
    // expected format.
    dir.write("tiaoping.ini", "[time]\nSpecialTimeYear4=31-02-2027\n");
    const auto bad = runCrossctl(d + QStringList{"special", "show"});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_TRUE(bad.err.contains("dd-MM-yyyy"));
}

// `hours --duty --ics`: the coming periods of a rota are saved as typed ones
// and sent; a bad file or one without a coming period changes nothing.
TEST(ScheduleCommands, DutyPeriodsFromACalendarFile) {
    TempDataFolder dir;
    const QStringList d{"--data-dir", dir.path()};
    crosstest::SimulatorProcess sim;
    const QString device = sim.start(dir.path(), {});
    ASSERT_FALSE(device.isEmpty());
    const QStringList sign{"--port", device, "--serial", "LD010-0006"};
    const auto stored = [&] { return runCrossctl(d + QStringList{"special", "show"}).out; };

    // Using next year keeps the rota's two weeks ahead of the current date whenever the test runs.
    const QString year = QString::number(QDate::currentDate().year() + 1);
    const auto calendar = [&](const QString& events) {
        return ("BEGIN:VCALENDAR\nVERSION:2.0\n" + events + "END:VCALENDAR\n").toUtf8();
    };
    dir.write("rota.ics", calendar("BEGIN:VEVENT\nUID:a\nDTSTART:" + year + "0105T193000\nDTEND:" +
                                   year + "0106T090000\nRRULE:FREQ=WEEKLY;COUNT=2\nEND:VEVENT\n"));
    dir.write("bad.ics", calendar("BEGIN:VEVENT\nDTSTART:tomorrow\nEND:VEVENT\n"));
    dir.write("past.ics", calendar("BEGIN:VEVENT\nUID:p\nDTSTART;VALUE=DATE:20000101\n"
                                   "END:VEVENT\n"));

    const QString before = stored();
    const auto bad =
        runCrossctl(d + QStringList{"hours", "--duty", "--ics", dir.path("bad.ics")} + sign);
    EXPECT_EQ(bad.exitCode, 1);
    // In the data folder's language, French here.
    EXPECT_TRUE(bad.err.contains("ligne 4 : « DTSTART:tomorrow »")) << bad.err.toStdString();
    const auto past =
        runCrossctl(d + QStringList{"hours", "--duty", "--ics", dir.path("past.ics")} + sign);
    EXPECT_EQ(past.exitCode, 1);
    EXPECT_TRUE(past.err.contains("aucune garde à venir")) << past.err.toStdString();
    EXPECT_EQ(stored(), before);
    // --ics without --duty is a usage error.
    EXPECT_EQ(runCrossctl(d + QStringList{"hours", "--ics", dir.path("rota.ics")}).exitCode, 2);

    const auto filled =
        runCrossctl(d + QStringList{"hours", "--duty", "--ics", dir.path("rota.ics")} + sign);
    ASSERT_EQ(filled.exitCode, 0) << filled.err.toStdString();
    // The weekly rule with COUNT=2 gives 5-6 and 12-13 January, and the floating times print as
    // written.
    EXPECT_TRUE(filled.out.startsWith("duty period 1: 05-01-" + year + " 19:30 - 06-01-" + year +
                                      " 09:00\nduty period 2: 12-01-" + year + " 19:30 - 13-01-" +
                                      year + " 09:00\n"))
        << filled.out.toStdString();
    // The third period is empty at the end of the second.
    EXPECT_TRUE(stored().contains(year + "01051930" + year + "01060900" + year + "01121930" + year +
                                  "01130900" + year + "01130900" + year + "01130900"))
        << stored().toStdString();
    sim.stop();
}
