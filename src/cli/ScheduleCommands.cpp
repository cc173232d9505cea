// Opening hours, special days and brightness on the data folder's settings
// file, through the same models and ordering rules as the windows.
#include "brightness/BrightnessSettings.h"
#include "cli/Cli.h"
#include "schedules/OpeningHours.h"
#include "schedules/SpecialDays.h"
#include "schedules/TwoDigits.h"
#include "settings/DataFolder.h"
#include "settings/IniFile.h"
#include "settings/SettingsKeys.h"

#include <QDateTime>
#include <QRegularExpression>
#include <optional>
#include <string_view>

namespace cross::cli {
namespace {

// Maps a weekday number, 1 (Monday) to 7 (Sunday), to its English and French names. parseDay
// matches both names, and dayName uses the English one.
struct DayName {
    int day;
    std::string_view english;
    std::string_view french;
};
// The entries are in day order, so dayName can index the array with day - 1.
inline constexpr std::array kDayNames{
    DayName{1, "monday", "lundi"},       DayName{2, "tuesday", "mardi"},
    DayName{3, "wednesday", "mercredi"}, DayName{4, "thursday", "jeudi"},
    DayName{5, "friday", "vendredi"},    DayName{6, "saturday", "samedi"},
    DayName{7, "sunday", "dimanche"},
};

// 1..7, an English or French day name, or its first three letters.
std::optional<int> parseDay(const QString& text) {
    bool ok = false;
    // Numbers are tried first, so "3" is Wednesday. "0" and "8" parse as numbers and are refused
    // without trying the names.
    const int n = text.toInt(&ok);
    if (ok)
        return n >= 1 && n <= 7 ? std::optional<int>(n) : std::nullopt;
    const QString t = text.toLower();
    // Matching needs at least three letters. Any longer prefix of either name also matches, and
    // the first entry in table order that matches wins.
    if (t.size() < 3)
        return std::nullopt;
    for (const DayName& d : kDayNames)
        if (qs(d.english).startsWith(t) || qs(d.french).startsWith(t))
            return d.day;
    return std::nullopt;
}

QString dayName(int day) {
    // day must be 1..7, and every caller passes a value parseDay accepted. The result is
    // capitalised: 3 gives "Wednesday".
    QString n = qs(kDayNames[size_t(day - 1)].english);
    n[0] = n[0].toUpper();
    return n;
}

// "HH:MM-HH:MM": hours 0..23, minutes in five-minute steps, as the pickers
// offer them.
struct TimeRange {
    // One period, from h1:m1 to h2:m2.
    int h1, m1, h2, m2;
};
std::optional<TimeRange> parseRange(const QString& text, QString* error) {
    // Hours take one or two digits and minutes exactly two, so "9:05-12:30" matches and
    // "9:5-12:30" does not.
    static const QRegularExpression re(QStringLiteral(R"(^(\d{1,2}):(\d{2})-(\d{1,2}):(\d{2})$)"));
    const auto match = re.match(text);
    if (!match.hasMatch()) {
        *error = QStringLiteral("\"%1\" is not HH:MM-HH:MM").arg(text);
        return std::nullopt;
    }
    // The regex allows only digits, so toInt cannot fail and no value is negative. Only the upper
    // bounds and the five-minute step remain to check; the order of start and end is left to the
    // model.
    const TimeRange r{match.captured(1).toInt(), match.captured(2).toInt(),
                      match.captured(3).toInt(), match.captured(4).toInt()};
    for (int h : {r.h1, r.h2})
        if (h > 23) {
            *error = QStringLiteral("hour %1 out of 0..23").arg(h);
            return std::nullopt;
        }
    for (int m : {r.m1, r.m2})
        if (m > 55 || m % 5 != 0) {
            *error = QStringLiteral("minute %1 is not one of 00, 05 .. 55").arg(m);
            return std::nullopt;
        }
    return r;
}

QString rangeText(const QString& h1, const QString& m1, const QString& h2, const QString& m2) {
    // The parts arrive already formatted, so when callers pass two-digit strings the output has
    // the same form parseRange reads.
    return h1 + QLatin1Char(':') + m1 + QLatin1Char('-') + h2 + QLatin1Char(':') + m2;
}

QString periodText(const OpeningHours& m, int day, int period) {
    // Period 1 uses day fields 0..3 and period 2 uses fields 4..7, each in the order start hour,
    // start minute, end hour, end minute.
    const int o = period == 1 ? 0 : 4;
    auto f = [&](int i) { return m.field(day, DayField(o + i)); };
    return rangeText(f(0), f(1), f(2), f(3));
}

QString dayRow(const OpeningHours& m, int day) {
    // A Non-Stop day shows no times; any other day shows both periods, such as "Monday 08:00-12:00
    // 14:00-18:00".
    if (m.nonStop(day))
        return dayName(day) + QStringLiteral(" Non-Stop");
    return dayName(day) + QLatin1Char(' ') + periodText(m, day, 1) + QLatin1Char(' ') +
           periodText(m, day, 2);
}

// "label value" lines, the values in one column.
QString labelled(std::initializer_list<std::pair<const char*, QString>> rows) {
    QStringList lines;
    for (const auto& [label, value] : rows)
        lines << QString::fromLatin1(label).leftJustified(12) + value;
    return lines.join(QLatin1Char('\n'));
}

QString switchTimes(const OpeningHours& m) {
    return labelled({{"TimeStop", QString::fromLatin1(m.TimeStop())},
                     {"TimeStart", QString::fromLatin1(m.TimeStart())}});
}

QString settingsPath() {
    return DataFolder::settingsFile();
}

OpeningHours loadHours() {
    // Reads the file without the lock that editHours takes; this is only used for display.
    return OpeningHours::FormShow(IniDocument::load(settingsPath()));
}

// Reads the stored hours, applies `change` and saves them under the settings
// file's lock; `change` returns why it refuses, and then nothing is saved.
// Prints `shown` of the saved hours on success.
int editHours(Context& c, const std::function<QString(OpeningHours&)>& change,
              const std::function<QString(const OpeningHours&)>& shown) {
    // m is filled inside the update callback and read after it, so the printed state is the one
    // that was written. When change refuses, writeKeys is skipped.
    OpeningHours m;
    QString refused;
    const IniUpdate written = updateIniFile(settingsPath(), [&](IniDocument& ini) {
        m = OpeningHours::FormShow(ini);
        refused = change(m);
        if (refused.isEmpty())
            m.writeKeys(ini);
    });
    // A file error is reported before a refusal.
    if (!written.ok)
        return c.fail(written.error);
    if (!refused.isEmpty())
        return c.fail(refused);
    c.out << shown(m) << "\n";
    return ExitOk;
}

const Register hoursShow({{"hours", "show"},
                          "",
                          "Print Timeness, TimeStop, TimeStart and the 128-character time "
                          "string built from the opening hours in tiaoping.ini.",
                          {},
                          [](Context& c) {
                              const OpeningHours m = loadHours();
                              c.out << labelled({{"Timeness", QString::fromLatin1(m.Timeness())}})
                                    << "\n"
                                    << switchTimes(m) << "\n"
                                    << labelled({{"time string", m.CurrentTimeString()}}) << "\n";
                              return int(ExitOk);
                          }});

const Register hoursSet(
    {{"hours", "set"},
     "DAY PERIOD HH:MM-HH:MM",
     "Set an opening period (DAY 1..7 or a day name, PERIOD 1 or 2) with the window's ordering "
     "rules and save. Setting period 1 collapses period 2 to its end, as the window does: set "
     "period 2 afterwards.",
     {},
     [](Context& c) {
         // The registration fixes the positional count at three, so indexes 0..2 are always in
         // range.
         const auto day = parseDay(c.args.positional[0]);
         if (!day)
             return c.usage(QStringLiteral("DAY must be 1..7 or a day name"));
         const QString period = c.args.positional[1];
         if (period != QLatin1String("1") && period != QLatin1String("2"))
             return c.usage(QStringLiteral("PERIOD must be 1 or 2"));
         QString error;
         const auto r = parseRange(c.args.positional[2], &error);
         if (!r)
             return c.usage(error);
         // Runs inside editHours on the hours just read. A non-empty return is the reason for
         // refusing to save.
         const auto change = [&](OpeningHours& m) {
             if (m.nonStop(*day))
                 return QStringLiteral("%1 is Non-Stop; clear it first with: crossctl hours "
                                       "nonstop %2 off")
                     .arg(dayName(*day))
                     .arg(*day);
             // o is the first field of the chosen period: 0 for period 1, 4 for period 2.
             const int o = period == QLatin1String("1") ? 0 : 4;
             const int values[4] = {r->h1, r->m1, r->h2, r->m2};
             // The window moves the other period out of the way; a command
             // that names one period leaves the other as it is.
             const int other = o == 0 ? 2 : 1;
             const QString otherBefore = periodText(m, *day, other);
             for (int i = 0; i < 4; ++i)
                 m.SetTime(fieldNumber(*day, DayField(o + i)), values[i]);
             const QString wanted =
                 rangeText(twoDigits(r->h1), twoDigits(r->m1), twoDigits(r->h2), twoDigits(r->m2));
             const QString got = periodText(m, *day, o == 0 ? 1 : 2);
             // The edit is refused when the stored period differs from the request, or when
             // setting period 2 also changed period 1. Changes to period 2 caused by setting
             // period 1 are accepted.
             if (got != wanted || (o == 4 && periodText(m, *day, other) != otherBefore))
                 return QStringLiteral("%1 period %2 cannot be %3: the ordering rules give %4 "
                                       "(a period ends after it starts, period 2 starts after "
                                       "period 1 ends); nothing saved")
                     .arg(dayName(*day), period, wanted, got);
             return QString();
         };
         // Prints the day's row as saved.
         return editHours(c, change, [&](const OpeningHours& m) { return dayRow(m, *day); });
     },
     false,
     {3, 3}});

const Register hoursNonStop({{"hours", "nonstop"},
                             "DAY on|off",
                             "Set or clear a day's Non-Stop flag and save.",
                             {},
                             [](Context& c) {
                                 const auto day = parseDay(c.args.positional[0]);
                                 if (!day)
                                     return c.usage(
                                         QStringLiteral("DAY must be 1..7 or a day name"));
                                 const QString v = c.args.positional[1];
                                 // Only the exact lowercase words on and off are accepted.
                                 if (v != QLatin1String("on") && v != QLatin1String("off"))
                                     return c.usage(QStringLiteral("expected on or off"));
                                 return editHours(
                                     c,
                                     [&](OpeningHours& m) {
                                         // Setting the flag never refuses, so an empty reason is
                                         // always returned.
                                         m.setNonStop(*day, v == QLatin1String("on"));
                                         return QString();
                                     },
                                     [&](const OpeningHours& m) { return dayRow(m, *day); });
                             },
                             false,
                             {2, 2}});

const Register hoursSwitchOff(
    {{"hours", "switchoff"},
     "off|HH:MM-HH:MM",
     "Disable the nightly switch-off, or enable it from the switch-off time to the switch-on "
     "time, with the window's rules (never before the last closing of the week, switch-on never "
     "after switch-off), and save.",
     {},
     [](Context& c) {
         const QString arg = c.args.positional[0];
         // Stays empty for "off", which disables the switch-off and skips every time setting.
         std::optional<TimeRange> r;
         if (arg != QLatin1String("off")) {
             QString error;
             r = parseRange(arg, &error);
             if (!r)
                 return c.usage(error);
         }
         const auto change = [&](OpeningHours& m) {
             // The flag is set before the times, so the pick calls below run with the switch-off
             // already enabled.
             m.setSwitchOff(r.has_value());
             if (!r)
                 return QString();
             // Each pick may be adjusted by the model's rules, so the stored result is read back
             // and compared as text with the request.
             m.pickSwitchOffHour(r->h1);
             m.pickSwitchOffMinute(r->m1);
             m.pickSwitchOnHour(r->h2);
             m.pickSwitchOnMinute(r->m2);
             const QString wanted =
                 rangeText(twoDigits(r->h1), twoDigits(r->m1), twoDigits(r->h2), twoDigits(r->m2));
             const QString got = rangeText(m.switchOffHour(), m.switchOffMinute(), m.switchOnHour(),
                                           m.switchOnMinute());
             if (got != wanted)
                 return QStringLiteral("switch-off %1 not possible: the rules give %2 (the "
                                       "switch-off is never before the last closing of the week, "
                                       "the switch-on never after the switch-off); nothing saved")
                     .arg(wanted, got);
             return QString();
         };
         // switchTimes is passed directly as the display function.
         return editHours(c, change, switchTimes);
     },
     false,
     {1, 1}});

const Register specialShow(
    {{"special", "show"},
     "[--now \"YYYY-MM-DD HH:MM\"]",
     "Print the 72-digit duty data and the 87-character special-days string built from "
     "tiaoping.ini; dates before today become today (--now sets \"today\").",
     {{"now", "\"YYYY-MM-DD HH:MM\"", "the current date and time to assume"}},
     [](Context& c) {
         // This is the "today" that FormShow uses when it moves earlier dates forward.
         QDateTime now = QDateTime::currentDateTime();
         if (c.args.has(QStringLiteral("now"))) {
             // Only the exact form yyyy-MM-dd HH:mm parses; seconds or an ISO T separator make the
             // value invalid.
             now = QDateTime::fromString(c.args.value(QStringLiteral("now")),
                                         QStringLiteral("yyyy-MM-dd HH:mm"));
             if (!now.isValid())
                 return c.usage(QStringLiteral("--now must be \"YYYY-MM-DD HH:MM\""));
         }
         SpecialDays m;
         const SpecialDaysResult r = m.FormShow(IniDocument::load(settingsPath()), now);
         // One stored date that fails to parse aborts the whole command, with FormShow's message
         // appended.
         if (!r.ok)
             return c.fail(QStringLiteral("a stored special-day date does not parse as ") +
                           r.message);
         c.out << labelled({{"duty data", QString::fromLatin1(m.DutyData())},
                            {"time string", m.CurrentTimeString()}})
               << "\n";
         return int(ExitOk);
     }});

const Register brightnessShow({{"brightness", "show"},
                               "[--duty]",
                               "Print the brightness mode, level, index and the Brightness "
                               "bytes of the normal (or duty) program.",
                               {{"duty", "", "the duty program's settings and bytes"}},
                               [](Context& c) {
                                   // --duty selects both the duty program's stored settings and
                                   // the duty byte form.
                                   const ProgramKind kind = c.args.has(QStringLiteral("duty"))
                                                                ? ProgramKind::Duty
                                                                : ProgramKind::Normal;
                                   const StoredBrightness b =
                                       readBrightness(IniDocument::load(settingsPath()), kind);
                                   // The index is derived from the stored values by b.index(); the
                                   // same index feeds BrightnessBytes.
                                   c.out << "mode " << b.mode << "\n"
                                         << "level " << b.level << "\n"
                                         << "index " << b.index() << "\n"
                                         << toHex(BrightnessBytes(b.index(), kind)) << "\n";
                                   return int(ExitOk);
                               }});

} // namespace
} // namespace cross::cli
