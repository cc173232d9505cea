/*
 * Builds schedule windows filled with sample data. sendStepDemo runs a fill callback into an
 * IniDocument, saves it as the settings file of a DemoFolder, makes a form over that file and
 * loads it as a send would, then creates the window over the form and a new send list. The folder,
 * send list and form are created with new inside Kept wrappers and handed to the window through
 * keepWith. DemoPharmacyHours sets the model's fields and switch-off directly.
 */
#include "schedules/ui/ScheduleDemos.h"

#include "link/SendDatabase.h"
#include "schedules/TwoDigits.h"
#include "schedules/ui/OpeningHoursWindow.h"
#include "schedules/ui/SpecialDaysWindow.h"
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
    // The file is saved before the form is made over its path and loaded.
    auto* form = new Kept<Form>(folder->value.settings());
    load(form->value);
    auto w = std::make_unique<Window>(form->value, send->value);
    folder->keepWith(w.get());
    send->keepWith(w.get());
    form->keepWith(w.get());
    return w;
}

} // namespace

OpeningHours DemoPharmacyHours() {
    OpeningHours m;
    // Days 1 to 6 get 09–12 and 14–19, day 6 ending at 17; the switch-off minute is not picked and
    // stays at the model's own value.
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

std::unique_ptr<QWidget> DemoTimeForm() {
    return sendStepDemo<TtimeForm, OpeningHoursForm>(
        [](IniDocument& ini) { DemoPharmacyHours().writeKeys(ini); });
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
        // Each point gets its date (today plus `days`, at midnight) and its hour and minute in
        // edits 2p-1 and 2p; e.g. point 3 is today+21 with twoDigits(8) and twoDigits(0) in edits
        // 5 and 6.
        for (const auto& p : points) {
            m.setPicker(p.point, QDateTime(today.addDays(p.days), QTime(0, 0)));
            m.setEdit(2 * p.point - 1, twoDigits(p.hour));
            m.setEdit(2 * p.point, twoDigits(p.minute));
        }
        // Period 3 covers points 5 and 6, both today+35 at 08:00.
        m.setChecked(3, true);
        m.writeKeys(ini);
    });
}

} // namespace cross
