#pragma once

#include <QString>

namespace cross {

// A display serial number is 10 ASCII characters, such as "LD010-0006"; the
// first three name the sign's model.
inline constexpr int kSerialLength = 10;

bool isValidSerial(const QString& serial);

} // namespace cross
