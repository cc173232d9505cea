/*
 * Keeps the six dated points of a duty program's special days in order and renders them three
 * ways: 72 digits for the sign, the 87-character stored string and the settings keys. FormShow and
 * Writeini fill a copy of the model and assign it only after every date has parsed, so a bad date
 * leaves the model unchanged. pick and setDate change one point, then cascadeFrom copies
 * neighbours to restore the order from that point on.
 */
#include "schedules/SpecialDays.h"

#include "link/SendDatabase.h"
#include "schedules/TwoDigits.h"
#include "settings/IniFile.h"
#include "settings/SettingsKeys.h"

#include <QLoggingCategory>
#include <optional>

namespace cross {
namespace {

Q_LOGGING_CATEGORY(lcSpecialDays, "crossdesk.schedules")

inline constexpr std::string_view kYearKey = "SpecialTimeYear";
inline constexpr std::string_view kTimeKey = "SpecialTime";
inline constexpr std::string_view kCheckKey = "SpecialTimeCheck";
inline constexpr std::string_view kEditDefault = "00";

// Neutral start before the first show; every view shows the model first.
const QDateTime kUnsetPicker{QDate(2000, 1, 1), QTime(0, 0)};

// Each date takes ten characters, so the six dates fill positions 0..59 of the time string, where
// Writeini reads them back.
QString dateText(const QDate& d) {
    // A picker always holds a valid date from 1 to 9999; keep the width
    // fixed even if not.
    if (!d.isValid() || d.year() < 1 || d.year() > 9999)
        return QStringLiteral("01-01-2000");
    return d.toString(QLatin1StringView(kSpecialDateFormat));
}

// Gives the eight date digits of each point's twelve in DutyData; the fallback keeps that width
// for a date outside years 1..9999.
QString dutyDate(const QDate& d) {
    if (!d.isValid() || d.year() < 1 || d.year() > 9999)
        return QStringLiteral("20000101");
    return d.toString(QStringLiteral("yyyyMMdd"));
}

// Rejects empty parts and any non-digit, such as a space or a sign, which toInt alone could accept
// or turn into 0.
std::optional<int> strictInt(const QString& s) {
    if (s.isEmpty())
        return std::nullopt;
    for (const QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    return s.toInt();
}

QString dateFailure(const QString& timestring) {
    return QStringLiteral("time:") + timestring + QLatin1Char('\n') +
           QLatin1StringView(kSpecialDateFormat);
}

} // namespace

QDate parseSpecialDate(const QString& text) {
    const QStringList parts = text.trimmed().split(QLatin1Char('-'));
    if (parts.size() != 3)
        return {};
    const auto a = strictInt(parts[0]), b = strictInt(parts[1]), c = strictInt(parts[2]);
    if (!a || !b || !c)
        return {};
    // Day-month-year is the window's form; a four-digit first part is the
    // year-month-day default the settings object writes.
    if (parts[0].size() == 4 && parts[2].size() <= 2)
        return QDate(*a, *b, *c);
    // Otherwise only day-month-year with a four-digit year is taken, so "5-3-24" is refused. An
    // impossible day such as 31-02 yields an invalid QDate from the constructor.
    if (parts[2].size() != 4)
        return {};
    return QDate(*c, *b, *a);
}

SpecialDays::SpecialDays() {
    m_pickers.fill(kUnsetPicker);
    m_edits.fill(qs(kEditDefault));
}

SpecialDaysResult SpecialDays::FormShow(const IniDocument& ini, const QDateTime& now) {
    const QString time = qs(kTime);
    // Works on a copy: the early return below leaves *this untouched when any stored date fails to
    // parse.
    SpecialDays next = *this;
    for (int p = 1; p <= kSpecialPointCount; ++p) {
        const QString key = indexedKey(kYearKey, p);
        if (!ini.hasKey(time, key)) {
            next.m_pickers[size_t(p - 1)] = now; // a missing date counts as past
            continue;
        }
        const QDate d = parseSpecialDate(ini.readString(time, key));
        if (!d.isValid())
            return {false, QLatin1StringView(kSpecialDateFormat)};
        // A date from today on is kept at midnight; an earlier one becomes now, with its current
        // time of day, just as a missing key does.
        next.m_pickers[size_t(p - 1)] = d >= now.date() ? QDateTime(d, QTime(0, 0)) : now;
    }
    for (int n = 1; n <= kSpecialEditCount; ++n)
        next.m_edits[size_t(n - 1)] =
            ini.readString(time, indexedKey(kTimeKey, n), qs(kEditDefault));
    for (int k = 1; k <= kSpecialPeriodCount; ++k)
        next.m_checked[size_t(k - 1)] = ini.readInteger(time, indexedKey(kCheckKey, k), 0) != 0;
    *this = next;
    return {};
}

// Orders by date, then by hour field, then by minute field. Equal points are not later, so a tie
// copies nothing in the cascade.
bool SpecialDays::later(int a, int b) const {
    const QDate da = date(a), db = date(b);
    if (da != db)
        return da > db;
    const int ha = fieldValue(edit(2 * a - 1)), hb = fieldValue(edit(2 * b - 1));
    if (ha != hb)
        return ha > hb;
    return fieldValue(edit(2 * a)) > fieldValue(edit(2 * b));
}

void SpecialDays::copyPoint(int from, int to) {
    m_pickers[size_t(to - 1)] = m_pickers[size_t(from - 1)];
    m_edits[size_t(2 * to - 2)] = m_edits[size_t(2 * from - 2)];
    m_edits[size_t(2 * to - 1)] = m_edits[size_t(2 * from - 1)];
}

void SpecialDays::cascadeFrom(int point) {
    // Each step first copies point i onto i+1 when i is later, then copies i-1 onto i when i-1 is
    // later. Moving point 3 before point 2 therefore makes point 3 a copy of point 2 at i = 3.
    // Points before point-1 are not compared.
    for (int i = point; i <= kSpecialPointCount; ++i) {
        if (i < kSpecialPointCount && later(i, i + 1))
            copyPoint(i, i + 1);
        if (i > 1 && later(i - 1, i))
            copyPoint(i - 1, i);
    }
}

void SpecialDays::pick(int editNumber, int value) {
    if (editNumber < 1 || editNumber > kSpecialEditCount)
        return;
    m_edits[size_t(editNumber - 1)] = twoDigits(value);
    const int point = (editNumber + 1) / 2;
    // A start field sets the end of its period to the new start.
    if (point % 2 == 1) {
        m_edits[size_t(2 * point)] = m_edits[size_t(2 * point - 2)];
        m_edits[size_t(2 * point + 1)] = m_edits[size_t(2 * point - 1)];
    }
    cascadeFrom(point);
}

void SpecialDays::setDate(int point, const QDate& date) {
    // Out-of-range points and invalid dates are ignored; setDate keeps the picker's time of day.
    if (point < 1 || point > kSpecialPointCount || !date.isValid())
        return;
    m_pickers[size_t(point - 1)].setDate(date);
    cascadeFrom(point);
}

QByteArray SpecialDays::DutyData() const {
    QByteArray out;
    out.reserve(kDutyDataLength);
    for (int p = 1; p <= kSpecialPointCount; ++p) {
        // An even point of a checked period is sent from its start point: with chk2 set, point 4
        // repeats point 3's date, hour and minute.
        const bool frozenEnd = p % 2 == 0 && checked(p / 2);
        const int src = frozenEnd ? p - 1 : p;
        out += (dutyDate(date(src)) + padField(edit(2 * src - 1)) + padField(edit(2 * src)))
                   .toLatin1();
    }
    return out;
}

QString SpecialDays::CurrentTimeString() const {
    // Uses the layout that Writeini reads back: six dates at 0..59, twelve fields at 60..83 and
    // three check digits at 84..86.
    QString s;
    s.reserve(kSpecialTimeStringLength);
    for (int p = 1; p <= kSpecialPointCount; ++p)
        s += dateText(date(p));
    for (const QString& e : m_edits)
        s += padField(e);
    for (bool c : m_checked)
        s += c ? QLatin1Char('1') : QLatin1Char('0');
    return s;
}

void SpecialDays::writeKeys(IniDocument& ini) const {
    const QString time = qs(kTime);
    for (int p = 1; p <= kSpecialPointCount; ++p)
        ini.writeString(time, indexedKey(kYearKey, p), dateText(date(p)));
    for (int n = 1; n <= kSpecialEditCount; ++n)
        ini.writeString(time, indexedKey(kTimeKey, n), edit(n));
    for (int k = 1; k <= kSpecialPeriodCount; ++k)
        ini.writeString(time, indexedKey(kCheckKey, k),
                        checked(k) ? QStringLiteral("1") : QStringLiteral("0"));
}

QStringList SpecialDays::hourItems() {
    QStringList items;
    for (int h = 0; h <= 23; ++h)
        items << twoDigits(h);
    return items;
}

QStringList SpecialDays::minuteItems() {
    QStringList items;
    for (int m = 0; m <= 55; m += 5)
        items << twoDigits(m);
    return items;
}

SpecialDaysResult Writeini(SpecialDays& model, const QString& timestring,
                           const QString& settingsPath) {
    // Returns ok with nothing changed; this includes the empty string.
    if (!timestring.contains(QLatin1Char('-')))
        return {};
    if (timestring.size() != kSpecialTimeStringLength)
        return {false, dateFailure(timestring)};
    SpecialDays next = model;
    for (int p = 1; p <= kSpecialPointCount; ++p) {
        const QDate d = parseSpecialDate(timestring.mid(10 * (p - 1), 10));
        if (!d.isValid())
            return {false, dateFailure(timestring)};
        next.m_pickers[size_t(p - 1)].setDate(d);
    }
    for (int n = 1; n <= kSpecialEditCount; ++n)
        next.m_edits[size_t(n - 1)] = timestring.mid(60 + 2 * (n - 1), 2);
    for (int k = 1; k <= kSpecialPeriodCount; ++k) {
        const QChar c = timestring[84 + k - 1];
        // Digits 1..9 check the period; '0' or any other character clears it.
        next.m_checked[size_t(k - 1)] = c >= QLatin1Char('1') && c <= QLatin1Char('9');
    }
    // The model is assigned before the write, so a failed write returns false with the model
    // already restored.
    model = next;
    const IniUpdate written =
        updateIniFile(settingsPath, [&](IniDocument& ini) { model.writeKeys(ini); });
    if (!written.ok)
        return {false, written.error};
    return {};
}

QString ValidateSpecialDays(const SpecialDays& model, SendDatabase& send,
                            const QString& settingsPath, bool* saved) {
    // Timeness is filled before the write, so the send data is set even when saving fails; the
    // failure is only logged and reported through saved.
    send.Timeness = model.DutyData();
    const IniUpdate written =
        updateIniFile(settingsPath, [&](IniDocument& ini) { model.writeKeys(ini); });
    const bool ok = written.ok;
    if (!ok)
        qCWarning(lcSpecialDays) << written.error;
    if (saved)
        *saved = ok;
    return model.CurrentTimeString();
}

SpecialDaysResult SpecialDaysForm::FormShow(const QDateTime& now) {
    const SpecialDaysResult r = m_model.FormShow(IniDocument::load(m_path), now);
    if (r.ok)
        m_currentTimeString = m_model.CurrentTimeString();
    m_notValidated = true;
    return r;
}

bool SpecialDaysForm::Validate(SendDatabase& send) {
    bool saved = false;
    m_currentTimeString = ValidateSpecialDays(m_model, send, m_path, &saved);
    m_notValidated = false;
    return saved;
}

SpecialDaysForm::Closed SpecialDaysForm::FormClose() {
    // cancelSend is true only when FormShow ran with no Validate since. Clearing the mark means a
    // second close does not cancel.
    Closed c{m_currentTimeString, m_notValidated};
    m_notValidated = false;
    return c;
}

SpecialDaysResult SpecialDaysForm::Writeini(const QString& timestring) {
    // m_currentTimeString is not rebuilt here; it follows the restored model only after the next
    // FormShow or Validate.
    return cross::Writeini(m_model, timestring, m_path);
}

} // namespace cross
