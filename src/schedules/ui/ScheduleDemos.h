#pragma once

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
// The date window of an item shown from 25 December to 2 January.
std::unique_ptr<QWidget> DemoFDTsel();
// The week at a glance of a pharmacy's week from Monday 2 June 2025: the
// opening hours, a switch-off, a duty night overlapping Friday's opening,
// items with and without date windows, one of them over.
std::unique_ptr<QWidget> DemoWeek();

} // namespace cross
