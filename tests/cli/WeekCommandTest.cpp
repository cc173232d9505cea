/*
 * Checks that `crossctl week` prints and draws a stored week. writeWeekSettings first writes an
 * English tiaoping.ini with opening hours, a switch-off and a duty night, because `week` reads
 * that file. The test then builds a normal program into Data1/FP and runs `week` for the week of
 * Monday 3 June 2030. It compares the printed text and checks that the PNG and PDF files were
 * written. Last it switches the language to French and checks the usage errors.
 */
#include "schedules/OpeningHours.h"
#include "schedules/SpecialDays.h"
#include "settings/IniFile.h"
#include "support/TempDataFolder.h"

#include <QDir>
#include <QImage>
#include <gtest/gtest.h>

using crosstest::runCrossctl;
using crosstest::TempDataFolder;

namespace {

// A pharmacy's stored week in English: open 09:00-12:00 and 14:00-19:00,
// Sunday Non-Stop, switched off 18:30-07:00, a duty night from Friday 7 June
// 2030 18:00 to Saturday 10:00.
void writeWeekSettings(const TempDataFolder& dir) {
    cross::IniDocument ini;
    ini.writeString("Language", "Language", "ENGLISH");
    cross::OpeningHours h;
    // Only days 1 to 6 get the two periods, which print as Monday to Saturday. Day 7 is set to
    // Non-Stop instead and prints as "Open Non-Stop".
    for (int d = 1; d <= 6; ++d) {
        h.SetTime(cross::fieldNumber(d, cross::DayField::P1SH), 9);
        h.SetTime(cross::fieldNumber(d, cross::DayField::P1EH), 12);
        h.SetTime(cross::fieldNumber(d, cross::DayField::P2SH), 14);
        h.SetTime(cross::fieldNumber(d, cross::DayField::P2EH), 19);
    }
    h.setNonStop(7, true);
    h.setSwitchOff(true);
    // The switch-off runs from 18:30 to 07:00, across midnight, so every day prints it as two
    // spans: 00:00-07:00 and 18:30-24:00.
    h.setSwitchOffTexts("18", "30", "07", "00");
    h.writeKeys(ini);
    cross::SpecialDays s;
    const QDate friday(2030, 6, 7);
    // Point 1 is Friday at 18:00 and point 2 is Saturday (Friday plus one day) at 10:00. Each
    // point's hour goes to edit 2p-1 and "00" minutes to edit 2p, so the duty prints as Friday
    // 18:00-24:00 and Saturday 00:00-10:00.
    const int hours[] = {18, 10, 0, 0, 0, 0};
    for (int p = 1; p <= cross::kSpecialPointCount; ++p) {
        s.setPicker(p, QDateTime(p == 2 ? friday.addDays(1) : friday, QTime(0, 0)));
        s.setEdit(2 * p - 1, QString::number(hours[p - 1]));
        s.setEdit(2 * p, "00");
    }
    s.writeKeys(ini);
    ASSERT_TRUE(ini.save(dir.path("tiaoping.ini")));
}

} // namespace

