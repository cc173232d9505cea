#pragma once

#include <QWidget>
#include <memory>

namespace cross {

// The programs' windows with demonstration data, for screenshots.

// The date window of an item shown from 25 December to 2 January.
std::unique_ptr<QWidget> DemoFDTsel();
// The week at a glance of a pharmacy's week from Monday 2 June 2025: the
// opening hours, a switch-off, a duty night overlapping Friday's opening,
// items with and without date windows, one of them over.
std::unique_ptr<QWidget> DemoWeek();

} // namespace cross
