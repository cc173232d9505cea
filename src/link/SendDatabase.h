#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>

namespace cross {

// The displays of the next transmission and the prepared schedule and
// brightness data, filled by the send workflow and the schedule and
// brightness windows, consumed by the exchanges and the program upload.
inline constexpr int kMaxSendDisplays = 61;

struct SendDatabase {
    int32_t Count = 0;                             // displays in Number, 0..61
    std::array<QString, kMaxSendDisplays> Number;  // serials, 10 characters each
    std::array<uint8_t, kMaxSendDisplays> Style{}; // per-display style byte (always 0)
    QByteArray Brightness;                         // brightness command bytes
    QByteArray Timeness;                           // opening-hours or duty-period data
    QByteArray TimeStop;                           // switch-off time, four digits or "2400"
    QByteArray TimeStart;                          // switch-on time, four digits or "2400"

    // Appends a display; false when the list is full.
    bool append(const QString& serial, uint8_t style = 0) {
        if (Count >= kMaxSendDisplays)
            return false;
        Number[size_t(Count)] = serial;
        Style[size_t(Count)] = style;
        ++Count;
        return true;
    }
};

} // namespace cross