TEST(WeekCommand, PrintsTheStoredWeekAndDrawsIt) {
    TempDataFolder dir;
    writeWeekSettings(dir);
    const QStringList d{"--data-dir", dir.path()};
    // A normal program with a window in the week and one long over; the
    // newest file of "Data1" is taken.
    dir.write("program.json",
              R"({"items": [{"type": "text", "text": "Welcome"},
                 {"type": "text", "text": "Sun cream", "window": {"from": "2030-06-05 08:00", "to": "2030-06-06 20:00"}},
                 {"type": "text", "text": "Season", "window": {"from": "2029-12-20 08:00", "to": "2030-01-02 20:00"}}],
                 "nonstop": false})");
    // The folder must exist before `program build` can write shop.db into it.
    QDir().mkpath(dir.path("Data1/FP"));
    // The items are numbered in file order. Item 1 has no window and shows on every day. Item 2's
    // window covers 5 and 6 June, so Wednesday and Thursday read "1 2". Item 3's window ended in
    // January 2030, so it shows on no day and is flagged as over.
    const auto built = runCrossctl(d + QStringList{"program", "build", dir.path("program.json"),
                                                   dir.path("Data1/FP/shop.db"), "--family", "FP"});
    ASSERT_EQ(built.exitCode, 0) << built.err.toStdString();

    const auto r =
        runCrossctl(d + QStringList{"week", "--from", "2030-06-03", "--png", dir.path("week.png"),
                                    "--pdf", dir.path("week.pdf")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The "To check" lines are overlaps. Friday is open until 19:00 and duty starts at 18:00,
    // giving 18:00-19:00. Saturday opens at 09:00 and duty ends at 10:00, giving 09:00-10:00.
    const QString expected =
        "The week from Monday 3 June to Sunday 9 June\n"
        "\n"
        "Monday 3 June: Open 09:00-12:00, 14:00-19:00; Switched off 00:00-07:00, 18:30-24:00; "
        "Normal program 1\n"
        "Tuesday 4 June: Open 09:00-12:00, 14:00-19:00; Switched off 00:00-07:00, 18:30-24:00; "
        "Normal program 1\n"
        "Wednesday 5 June: Open 09:00-12:00, 14:00-19:00; Switched off 00:00-07:00, 18:30-24:00; "
        "Normal program 1 2\n"
        "Thursday 6 June: Open 09:00-12:00, 14:00-19:00; Switched off 00:00-07:00, 18:30-24:00; "
        "Normal program 1 2\n"
        "Friday 7 June: Open 09:00-12:00, 14:00-19:00; Switched off 00:00-07:00, 18:30-24:00; "
        "Duty 18:00-24:00; Normal program 1\n"
        "Saturday 8 June: Open 09:00-12:00, 14:00-19:00; Switched off 00:00-07:00, 18:30-24:00; "
        "Duty 00:00-10:00; Normal program 1\n"
        "Sunday 9 June: Open Non-Stop; Switched off 00:00-07:00, 18:30-24:00; Normal program 1\n"
        "\n"
        "Normal program\n"
        "  1:Welcome  always\n"
        "  2:Sun cream  05/06/2030 - 06/06/2030, every day 08:00-20:00\n"
        "  3:Season  20/12/2029 - 02/01/2030, every day 08:00-20:00\n"
        "\n"
        "Duty program\n"
        "  no item\n"
        "\n"
        "To check\n"
        "  ! Duty period during opening hours: Friday 7 June 18:00-19:00\n"
        "  ! Duty period during opening hours: Saturday 8 June 09:00-10:00\n";
    // A prefix match is used because more "To check" lines follow; those are checked one by one
    // below.
    EXPECT_TRUE(r.out.startsWith(expected)) << r.out.toStdString();
    // Closing is at 19:00 and the switch-off starts at 18:30, which gives 18:30-19:00.
    EXPECT_TRUE(r.out.contains("! Switch-off during opening hours: Monday 3 June 18:30-19:00\n"));
    // Sunday is Non-Stop, so the morning switch-off falls within opening hours.
    EXPECT_TRUE(r.out.contains("! Switch-off during opening hours: Sunday 9 June 00:00-07:00\n"));
    EXPECT_TRUE(r.out.contains("! Date window over: Normal program 3:Season"));
    // The output ends by naming the program database it read.
    EXPECT_TRUE(r.out.endsWith("(Normal program: " + dir.path("Data1/FP/shop.db") + ")\n"));

    const QImage picture(dir.path("week.png"));
    // Only the width and a minimum PDF size are checked, not the drawn content.
    EXPECT_EQ(picture.width(), 1600);
    EXPECT_GT(QFileInfo(dir.path("week.pdf")).size(), 5000);

    // In French, and the usage errors.
    cross::IniDocument ini = cross::IniDocument::load(dir.path("tiaoping.ini"));
    // The saved file is reloaded first, so only the language key changes and the week settings
    // stay.
    ini.writeString("Language", "Language", "FRANCAIS");
    ASSERT_TRUE(ini.save(dir.path("tiaoping.ini")));
    const auto fr = runCrossctl(d + QStringList{"week", "--from", "2030-06-03"});
    EXPECT_TRUE(fr.out.startsWith("La semaine du lundi 3 juin au dimanche 9 juin\n"))
        << fr.out.toStdString();
    EXPECT_TRUE(fr.out.contains("vendredi 7 juin: Ouvert 09:00-12:00, 14:00-19:00; Éteinte"));
    // A date not in YYYY-MM-DD form is a usage error, exit code 2.
    EXPECT_EQ(runCrossctl(d + QStringList{"week", "--from", "3/6/2030"}).exitCode, 2);
    // A duty file that does not exist is a failure, exit code 1, and the message names the file.
    const auto missing = runCrossctl(d + QStringList{"week", "--duty", dir.path("none.db")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains("none.db")) << missing.err.toStdString();
}
