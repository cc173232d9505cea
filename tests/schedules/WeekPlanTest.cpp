/*
 * Tests how a week plan is built from opening hours, switch-off times, duty periods and item date
 * windows, then drawn and printed. Helpers make times in the week of kWeekMonday and fill opening
 * hours and special days. The plan's parts are checked first: opening, switch-off and duty spans,
 * item runs, and the conflict rules. After that the test builds a full plan from demoSources and
 * writes it to PNG and PDF. It also checks which model items join the plan and drives the week
 * window through its demo.
 */
#include "schedules/WeekPlan.h"
#include "programs/ProgramModel.h"
#include "programs/ProgramWeek.h"
#include "programs/ui/ProgramDemos.h"
#include "programs/ui/WeekWindow.h"
#include "schedules/ItemDateWindow.h"
#include "schedules/WeekPainter.h"
#include "schedules/WeekText.h"
#include "schedules/ui/ScheduleDemos.h"
#include "settings/Localization.h"
#include "support/TempDataFolder.h"
#include "support/WindowCheck.h"

#include <QFileInfo>
#include <QImage>
#include <QPdfWriter>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace cross;

namespace {

// Monday 2 June 2025.
const QDate kWeekMonday(2025, 6, 2);

// Starts at midnight of the day and adds hours and minutes as seconds, so at(4, 18) is Friday 6
// June 18:00, and at(7, 0) is the following Monday at midnight.
QDateTime at(int dayOffset, int hour, int minute = 0) {
    return QDateTime(kWeekMonday.addDays(dayOffset), QTime(0, 0))
        .addSecs(hour * 3600 + minute * 60);
}

// Day offsets count from kWeekMonday and all times are on the hour, so span(4, 18, 5, 9) runs from
// Friday 18:00 to Saturday 09:00.
TimeSpan span(int d1, int h1, int d2, int h2) {
    return {at(d1, h1), at(d2, h2)};
}

// Every day 09:00-12:00 and 14:00-19:00.
OpeningHours weekdayHours() {
    // Days 1 to 7 are Monday to Sunday. Only the hour fields are set, so the expected spans below
    // fall on whole hours.
    OpeningHours h;
    for (int d = 1; d <= 7; ++d) {
        h.SetTime(fieldNumber(d, DayField::P1SH), 9);
        h.SetTime(fieldNumber(d, DayField::P1EH), 12);
        h.SetTime(fieldNumber(d, DayField::P2SH), 14);
        h.SetTime(fieldNumber(d, DayField::P2EH), 19);
    }
    return h;
}

// Period 1 of the special days from `start` to `end`, the others unused.
SpecialDays dutyPeriod(const QDateTime& start, const QDateTime& end) {
    SpecialDays s;
    // There is one entry per special point, so kSpecialPointCount may not exceed six. Every point
    // after the second repeats `start`, which leaves the later periods with zero length.
    const QDateTime points[] = {start, end, start, start, start, start};
    for (int p = 1; p <= kSpecialPointCount; ++p) {
        // The picker takes only the date at midnight; the time of day goes into the edits.
        s.setPicker(p, QDateTime(points[p - 1].date(), QTime(0, 0)));
        // Point p uses edits 2p-1 and 2p for its hour and minute text. For p = 2, edits 3 and 4
        // get the end's hour and minute.
        s.setEdit(2 * p - 1, QString::number(points[p - 1].time().hour()));
        s.setEdit(2 * p, QString::number(points[p - 1].time().minute()));
    }
    return s;
}

TEST(WeekPlan, OpeningSwitchOffAndDutySpans) {
    OpeningHours h = weekdayHours();
    // Day 7 is Sunday, kWeekMonday plus six days; a non-stop day is one span from midnight to
    // midnight.
    h.setNonStop(7, true);
    // Period 2 collapsed onto the end of period 1 is no period.
    h.SetTime(fieldNumber(6, DayField::P2SH), 12);
    h.SetTime(fieldNumber(6, DayField::P2EH), 12);
    h.SetTime(fieldNumber(6, DayField::P2EM), 0);
    EXPECT_EQ(OpeningSpans(h, kWeekMonday),
              (QList<TimeSpan>{span(0, 9, 0, 12), span(0, 14, 0, 19)}));
    EXPECT_EQ(OpeningSpans(h, kWeekMonday.addDays(5)), QList<TimeSpan>{span(5, 9, 5, 12)});
    // The non-stop Sunday gives a single span that ends at the next midnight.
    EXPECT_EQ(OpeningSpans(h, kWeekMonday.addDays(6)), QList<TimeSpan>{span(6, 0, 7, 0)});

    const TimeSpan tuesday = span(1, 0, 2, 0);
    EXPECT_TRUE(SwitchOffSpans(h, tuesday).isEmpty()); // no switch-off set
    h.setSwitchOff(true);
    // The end is earlier than the start, so the switch-off wraps past midnight. On Tuesday this
    // leaves the early morning up to 07:30 and the evening from 21:00 to midnight, listed by
    // start.
    h.setSwitchOffTexts("21", "00", "07", "30"); // the next morning
    EXPECT_EQ(SwitchOffSpans(h, tuesday),
              (QList<TimeSpan>{{at(1, 0), at(1, 7, 30)}, span(1, 21, 2, 0)}));
    // Start and end fall in the same night, so Tuesday gets a single span from 01:00 to 06:00.
    h.setSwitchOffTexts("01", "00", "06", "00"); // later the same night
    EXPECT_EQ(SwitchOffSpans(h, tuesday), QList<TimeSpan>{span(1, 1, 1, 6)});

    SpecialDays duty = dutyPeriod(at(4, 18), at(5, 9));
    EXPECT_EQ(DutySpans(duty), QList<TimeSpan>{span(4, 18, 5, 9)});
    duty.setChecked(1, true); // frozen: sent with its end equal to its start
    EXPECT_TRUE(DutySpans(duty).isEmpty());
}

TEST(WeekPlan, ItemRunsAsSent) {
    TheDateAndTime windows;
    EXPECT_FALSE(ItemRunOf(windows, 0)); // no window: runs always
    // Opens the date window for item 0 starting on Wednesday (day 2) and sets it to end on
    // Thursday, 08:00 to 20:00.
    ItemDateWindow w = ItemDateWindow::show(windows, 0, kWeekMonday.addDays(2));
    w.clickEndDay(kWeekMonday.addDays(3));
    w.SetTime(ItemDateWindow::SH, 8);
    w.SetTime(ItemDateWindow::EH, 20);
    w.SetTime(ItemDateWindow::EM, 0);
    w.accept(&windows, 0);
    const auto run = ItemRunOf(windows, 0);
    ASSERT_TRUE(run);
    EXPECT_EQ(*run, (ItemRun{kWeekMonday.addDays(2), kWeekMonday.addDays(3), QTime(8, 0),
                             QTime(20, 0), true}));
    const TimeSpan week = span(0, 0, 7, 0);
    // "NON-STOP": one stretch from start to end; daily: the hours of each day.
    EXPECT_EQ(run->spansWithin(week), QList<TimeSpan>{span(2, 8, 3, 20)});
    // Clearing Ctimeflag makes the same window daily, giving Wednesday and Thursday 08:00-20:00
    // each.
    windows.Ctimeflag = 0;
    EXPECT_EQ(ItemRunOf(windows, 0)->spansWithin(week),
              (QList<TimeSpan>{span(2, 8, 2, 20), span(3, 8, 3, 20)}));
    RemoveDateWindow(&windows, 0); // "Cancle": the flag is cleared
    EXPECT_FALSE(ItemRunOf(windows, 0));
}

// Both rules give the parts of each other span that fall inside an opening span. For example,
// 11:00-15:00 against 09:00-12:00 and 14:00-19:00 gives 11:00-12:00 and 14:00-15:00. A span that
// only touches an opening span at one end gives nothing.
TEST(WeekPlan, ConflictRules) {
    const QList<TimeSpan> open{span(0, 9, 0, 12), span(0, 14, 0, 19)};
    struct Case {
        const char* name;
        QList<TimeSpan> other;
        QList<TimeSpan> expected; // the overlap flagged
    } cases[] = {
        {"before opening", {span(0, 6, 0, 9)}, {}},
        {"into the morning", {span(0, 8, 0, 10)}, {span(0, 9, 0, 10)}},
        {"over lunch", {span(0, 11, 0, 15)}, {span(0, 11, 0, 12), span(0, 14, 0, 15)}},
        {"after closing", {span(0, 19, 1, 9)}, {}},
        {"the whole day", {span(0, 0, 1, 0)}, open},
    };
    for (const Case& c : cases) {
        QList<TimeSpan> duty, off;
        for (const WeekConflict& w : DutyDuringOpening(c.other, open)) {
            EXPECT_EQ(w.kind, WeekConflictKind::DutyDuringOpening);
            duty << w.span;
        }
        for (const WeekConflict& w : SwitchOffDuringOpening(c.other, open)) {
            EXPECT_EQ(w.kind, WeekConflictKind::SwitchOffDuringOpening);
            off << w.span;
        }
        EXPECT_EQ(duty, c.expected) << c.name;
        EXPECT_EQ(off, c.expected) << c.name;
    }

    // Checked at Monday 00:00. "Always" has no window and cannot end; a window that ends exactly
    // at that moment counts as ended, while "Runs on" lasts five minutes past it.
    const QList<WeekItem> items{
        {ProgramKind::Normal, 1, "Always", std::nullopt},
        {ProgramKind::Normal, 2, "Over",
         ItemRun{QDate(2025, 5, 1), QDate(2025, 5, 31), QTime(8, 0), QTime(20, 0), true}},
        {ProgramKind::Duty, 1, "Ends at the start",
         ItemRun{QDate(2025, 5, 30), kWeekMonday, QTime(0, 0), QTime(0, 0), true}},
        {ProgramKind::Duty, 2, "Runs on",
         ItemRun{QDate(2025, 5, 30), kWeekMonday, QTime(0, 0), QTime(0, 5), true}},
    };
    const QList<WeekConflict> ended = EndedDateWindows(items, at(0, 0));
    ASSERT_EQ(ended.size(), 2);
    EXPECT_EQ(ended[0].item, 1);
    EXPECT_EQ(ended[1].item, 2);
}

WeekSources demoSources() {
    WeekSources s;
    s.hours = weekdayHours();
    s.hours.setNonStop(7, true);
    s.hours.setSwitchOff(true);
    // The switch-off starts at 18:00, an hour before the 19:00 closing, so every day's last
    // opening hour conflicts.
    s.hours.setSwitchOffTexts("18", "00", "07", "00"); // before closing time
    // Duty runs from Friday 18:00 to Saturday 10:00; it overlaps Friday 18:00-19:00 and Saturday
    // 09:00-10:00 of the opening hours.
    s.duty = dutyPeriod(at(4, 18), at(5, 10));
    s.items = {
        {ProgramKind::Normal, 1, "Bienvenue", std::nullopt},
        {ProgramKind::Normal, 2, "Noël",
         ItemRun{QDate(2024, 12, 20), QDate(2025, 1, 2), QTime(0, 0), QTime(23, 55), true}},
        {ProgramKind::Duty, 1, "Garde",
         ItemRun{kWeekMonday.addDays(4), kWeekMonday.addDays(5), QTime(18, 0), QTime(10, 0), true}},
    };
    return s;
}

TEST(WeekPlan, BuildsTheWeekWithItsConflicts) {
    const WeekPlan plan = BuildWeekPlan(demoSources(), kWeekMonday);
    EXPECT_EQ(plan.days[0].date, kWeekMonday);
    EXPECT_TRUE(plan.days[6].nonStop);
    // Duty is cut at midnight so that each day holds only its own part.
    EXPECT_EQ(plan.days[4].duty, QList<TimeSpan>{span(4, 18, 5, 0)});
    EXPECT_EQ(plan.days[5].duty, QList<TimeSpan>{span(5, 0, 5, 10)});
    // An item with no date window fills its whole day.
    EXPECT_EQ(plan.days[0].itemRuns[0], QList<TimeSpan>{span(0, 0, 1, 0)}); // always
    // The Christmas window ended in January, so it adds nothing to this week.
    EXPECT_TRUE(plan.days[0].itemRuns[1].isEmpty());
    // "Garde" runs into Saturday only up to 10:00, matching the duty period.
    EXPECT_EQ(plan.days[5].itemRuns[2], QList<TimeSpan>{span(5, 0, 5, 10)});

    QStringList kinds;
    // Each conflict becomes its kind number, then "@", then its start and end with day names. The
    // Christmas window from 20 December to 2 January shows as "Fri 00:00-Thu 23:55".
    for (const WeekConflict& c : plan.conflicts)
        kinds << QString::number(int(c.kind)) + "@" + c.span.start.toString("ddd HH:mm") + "-" +
                     c.span.end.toString("ddd HH:mm");
    // Duty Friday 18:00-19:00 and Saturday 09:00-10:00 in opening hours; the
    // 18:00 switch-off takes each day's last opening hour and all of the
    // Non-Stop Sunday's night; the Christmas window is over.
    EXPECT_EQ(kinds.join(' ').toStdString(),
              "0@Fri 18:00-Fri 19:00 0@Sat 09:00-Sat 10:00 "
              "2@Mon 18:00-Mon 19:00 2@Tue 18:00-Tue 19:00 2@Wed 18:00-Wed 19:00 "
              "2@Thu 18:00-Thu 19:00 2@Fri 18:00-Fri 19:00 2@Sat 18:00-Sat 19:00 "
              "2@Sun 00:00-Sun 07:00 2@Sun 18:00-Mon 00:00 "
              "1@Fri 00:00-Thu 23:55");
}

TEST(WeekPlan, WritesPngAndPdf) {
    const WeekPlan plan = BuildWeekPlan(demoSources(), kWeekMonday);
    WeekTexts texts;
    texts.locale = LocaleOfLanguage("FRANCAIS");
    texts.title = "%1 - %2";
    texts.open = "Ouvert";
    QTemporaryDir dir;
    const QString png = dir.filePath("week.png"), pdf = dir.filePath("week.pdf");
    // Both writers return an empty string on success and the error text otherwise.
    ASSERT_EQ(WriteWeekPng(plan, texts, png), "");
    ASSERT_EQ(WriteWeekPdf(plan, texts, pdf), "");
    const QImage image(png);
    ASSERT_EQ(image.size(), kWeekPictureSize);
    // The duty colour and the conflict frame are on the picture.
    int orange = 0, red = 0;
    // Every second pixel is sampled in both directions, a quarter of the picture. Each colour must
    // hit more than 100 of the sampled pixels.
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2) {
            const QRgb c = image.pixel(x, y);
            orange += c == qRgb(0xf0, 0x9a, 0x2a);
            red += c == qRgb(0xd0, 0x1c, 0x1c);
        }
    EXPECT_GT(orange, 100);
    EXPECT_GT(red, 100);
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_GT(bytes.size(), 5000);
    // The "missing" subfolder does not exist, so the writer has to return a non-empty error.
    EXPECT_EQ(WriteWeekPng(plan, texts, dir.filePath("missing/week.png")).isEmpty(), false);
}

