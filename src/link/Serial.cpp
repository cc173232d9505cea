/*
 * Two checks for a 10-character display serial: one for any printable ASCII that a frame can
 * carry, and one for the strict letter, digit and dash form.
 */
#include "link/Serial.h"

namespace cross {

bool isValidSerial(const QString& serial) {
    if (serial.size() != kSerialLength)
        return false;
    // Only 0x20 to 0x7E pass: "LD010-0006" is accepted, while a 9-character string or one that
    // contains a tab is refused.
    for (const QChar c : serial)
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            return false;
    return true;
}

bool isSerialFormat(const QString& serial) {
    // One pattern character per position: L letter, D digit, '-' itself.
    static constexpr char kPattern[] = "LLDDD-DDDD";
    if (serial.size() != kSerialLength)
        return false;
    // For "LD010-0006", positions 0 and 1 must be letters, 2 to 4 digits, 5 a dash and 6 to 9
    // digits. Lower-case letters pass as well, so "ld010-0006" is accepted.
    for (int i = 0; i < kSerialLength; ++i) {
        const char16_t c = serial[i].unicode();
        const bool ok = kPattern[i] == 'L'   ? (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')
                        : kPattern[i] == 'D' ? c >= '0' && c <= '9'
                                             : c == '-';
        if (!ok)
            return false;
    }
    return true;
}

} // namespace cross
