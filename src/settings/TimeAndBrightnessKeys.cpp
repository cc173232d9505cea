/*
 * Binds each key of sections bright and time to one member through forEachField, the single table
 * that the constructor, LoadSettings and SaveSettings all walk. Each Field sets exactly one of
 * integer, boolean or text, and every callback dispatches on whichever pointer is non-null. The
 * constructor replaces the in-class initialisers with the table's defaults. Loading passes each
 * current value as the fallback, and saving writes every field.
 */
#include "settings/TimeAndBrightnessKeys.h"

#include "settings/IniFile.h"
#include "settings/SettingsKeys.h"

namespace cross {

TimeAndBrightnessKeys::TimeAndBrightnessKeys() {
    forEachField([](const Field& f) {
        // A key without a default gives an empty string, which becomes 0 for integers, false for
        // flags and empty text.
        const QString def = settingDefault(f.section, f.key).value_or(QString());
        if (f.integer)
            *f.integer = def.toInt();
        else if (f.boolean)
            *f.boolean = def.toInt() != 0;
        else
            *f.text = def;
    });
}

void TimeAndBrightnessKeys::forEachField(const std::function<void(const Field&)>& fn) {
    // Section `bright` comes before section `time` in the file's key order.
    const QString bright = qs(kBright);
    fn({bright, QStringLiteral("brightauto"), &Fbrightbrightauto, nullptr, nullptr});
    fn({bright, QStringLiteral("bright"), &Fbrightbright, nullptr, nullptr});
    fn({bright, QStringLiteral("Sbrightauto"), &FbrightSbrightauto, nullptr, nullptr});
    fn({bright, QStringLiteral("Sbright"), &FbrightSbright, nullptr, nullptr});
    const QString time = qs(kTime);
    // Paired by position with kDayPeriodKeys, so perPeriod[k] must be the table for the k-th
    // prefix.
    std::array<std::array<std::array<int, 2>, 7>*, 4> perPeriod{&Ftimestarth, &Ftimestartm,
                                                                &Ftimeendh, &Ftimeendm};
    // Every day and period of one prefix comes before the next prefix; the key for day 3, period 2
    // lands in [2][1].
    for (size_t k = 0; k < perPeriod.size(); ++k)
        for (int d = 1; d <= 7; ++d)
            for (int p = 1; p <= 2; ++p)
                fn({time, dayPeriodKey(kDayPeriodKeys[k].prefix, d, p),
                    &(*perPeriod[k])[size_t(d - 1)][size_t(p - 1)], nullptr, nullptr});
    for (int d = 1; d <= 7; ++d)
        fn({time, dayKey("non-stop", d), nullptr, &Ftimenonstop[size_t(d - 1)], nullptr});
    fn({time, QStringLiteral("NormalStartth"), &FtimeNormalStartth, nullptr, nullptr});
    fn({time, QStringLiteral("NormalStarttm"), &FtimeNormalStarttm, nullptr, nullptr});
    fn({time, QStringLiteral("NormalCloseth"), &FtimeNormalCloseth, nullptr, nullptr});
    fn({time, QStringLiteral("NormalClosetm"), &FtimeNormalClosetm, nullptr, nullptr});
    fn({time, QStringLiteral("NormalCheck"), nullptr, &FtimeNormalCheck, nullptr});
    for (int i = 1; i <= 6; ++i)
        fn({time, indexedKey("SpecialTimeYear", i), nullptr, nullptr,
            &FtimeSpecialTimeYear[size_t(i - 1)]});
    for (int i = 1; i <= 12; ++i)
        fn({time, indexedKey("SpecialTime", i), nullptr, nullptr,
            &FtimeSpecialTime[size_t(i - 1)]});
}

void TimeAndBrightnessKeys::forEachField(const std::function<void(const Field&)>& fn) const {
    // The non-const walk only hands out pointers, and the const caller SaveSettings only reads
    // through them.
    const_cast<TimeAndBrightnessKeys*>(this)->forEachField(fn);
}

void TimeAndBrightnessKeys::LoadSettings(const IniDocument* ini) {
    if (!ini)
        return;
    forEachField([ini](const Field& f) {
        if (f.integer)
            *f.integer = ini->readInteger(f.section, f.key, *f.integer);
        else if (f.boolean)
            *f.boolean = ini->readBool(f.section, f.key, *f.boolean);
        else
            *f.text = ini->readString(f.section, f.key, *f.text);
    });
}

void TimeAndBrightnessKeys::SaveSettings(IniDocument* ini) const {
    if (!ini)
        return;
    forEachField([ini](const Field& f) {
        if (f.integer)
            ini->writeInteger(f.section, f.key, *f.integer);
        else if (f.boolean)
            ini->writeBool(f.section, f.key, *f.boolean);
        else
            ini->writeString(f.section, f.key, *f.text);
    });
}

bool TimeAndBrightnessKeys::LoadFromFile(const QString& fileName) {
    // Returns true whatever load finds; absent keys keep their current values.
    const IniDocument doc = IniDocument::load(fileName);
    LoadSettings(&doc);
    return true;
}

bool TimeAndBrightnessKeys::SaveToFile(const QString& fileName) const {
    // SaveSettings runs on the document that updateIniFile passes in, and success is that update's
    // ok flag.
    return updateIniFile(fileName, [&](IniDocument& doc) { SaveSettings(&doc); }).ok;
}

} // namespace cross
