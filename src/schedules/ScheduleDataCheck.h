#pragma once

#include <QByteArray>
#include <QString>

namespace cross {

// Schedule data given as it stands (scripts, support) rather than built by
// the schedule models: what the sign would receive is checked first. Each
// returns what is wrong, or an empty text when the data can be sent.

// `Timeness` of a normal program (0xDB): 112 digits, 16 per day.
QString timenessProblem(const QByteArray& data);
// Duty data (0xDD): 72 digits, twelve per point.
QString dutyDataProblem(const QByteArray& data);
// `TimeStop` / `TimeStart` (0xA5 / 0xA6): hour and minute as four digits,
// or "2400" for no switch-off.
QString switchTimeProblem(const QByteArray& time);

} // namespace cross
