#pragma once

#include <QString>

namespace cross {

// A display serial number is 10 ASCII characters, such as "LD010-0006"; the
// first three name the sign's model.
inline constexpr int kSerialLength = 10;

// Any 10 printable ASCII characters: what the frames can carry.
bool isValidSerial(const QString& serial);

// The form a display's serial number has: two letters, three digits, "-",
// four digits ("LD010-0006").
bool isSerialFormat(const QString& serial);

} // namespace cross
