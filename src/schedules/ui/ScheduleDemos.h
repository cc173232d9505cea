#pragma once

#include "schedules/OpeningHours.h"

#include <QWidget>
#include <memory>

namespace cross {

// The schedule windows with demonstration data, for screenshots: each one
// owns its data (a settings file in a temporary folder, a send list, a
// program) and is ready to be shown.

// Opening hours: a pharmacy's week with a nightly switch-off.
std::unique_ptr<QWidget> DemoTimeForm();
// Special days: two duty periods in the coming weeks and a frozen third.
std::unique_ptr<QWidget> DemoNewTime();
// A pharmacy's week: 09:00-12:00 and 14:00-19:00 (Saturday until 17:00),
// Sunday Non-Stop, switched off from 21:00 to 07:30.
OpeningHours DemoPharmacyHours();

} // namespace cross
