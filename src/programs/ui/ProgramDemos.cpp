/*
 * Each function returns a finished window filled with fixed data and fixed dates, so the result
 * does not depend on the clock or on the stored settings.
 */
#include "programs/ui/ProgramDemos.h"

#include "programs/ui/ItemDateWindowDialog.h"
#include "programs/ui/WeekWindow.h"
#include "schedules/TwoDigits.h"
#include "schedules/ui/ScheduleDemos.h"
#include "settings/ui/Kept.h"

namespace cross {

std::unique_ptr<QWidget> DemoFDTsel() {
    // The date windows are created on the heap rather than the stack because the window built over
    // them outlives this function; `keepWith` hands them to that window.
    auto* windows = new Kept<TheDateAndTime>();
    TheDateAndTime& dates = windows->value;
    // Slot 0 is opened as if today were 25 December 2021, set to non-stop, and given an end day of
    // 2 January 2022 and times of 08:30 to 19:00. It is then accepted back into `dates` before the
    // window is built.
    ItemDateWindow window = ItemDateWindow::show(dates, 0, QDate(2021, 12, 25));
    window.setNonStop(true, &dates);
    window.clickEndDay(QDate(2022, 1, 2));
    window.SetTime(ItemDateWindow::SH, 8);
    window.SetTime(ItemDateWindow::SM, 30);
    window.SetTime(ItemDateWindow::EH, 19);
    window.SetTime(ItemDateWindow::EM, 0);
    window.accept(&dates, 0);
    auto w = std::make_unique<TFDTsel>(dates);
    // The fixed date of 20 December 2021 keeps the calendars the same on every run.
    w->setToday([] { return QDate(2021, 12, 20); });
    w->setSlot(0);
    windows->keepWith(w.get());
    return w;
}

std::unique_ptr<QWidget> DemoWeek() {
    const QDate monday(2025, 6, 2);
    WeekSources sources;
    sources.hours = DemoPharmacyHours();
    // A duty night from Friday 18:00 to Saturday 09:00; the others unused.
    SpecialDays& duty = sources.duty;
    // 2 June 2025 is a Monday, so adding four days gives Friday 6 June.
    const QDate friday = monday.addDays(4);
    const struct {
        int point;
        QDate date;
        int hour;
    } points[] = {{1, friday, 18}, {2, friday.addDays(1), 9},
                  {3, friday, 0},  {4, friday, 0},
                  {5, friday, 0},  {6, friday, 0}};
    // Point p writes its hour into edit 2p−1 and "00" into edit 2p. For example, point 2 puts "09"
    // in edit 3 and "00" in edit 4, which makes Saturday 09:00 the end of the duty night.
    for (const auto& p : points) {
        duty.setPicker(p.point, QDateTime(p.date, QTime(0, 0)));
        duty.setEdit(2 * p.point - 1, twoDigits(p.hour));
        duty.setEdit(2 * p.point, QStringLiteral("00"));
    }
    const auto daily = [](QDate first, QDate last, QTime start, QTime end) {
        return ItemRun{first, last, start, end, false};
    };
    // The fourth item ran from 20 December 2024 to 2 January 2025, which is before the week shown,
    // and it has its last flag set.
    sources.items = {
        {ProgramKind::Normal, 1, QStringLiteral("Bienvenue"), std::nullopt},
        {ProgramKind::Normal, 2, QStringLiteral("Heure"), std::nullopt},
        {ProgramKind::Normal, 3, QStringLiteral("Promotion solaire"),
         daily(monday.addDays(2), monday.addDays(12), QTime(8, 0), QTime(20, 0))},
        {ProgramKind::Normal, 4, QStringLiteral("Joyeuses fêtes"),
         ItemRun{QDate(2024, 12, 20), QDate(2025, 1, 2), QTime(0, 0), QTime(23, 55), true}},
        {ProgramKind::Duty, 1, QStringLiteral("Pharmacie de garde"), std::nullopt},
    };
    auto w = std::make_unique<TfrmWeek>();
    w->setSources(sources, monday);
    return w;
}

} // namespace cross
