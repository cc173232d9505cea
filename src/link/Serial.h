#pragma once

#include <QString>

namespace cross {

// A display serial number is 10 ASCII characters, such as "LD010-0006"; the
// first three name the sign's model.
inline constexpr int kSerialLength = 10;

// Any 10 printable ASCII characters: what a frame can carry.
bool isValidSerial(const QString& serial);

// The form of a display's serial: two letters, three digits, "-", four
// digits ("LD010-0006"). Only displays named so are sent to.
bool IsDisplaySerial(const QString& serial);

} // namespace cross
