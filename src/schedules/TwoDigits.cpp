/*
 * Converts hour and minute field text to numbers and to fixed two-digit strings. padField rejects
 * any character that is not a digit, then relies on twoDigits for the 0..99 range check and the
 * zero padding.
 */
#include "schedules/TwoDigits.h"

namespace cross {

int fieldValue(const QString& text) {
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? v : 0;
}

QString twoDigits(int value) {
    if (value < 0 || value > 99)
        return QStringLiteral("00");
    // Zero-filled to width 2, so 7 gives "07".
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

QString padField(const QString& text) {
    const QString t = text.trimmed();
    bool ok = false;
    const int v = t.toInt(&ok);
    // Signs and blanks would pass toInt; only plain digits are kept.
    for (const QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            ok = false;
    return ok ? twoDigits(v) : QStringLiteral("00");
}

} // namespace cross
