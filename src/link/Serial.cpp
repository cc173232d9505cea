#include "link/Serial.h"

namespace cross {

bool isValidSerial(const QString& serial) {
    if (serial.size() != kSerialLength)
        return false;
    for (const QChar c : serial)
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            return false;
    return true;
}

} // namespace cross
