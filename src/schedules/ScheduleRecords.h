#pragma once

#include <QByteArray>
#include <cstdint>

namespace cross {

// Command bytes of the schedule records.
inline constexpr uint8_t kOpeningHoursCommand = 0xDB; // `Timeness`, normal program
inline constexpr uint8_t kSwitchOffCommand = 0xA5;    // `TimeStop`
inline constexpr uint8_t kSwitchOnCommand = 0xA6;     // `TimeStart`
inline constexpr uint8_t kDutyPeriodsCommand = 0xDD;  // `Timeness`, duty program

// A schedule record as sent inside a transfer: 0xFF 0x00, serial, command,
// data, then the `ByteSum` of the data alone, which the sign echoes.
QByteArray ScheduleRecord(const QByteArray& serial, uint8_t command, const QByteArray& data);

} // namespace cross
