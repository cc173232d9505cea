/*
 * Checks raw schedule bytes against the shapes the sign accepts. Each check returns an empty text
 * when the data fits and a reason otherwise, and both fixed-length checks share one digits helper.
 */
#include "schedules/ScheduleDataCheck.h"

#include "schedules/OpeningHours.h"
#include "schedules/SpecialDays.h"

#include <algorithm>

namespace cross {

namespace {

bool allDigits(const QByteArray& data) {
    return std::all_of(data.begin(), data.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Empty data counts as all digits, so only the length is reported, e.g. "must be 72 digits (got 0
// characters)".
QString digitsProblem(const QByteArray& data, int length) {
    if (data.size() == length && allDigits(data))
        return QString();
    return QStringLiteral("must be %1 digits (got %2 characters%3)")
        .arg(length)
        .arg(data.size())
        .arg(allDigits(data) ? QString() : QStringLiteral(", not all digits"));
}

} // namespace

QString timenessProblem(const QByteArray& data) {
    return digitsProblem(data, kTimenessLength);
}

QString dutyDataProblem(const QByteArray& data) {
    return digitsProblem(data, kDutyDataLength);
}

QString switchTimeProblem(const QByteArray& time) {
    // Tested first because its hour 24 would fail the 0..23 rule below.
    if (time == "2400")
        return QString();
    if (time.size() == 4 && allDigits(time) && time.left(2).toInt() <= 23 &&
        time.mid(2).toInt() <= 59)
        return QString();
    return QStringLiteral("must be a time HHMM (0000 to 2359) or 2400 (got \"%1\")")
        .arg(QString::fromLatin1(time));
}

} // namespace cross
