#pragma once

#include <QWidget>
#include <memory>

namespace cross {

class HistoryDatabase;

// A few weeks of a pharmacy's sends: programs, clock, brightness and
// opening hours, each with its displays and how it ended. False when it
// cannot be written.
bool WriteDemoHistory(HistoryDatabase& db);

// The history window over that history, with its own data in a temporary
// folder, for screenshots.
std::unique_ptr<QWidget> DemoHistory();

} // namespace cross
