/*
 * Models the weekly opening-hours form: two periods a day held as hour and minute texts, a
 * non-stop flag per day, and an optional nightly switch-off with its switch-on time. Day d's
 * period 1 takes fields 4d−3..4d and period 2 takes 4d+25..4d+28; fieldNumber, dayOfField and
 * roleOfField convert between field numbers and (day, role) through kDayFields. SetTime and the
 * switch-off pickers keep a day's moments in order and the switch-off no earlier than the latest
 * closing. The model is read from and written to the settings file, turned into the sign's
 * Timeness, TimeStop and TimeStart, and flattened into a time string that applyTimeString reads
 * back.
 */
#include "schedules/OpeningHours.h"

#include "link/SendDatabase.h"
#include "schedules/TwoDigits.h"
#include "settings/IniFile.h"
#include "settings/SettingsKeys.h"

#include <QLoggingCategory>
#include <algorithm>
#include <string_view>

namespace cross {
namespace {

Q_LOGGING_CATEGORY(lcOpeningHours, "crossdesk.schedules")

// One row per field of a day, in row order: the offset of its field number
// from 4 × day, its key and the window's default.
struct DayFieldDef {
    DayField role;
    int offset;
    std::string_view prefix;
    int period;
    std::string_view windowDefault;
};

// defOf indexes these rows by DayField value, and momentOf pairs them by that value, so row order
// must match the enum from P1SH to P2EM. The offsets give day 1 fields 1–4 and 29–32, and day 7
// fields 25–28 and 53–56.
inline constexpr std::array kDayFields{
    DayFieldDef{DayField::P1SH, -3, "starth", 1, "09"},
    DayFieldDef{DayField::P1SM, -2, "startm", 1, "00"},
    DayFieldDef{DayField::P1EH, -1, "endh", 1, "17"},
    DayFieldDef{DayField::P1EM, 0, "endm", 1, "00"},
    DayFieldDef{DayField::P2SH, 25, "starth", 2, "09"},
    DayFieldDef{DayField::P2SM, 26, "startm", 2, "00"},
    DayFieldDef{DayField::P2EH, 27, "endh", 2, "17"},
    DayFieldDef{DayField::P2EM, 28, "endm", 2, "00"},
};

const DayFieldDef& defOf(DayField f) {
    return kDayFields[size_t(f)];
}

// The switch-off keys with the window's defaults, in the order written.
struct SwitchOffDef {
    std::string_view key;
    std::string_view windowDefault;
};
inline constexpr std::string_view kNormalCheck = "NormalCheck";
// Used by position in the constructor, FormShow and writeKeys: close hour, close minute, start
// hour, start minute.
inline constexpr std::array kSwitchOffKeys{
    SwitchOffDef{"NormalCloseth", "18"}, // edt1
    SwitchOffDef{"NormalClosetm", "00"}, // edt2
    SwitchOffDef{"NormalStartth", "09"}, // rzdt1
    SwitchOffDef{"NormalStarttm", "00"}, // rzdt2
};

// The sign's pattern for a day open without interruption.
inline constexpr std::string_view kNonStopDay = "0000235923590000";
// Sent as both TimeStop and TimeStart when switch-off is not checked.
inline constexpr std::string_view kNoSwitchOff = "2400";

QByteArray ascii(const QString& s) {
    return s.toLatin1();
}
QChar flagChar(bool on) {
    return on ? QLatin1Char('1') : QLatin1Char('0');
}
// Any digit 1–9 reads as on; '0' or any other character reads as off.
bool flagFromChar(QChar c) {
    return c >= QLatin1Char('1') && c <= QLatin1Char('9');
}

} // namespace

int fieldNumber(int day, DayField field) {
    return 4 * day + defOf(field).offset;
}

// Numbers up to 28 are period 1 and higher ones period 2: 5 gives (5+3)/4 = 2, and 29 gives
// (29−25)/4 = 1.
int dayOfField(int number) {
    return number <= 28 ? (number + 3) / 4 : (number - 25) / 4;
}

DayField roleOfField(int number) {
    // The offset left after 4 × day picks the row: 29 − 4 = 25 is P2SH. An offset no row has falls
    // back to P1SH.
    const int offset = number - 4 * dayOfField(number);
    for (const DayFieldDef& d : kDayFields)
        if (d.offset == offset)
            return d.role;
    return DayField::P1SH;
}

std::optional<int> nextFieldInRow(int number) {
    const int role = int(roleOfField(number));
    // The row runs across both periods: field 4 (P1EM of day 1) is followed by 29 (P2SH of day 1),
    // and P2EM ends it.
    if (role + 1 >= int(kDayFields.size()))
        return std::nullopt;
    return fieldNumber(dayOfField(number), DayField(role + 1));
}

QStringList hourPickerItems() {
    QStringList items;
    for (int h = 0; h <= 23; ++h)
        items << QString::number(h);
    return items;
}

QStringList minutePickerItems() {
    QStringList items;
    // Twelve items in five-minute steps from 0 to 55, unpadded like the hour items.
    for (int m = 0; m <= 55; m += 5)
        items << QString::number(m);
    return items;
}

QString openingFieldKey(int number) {
    const DayFieldDef& d = defOf(roleOfField(number));
    return dayPeriodKey(d.prefix, dayOfField(number), d.period);
}

// Window defaults: both periods 09:00 to 17:00 on every day, switch-off at 18:00 and switch-on at
// 09:00.
OpeningHours::OpeningHours() {
    for (int n = 1; n <= kOpeningFieldCount; ++n)
        m_fields[size_t(n - 1)] = qs(defOf(roleOfField(n)).windowDefault);
    m_closeHour = qs(kSwitchOffKeys[0].windowDefault);
    m_closeMinute = qs(kSwitchOffKeys[1].windowDefault);
    m_startHour = qs(kSwitchOffKeys[2].windowDefault);
    m_startMinute = qs(kSwitchOffKeys[3].windowDefault);
}

OpeningHours OpeningHours::FormShow(const IniDocument& ini) {
    OpeningHours m;
    const QString time = qs(kTime);
    // Each absent key falls back to the constructor's default; the non-stop flags and NormalCheck
    // default to off.
    for (int n = 1; n <= kOpeningFieldCount; ++n)
        m.m_fields[size_t(n - 1)] = ini.readString(time, openingFieldKey(n), m.field(n));
    for (int d = 1; d <= 7; ++d)
        m.m_nonStop[size_t(d - 1)] = ini.readBool(time, dayKey("non-stop", d), false);
    m.m_switchOff = ini.readBool(time, qs(kNormalCheck), false);
    std::array<QString*, 4> texts{&m.m_closeHour, &m.m_closeMinute, &m.m_startHour,
                                  &m.m_startMinute};
    for (size_t i = 0; i < texts.size(); ++i)
        *texts[i] = ini.readString(time, qs(kSwitchOffKeys[i].key), *texts[i]);
    return m;
}

void OpeningHours::setSwitchOffTexts(const QString& offHour, const QString& offMinute,
                                     const QString& onHour, const QString& onMinute) {
    m_closeHour = offHour;
    m_closeMinute = offMinute;
    m_startHour = onHour;
    m_startMinute = onMinute;
}

int OpeningHours::valueOf(int number) const {
    return fieldValue(field(number));
}

void OpeningHours::set(int day, DayField f, int v) {
    m_fields[size_t(fieldNumber(day, f) - 1)] = twoDigits(v);
}

namespace {

// A day's four moments in order (period 1 start and end, period 2 start and
// end), as the hour and minute fields that hold them.
struct DayMoment {
    DayField hour;
    DayField minute;
};
inline constexpr std::array kDayMoments{
    DayMoment{DayField::P1SH, DayField::P1SM},
    DayMoment{DayField::P1EH, DayField::P1EM},
    DayMoment{DayField::P2SH, DayField::P2SM},
    DayMoment{DayField::P2EH, DayField::P2EM},
};

// A moment's hour and minute rows are adjacent, so halving the enum value gives the moment: P1EH
// and P1EM give 1, P2SH gives 2.
size_t momentOf(DayField f) {
    return size_t(f) / 2;
}

} // namespace

int OpeningHours::minutesOf(int day, size_t moment) const {
    return value(day, kDayMoments[moment].hour) * 60 + value(day, kDayMoments[moment].minute);
}

void OpeningHours::setMinutes(int day, size_t moment, int minutes) {
    set(day, kDayMoments[moment].hour, minutes / 60);
    set(day, kDayMoments[moment].minute, minutes % 60);
}

void OpeningHours::SetTime(int number, int v) {
    if (number < 1 || number > kOpeningFieldCount)
        return;
    // Numbers outside the field range are ignored above, so dayOfField and roleOfField always get
    // a real field here.
    const int d = dayOfField(number);
    const DayField picked = roleOfField(number);
    set(d, picked, v);
    // The moments of a day follow each other. Only those the picked moment
    // passed move, onto it: later ones it now follows up, earlier ones it
    // now precedes down. Everything else keeps what the user chose.
    const size_t at = momentOf(picked);
    // Example: a day at 09:00, 12:00, 14:00 and 18:00. Picking 15 for the period 1 end hour gives
    // 15:00. The period 2 start at 14:00 now precedes it and moves to 15:00, while 09:00 and 18:00
    // stay.
    const int now = minutesOf(d, at);
    for (size_t m = 0; m < kDayMoments.size(); ++m)
        if ((m > at && minutesOf(d, m) < now) || (m < at && minutesOf(d, m) > now))
            setMinutes(d, m, now);
    // A later closing may now pass the switch-off time.
    keepSwitchOffAfterClosing();
}

void OpeningHours::copyDayToEveryDay(int day) {
    if (day < 1 || day > 7)
        return;
    for (int other = 1; other <= 7; ++other) {
        for (const DayFieldDef& f : kDayFields)
            m_fields[size_t(fieldNumber(other, f.role) - 1)] = padField(field(day, f.role));
        m_nonStop[size_t(other - 1)] = nonStop(day);
    }
    keepSwitchOffAfterClosing();
}

void OpeningHours::closeAllDay(int day) {
    if (day < 1 || day > 7)
        return;
    // Both periods empty at midnight: every moment of the day the same, as
    // a day collapsed onto its first start, so the sign stays dark that day.
    for (const DayFieldDef& f : kDayFields)
        set(day, f.role, 0);
    // A non-stop day sends a fixed pattern instead of its fields, so the flag is cleared for the
    // zeros to take effect.
    m_nonStop[size_t(day - 1)] = false;
    keepSwitchOffAfterClosing();
}

bool OpeningHours::closedAllDay(int day) const {
    if (nonStop(day))
        return false;
    // Any day whose four moments coincide counts as closed, not only one at midnight.
    for (size_t m = 1; m < kDayMoments.size(); ++m)
        if (minutesOf(day, m) != minutesOf(day, 0))
            return false;
    return true;
}

// Takes each day's period 2 end as stored, non-stop days included. Example: latest close 20:30,
// switch-off 18:00, switch-on 21:00. The switch-off becomes 20:30, and the switch-on, now later
// than that, becomes 20:30 too.
void OpeningHours::keepSwitchOffAfterClosing() {
    int latest = 0;
    for (int d = 1; d <= 7; ++d)
        latest = std::max(latest, minutesOf(d, kDayMoments.size() - 1));
    const int off = fieldValue(m_closeHour) * 60 + fieldValue(m_closeMinute);
    if (off < latest) {
        m_closeHour = twoDigits(latest / 60);
        m_closeMinute = twoDigits(latest % 60);
    }
    const int closeAt = std::max(off, latest);
    if (fieldValue(m_startHour) * 60 + fieldValue(m_startMinute) > closeAt) {
        m_startHour = m_closeHour;
        m_startMinute = m_closeMinute;
    }
}

// Hour only; pickSwitchOffMinute handles the minutes within that hour.
int OpeningHours::latestClosingHour() const {
    int latest = 0;
    for (int d = 1; d <= 7; ++d)
        latest = std::max(latest, value(d, DayField::P2EH));
    return latest;
}

void OpeningHours::pickSwitchOffHour(int hour) {
    // The hour is clamped up to the latest closing hour, then the minute is rechecked from 0: with
    // a latest close of 20:30, picking 19 gives 20:00 and then 20:30.
    m_closeHour = twoDigits(std::max(hour, latestClosingHour()));
    pickSwitchOffMinute(0);
}

void OpeningHours::pickSwitchOffMinute(int minute) {
    const int closeHour = fieldValue(m_closeHour);
    int m = minute;
    // Only days that close within the chosen hour can raise the minute.
    for (int d = 1; d <= 7; ++d)
        if (value(d, DayField::P2EH) == closeHour)
            m = std::max(m, value(d, DayField::P2EM));
    m_closeMinute = twoDigits(m);
    const int startHour = fieldValue(m_startHour);
    // A switch-on later than the new switch-off is pulled onto it.
    if (closeHour < startHour || (closeHour == startHour && m < fieldValue(m_startMinute))) {
        m_startHour = m_closeHour;
        m_startMinute = m_closeMinute;
    }
}

void OpeningHours::pickSwitchOnHour(int hour) {
    // Clamped to the switch-off hour, then minute 0 is checked against it.
    m_startHour = twoDigits(std::min(hour, fieldValue(m_closeHour)));
    pickSwitchOnMinute(0);
}

void OpeningHours::pickSwitchOnMinute(int minute) {
    // Any minute when the hour is earlier; within the switch-off hour it may not pass the
    // switch-off minute.
    if (fieldValue(m_startHour) < fieldValue(m_closeHour))
        m_startMinute = twoDigits(minute);
    else
        m_startMinute = twoDigits(std::min(minute, fieldValue(m_closeMinute)));
}

QByteArray OpeningHours::Timeness() const {
    QByteArray out;
    out.reserve(kTimenessLength);
    for (int d = 1; d <= 7; ++d) {
        // A non-stop day sends the fixed pattern; its stored fields stay as they are.
        if (nonStop(d)) {
            out += QByteArray(kNonStopDay.data(), qsizetype(kNonStopDay.size()));
            continue;
        }
        // A typed day sends its eight fields in row order, period 1 then period 2.
        for (const DayFieldDef& f : kDayFields)
            out += ascii(padField(field(d, f.role)));
    }
    return out;
}

QByteArray OpeningHours::TimeStop() const {
    if (!m_switchOff)
        return QByteArray(kNoSwitchOff.data(), qsizetype(kNoSwitchOff.size()));
    return ascii(padField(m_closeHour) + padField(m_closeMinute));
}

QByteArray OpeningHours::TimeStart() const {
    if (!m_switchOff)
        return QByteArray(kNoSwitchOff.data(), qsizetype(kNoSwitchOff.size()));
    return ascii(padField(m_startHour) + padField(m_startMinute));
}

QString OpeningHours::CurrentTimeString() const {
    QString s;
    s.reserve(kTimeStringLength);
    // applyTimeString reads back this layout: two characters per field from position 0, the seven
    // non-stop flags from 112, the switch-off flag at 119 and the four switch-off texts at 120 to
    // 127.
    for (const QString& f : m_fields)
        s += padField(f);
    for (bool on : m_nonStop)
        s += flagChar(on);
    s += flagChar(m_switchOff);
    for (const QString* t : {&m_closeHour, &m_closeMinute, &m_startHour, &m_startMinute})
        s += padField(*t);
    return s;
}

bool OpeningHours::applyTimeString(const QString& timestring) {
    // A wrong length changes nothing.
    if (timestring.size() != kTimeStringLength) {
        qCWarning(lcOpeningHours) << "time string of" << timestring.size()
                                  << "characters ignored, expected" << kTimeStringLength;
        return false;
    }
    for (int n = 1; n <= kOpeningFieldCount; ++n)
        m_fields[size_t(n - 1)] = timestring.mid(2 * n - 2, 2);
    for (int d = 1; d <= 7; ++d)
        m_nonStop[size_t(d - 1)] = flagFromChar(timestring[112 + d - 1]);
    m_switchOff = flagFromChar(timestring[119]);
    m_closeHour = timestring.mid(120, 2);
    m_closeMinute = timestring.mid(122, 2);
    m_startHour = timestring.mid(124, 2);
    m_startMinute = timestring.mid(126, 2);
    return true;
}

void OpeningHours::writeKeys(IniDocument& ini) const {
    const QString time = qs(kTime);
    for (int n = 1; n <= kOpeningFieldCount; ++n)
        ini.writeString(time, openingFieldKey(n), field(n));
    for (int d = 1; d <= 7; ++d)
        ini.writeBool(time, dayKey("non-stop", d), nonStop(d));
    ini.writeBool(time, qs(kNormalCheck), m_switchOff);
    const std::array<const QString*, 4> texts{&m_closeHour, &m_closeMinute, &m_startHour,
                                              &m_startMinute};
    for (size_t i = 0; i < texts.size(); ++i)
        ini.writeString(time, qs(kSwitchOffKeys[i].key), *texts[i]);
}

bool Writeini(OpeningHours& model, const QString& timestring, const QString& settingsPath) {
    // Applied to a copy first, so a rejected string leaves the model as it was and the file is not
    // written.
    OpeningHours restored = model;
    if (!restored.applyTimeString(timestring))
        return false;
    model = restored;
    return updateIniFile(settingsPath, [&](IniDocument& ini) { model.writeKeys(ini); }).ok;
}

QString ValidateOpeningHours(const OpeningHours& model, SendDatabase& send,
                             const QString& settingsPath, bool* saved) {
    // The send fields are set before the settings write and stay set whether or not it succeeds.
    send.Timeness = model.Timeness();
    send.TimeStop = model.TimeStop();
    send.TimeStart = model.TimeStart();
    const IniUpdate written =
        updateIniFile(settingsPath, [&](IniDocument& ini) { model.writeKeys(ini); });
    const bool ok = written.ok;
    if (!ok)
        qCWarning(lcOpeningHours) << written.error;
    if (saved)
        *saved = ok;
    // The time string is returned even when saving failed, and becomes the form's snapshot.
    return model.CurrentTimeString();
}

void OpeningHoursForm::FormShow() {
    // FormClose hands back this snapshot, and m_notValidated tells that Validate has not run
    // since.
    m_model = OpeningHours::FormShow(IniDocument::load(m_path));
    m_currentTimeString = m_model.CurrentTimeString();
    m_notValidated = true;
}

bool OpeningHoursForm::Validate(SendDatabase& send) {
    bool saved = false;
    m_currentTimeString = ValidateOpeningHours(m_model, send, m_path, &saved);
    m_notValidated = false;
    return saved;
}

OpeningHoursForm::Closed OpeningHoursForm::FormClose() {
    Closed c{m_currentTimeString, m_notValidated};
    // Cleared, so only the first close after FormShow reports the form as not validated.
    m_notValidated = false;
    return c;
}

bool OpeningHoursForm::Writeini(const QString& timestring) {
    return cross::Writeini(m_model, timestring, m_path);
}

} // namespace cross
