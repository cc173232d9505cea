#pragma once

#include <QWidget>
#include <memory>

namespace cross {

// The programs' windows with demonstration data, for screenshots.

// The display selection over four known displays: two LD0 displays ticked,
// so synchronising is offered and answered "yes", an LD1 display and a GB0
// display of other families.
std::unique_ptr<QWidget> DemoRegeditShow();

} // namespace cross
