#pragma once

#include <QString>
#include <array>
#include <optional>
#include <string_view>

namespace cross {

class IniDocument;

// Every section and key of "tiaoping.ini" with its type and the default of
// the settings object. Parts of the program that read a key with another
// default (the windows do for some keys) pass their own default.
enum class KeyKind { Integer, Boolean, Text };

struct SettingDef {
    std::string_view section;
    std::string_view key;
    KeyKind kind;
    int intDefault;
    std::string_view textDefault;
};

inline constexpr std::string_view kSystem = "system";
inline constexpr std::string_view kLanguage = "Language";
inline constexpr std::string_view kSkin = "skin";
inline constexpr std::string_view kBright = "bright";
inline constexpr std::string_view kTime = "time";
inline constexpr std::string_view kMode = "mode";
inline constexpr std::string_view kName = "name";
inline constexpr std::string_view kAnimationList = "AnimationList";
inline constexpr std::string_view kGBAnimination = "GBAnimination";
inline constexpr std::string_view kAnimination = "Animination";

// Keys with fixed names.
inline constexpr std::array kFixedSettings{
    // section           key               kind               int  text
    SettingDef{kSystem, "commport", KeyKind::Integer, 1, ""},
    SettingDef{kSystem, "commdevice", KeyKind::Text, 0, ""},    // device path, manual mode
    SettingDef{kSystem, "commmanual", KeyKind::Integer, 0, ""}, // 1: the manual setting is ticked
    SettingDef{kSystem, "font", KeyKind::Integer, 0, ""},
    SettingDef{kSystem, "Aministrator", KeyKind::Integer, 0, ""},
    SettingDef{kSystem, "Outline", KeyKind::Integer, 0, ""},
    SettingDef{kSystem, "regulateTem", KeyKind::Integer, 0, ""},
    SettingDef{kSystem, "HardStyle", KeyKind::Integer, 0, ""},
    SettingDef{kSystem, "HardSN", KeyKind::Text, 0, "FFFF-FFFF"},
    SettingDef{kSystem, "AniTotal", KeyKind::Integer, 15, ""},
    SettingDef{kSystem, "SpeAniTotal", KeyKind::Integer, 2, ""},
    SettingDef{kSystem, "Caption", KeyKind::Text, 0, "3D Lunaro 5.3"},
    // whom the troubleshooting advice of the status window tells to write
    // to; none by default, and the advice then names nobody
    SettingDef{kSystem, "ContactAddress", KeyKind::Text, 0, ""},
    SettingDef{kLanguage, "Language", KeyKind::Text, 0, "Chinese"},
    SettingDef{kSkin, "skin", KeyKind::Text, 0, ""},
    SettingDef{kBright, "brightauto", KeyKind::Integer, 2, ""},
    SettingDef{kBright, "bright", KeyKind::Integer, 2, ""},
    SettingDef{kBright, "Sbrightauto", KeyKind::Integer, 2, ""},
    SettingDef{kBright, "Sbright", KeyKind::Integer, 2, ""},
    SettingDef{kTime, "NormalStartth", KeyKind::Integer, 9, ""},
    SettingDef{kTime, "NormalStarttm", KeyKind::Integer, 0, ""},
    SettingDef{kTime, "NormalCloseth", KeyKind::Integer, 18, ""},
    SettingDef{kTime, "NormalClosetm", KeyKind::Integer, 0, ""},
    SettingDef{kTime, "NormalCheck", KeyKind::Boolean, 0, ""},
    SettingDef{kMode, "count", KeyKind::Integer, 18, ""},
    SettingDef{kMode, "no", KeyKind::Text, 0, "Non"},
    SettingDef{kAnimationList, "GBList", KeyKind::Text, 0, ""},
    SettingDef{kAnimationList, "LDList", KeyKind::Text, 0, ""},
    SettingDef{kAnimationList, "SpecilList", KeyKind::Text, 0, ""},
    SettingDef{kAnimationList, "ColorList", KeyKind::Text, 0, ""},
    SettingDef{kGBAnimination, "GB", KeyKind::Text, 0,
               "01,02,04,05,06,21,22,24,25,26,28,29,30,31,32,33,34,35,36,37,38,39,40,41"},
    SettingDef{kGBAnimination, "LanguageAni", KeyKind::Text, 0, "14,15,16,17,19,20,21,23,24,25"},
    SettingDef{kGBAnimination, "GBADD", KeyKind::Integer, 0, ""},
    SettingDef{kAnimination, "total", KeyKind::Integer, 50, ""},
};

// Keys of section `time` per day d (1..7) and period p (1, 2): the key is
// prefix + d + "." + p, or prefix + d for the per-day rows.
struct DayPeriodKey {
    std::string_view prefix;
    bool perPeriod;
    KeyKind kind;
    int defaultPeriod1;
    int defaultPeriod2;
};

inline constexpr std::array kDayPeriodKeys{
    DayPeriodKey{"starth", true, KeyKind::Integer, 9, 14},
    DayPeriodKey{"startm", true, KeyKind::Integer, 0, 0},
    DayPeriodKey{"endh", true, KeyKind::Integer, 12, 18},
    DayPeriodKey{"endm", true, KeyKind::Integer, 0, 0},
    DayPeriodKey{"non-stop", false, KeyKind::Boolean, 1, 1},
};

// Special-day keys: prefix + index (1..count).
struct IndexedTextKey {
    std::string_view prefix;
    int first;
    int last;
    std::string_view textDefault;
};

inline constexpr std::array kIndexedTimeKeys{
    IndexedTextKey{"SpecialTimeYear", 1, 6, "2013-01-01"},
    IndexedTextKey{"SpecialTime", 1, 3, "00A"},
    IndexedTextKey{"SpecialTime", 4, 4, "00AS"},
    IndexedTextKey{"SpecialTime", 5, 12, "00S"},
    IndexedTextKey{"SpecialTimeCheck", 1, 3, "0"},
};

QString dayPeriodKey(std::string_view prefix, int day, int period);
QString dayKey(std::string_view prefix, int day);
QString indexedKey(std::string_view prefix, int index);

// The default of any key of the table (fixed, per-day, indexed, `mode`n,
// `n`n), as text; nullopt for keys the table does not know.
std::optional<QString> settingDefault(const QString& section, const QString& key);

// Typed reads with the table's default.
int settingInt(const IniDocument& doc, std::string_view section, std::string_view key);
QString settingText(const IniDocument& doc, std::string_view section, std::string_view key);

inline QString qs(std::string_view v) {
    return QString::fromUtf8(v.data(), qsizetype(v.size()));
}

} // namespace cross