TEST(WeekPlan, ProgramItemsOfTheModel) {
    ProgramModel m;
    m.DutyMode = ProgramKind::Duty;
    for (const char* name : {"A", "B", "C"}) {
        // The number passed to AddItem is kept as written.
        ASSERT_TRUE(m.AddItem(141));
        // itemCount() is read after the add, so the caption gets the item's 1-based position.
        m.entry(m.itemCount() - 1).caption = ItemCaption(m.itemCount(), name);
    }
    m.entry(1).checked = false; // sent as disabled: never shows
    // Entry 2 ("C") gets a date window starting Monday, accepted as the window opens it.
    ItemDateWindow::show(m.dates, 2, kWeekMonday).accept(&m.dates, 2);
    const QList<WeekItem> items = WeekItemsOf(m);
    ASSERT_EQ(items.size(), 2);
    // "B" is left out, yet "C" keeps position 3: positions stay the model's own and are not
    // renumbered.
    EXPECT_EQ(items[0].position, 1);
    EXPECT_FALSE(items[0].run);
    EXPECT_EQ(items[1].position, 3);
    EXPECT_EQ(items[1].caption, "C");
    // The kind comes from the model's DutyMode.
    EXPECT_EQ(items[1].program, ProgramKind::Duty);
    ASSERT_TRUE(items[1].run);
    EXPECT_EQ(items[1].run->firstDay, kWeekMonday);
}

TEST(WeekWindow, OpensOffscreenAndPrints) {
    crosstest::expectDemosLookRight({{"frmWeek", DemoWeek}});
    auto w = DemoWeek();
    auto* week = qobject_cast<WeekWindow*>(w.get());
    ASSERT_TRUE(week);
    w->show();
    EXPECT_EQ(week->plan().from, QDate(2025, 6, 2));
    EXPECT_FALSE(week->plan().conflicts.isEmpty());
    auto* later = w->findChild<QPushButton*>("btnLater");
    ASSERT_TRUE(later);
    // "btnLater" moves the plan one week on, from 2 to 9 June.
    later->click();
    EXPECT_EQ(week->plan().from, QDate(2025, 6, 9));
    QTemporaryDir dir;
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("printed.pdf"));
    // The printed PDF must be non-trivial in size, not just created.
    ASSERT_TRUE(week->printTo(printer));
    EXPECT_GT(QFileInfo(dir.filePath("printed.pdf")).size(), 5000);
}

} // namespace
