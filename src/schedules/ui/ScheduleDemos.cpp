#include "schedules/ui/ScheduleDemos.h"

#include "link/SendDatabase.h"
#include "schedules/TwoDigits.h"
#include "schedules/ui/ItemDateWindowDialog.h"
#include "schedules/ui/OpeningHoursWindow.h"
#include "schedules/ui/SpecialDaysWindow.h"
#include "schedules/ui/WeekWindow.h"
#include "settings/IniFile.h"
#include "settings/ui/DemoFolder.h"
#include "settings/ui/Kept.h"

#include <functional>

namespace cross {

namespace {

// The forms loaded as a send loads them before it shows their window.
void load(OpeningHoursForm& form) {
    form.FormShow();
}
void load(SpecialDaysForm& form) {
    form.FormShow(QDateTime::currentDateTime());
}

// A send step window over its own form, send list and a settings file
// written by `fill`.
template <typename Window, typename Form>
std::unique_ptr<QWidget> sendStepDemo(const std::function<void(IniDocument&)>& fill) {
    auto* folder = new Kept<DemoFolder>();
    auto* send = new Kept<SendDatabase>();
    IniDocument ini;
    fill(ini);
    ini.save(folder->value.settings());
    auto* form = new Kept<Form>(folder->value.settings());
    load(form->value);
    auto w = std::make_unique<Window>(form->value, send->value);
    folder->keepWith(w.get());
    send->keepWith(w.get());
    form->keepWith(w.get());
    return w;
}

// A pharmacy's week: 09:00-12:00 and 14:00-19:00 (Saturday until 17:00),
// Sunday Non-Stop, switched off from 21:00 to 07:30.
OpeningHours pharmacyHours() {
    OpeningHours m;
    for (int d = 1; d <= 6; ++d) {
        m.SetTime(fieldNumber(d, DayField::P1SH), 9);
        m.SetTime(fieldNumber(d, DayField::P1EH), 12);
        m.SetTime(fieldNumber(d, DayField::P2SH), 14);
        m.SetTime(fieldNumber(d, DayField::P2EH), d == 6 ? 17 : 19);
    }
    m.setNonStop(7, true);
    m.setSwitchOff(true);
    m.pickSwitchOffHour(21);
    m.pickSwitchOnHour(7);
    m.pickSwitchOnMinute(30);
    return m;
}

} // namespace

std::unique_ptr<QWidget> DemoTimeForm() {
    return sendStepDemo<TtimeForm, OpeningHoursForm>(
        [](IniDocument& ini) { pharmacyHours().writeKeys(ini); });
}

std::unique_ptr<QWidget> DemoNewTime() {
    return sendStepDemo<TnewTime, SpecialDaysForm>([](IniDocument& ini) {
        const QDate today = QDate::currentDate();
        SpecialDays m;
        // Point, days from today, hour, minute.
        const struct {
            int point, days, hour, minute;
        } points[] = {{1, 7, 19, 0},  {2, 8, 9, 0},  {3, 21, 8, 0},
                      {4, 22, 20, 0}, {5, 35, 8, 0}, {6, 35, 8, 0}};
        for (const auto& p : points) {
            m.setPicker(p.point, QDateTime(today.addDays(p.days), QTime(0, 0)));
            m.setEdit(2 * p.point - 1, twoDigits(p.hour));
            m.setEdit(2 * p.point, twoDigits(p.minute));
        }
        m.setChecked(3, true);
        m.writeKeys(ini);
    });
}

std::unique_ptr<QWidget> DemoFDTsel() {
    auto* windows = new Kept<TheDateAndTime>();
    TheDateAndTime& dates = windows->value;
    ItemDateWindow window = ItemDateWindow::show(dates, 0, QDate(2021, 12, 25));
    window.setNonStop(true, &dates);
    window.clickEndDay(QDate(2022, 1, 2));
    window.SetTime(ItemDateWindow::SH, 8);
    window.SetTime(ItemDateWindow::SM, 30);
    window.SetTime(ItemDateWindow::EH, 19);
    window.SetTime(ItemDateWindow::EM, 0);
    window.accept(&dates, 0);
    auto w = std::make_unique<TFDTsel>(dates);
    w->setToday([] { return QDate(2021, 12, 20); });
    w->setSlot(0);
    windows->keepWith(w.get());
    return w;
}

std::unique_ptr<QWidget> DemoWeek() {
    const QDate monday(2025, 6, 2);
    WeekSources sources;
    sources.hours = pharmacyHours();
    // A duty night from Friday 18:00 to Saturday 09:00; the others unused.
    SpecialDays& duty = sources.duty;
    const QDate friday = monday.addDays(4);
    const struct {
        int point;
        QDate date;
        int hour;
    } points[] = {{1, friday, 18}, {2, friday.addDays(1), 9},
                  {3, friday, 0},  {4, friday, 0},
                  {5, friday, 0},  {6, friday, 0}};
    for (const auto& p : points) {
        duty.setPicker(p.point, QDateTime(p.date, QTime(0, 0)));
        duty.setEdit(2 * p.point - 1, twoDigits(p.hour));
        duty.setEdit(2 * p.point, QStringLiteral("00"));
    }
    const auto daily = [](QDate first, QDate last, QTime start, QTime end) {
        return ItemRun{first, last, start, end, false};
    };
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
