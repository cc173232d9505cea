#include "link/Serial.h"

#include <string_view>

namespace cross {

namespace {
// The serial's form, one character per position: L a capital letter, D a
// digit, anything else itself.
constexpr std::string_view kSerialForm = "LLDDD-DDDD";
static_assert(kSerialForm.size() == size_t(kSerialLength));
} // namespace

bool isValidSerial(const QString& serial) {
    if (serial.size() != kSerialLength)
        return false;
    for (const QChar c : serial)
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            return false;
    return true;
}

bool IsDisplaySerial(const QString& serial) {
    if (serial.size() != kSerialLength)
        return false;
    for (int i = 0; i < kSerialLength; ++i) {
        const char16_t c = serial[i].unicode();
        const char form = kSerialForm[size_t(i)];
        const bool ok = form == 'L'   ? (c >= u'A' && c <= u'Z')
                        : form == 'D' ? (c >= u'0' && c <= u'9')
                                      : c == char16_t(form);
        if (!ok)
            return false;
    }
    return true;
}

} // namespace cross
