/*
 * Builds generated key names from a prefix and numbers, and answers for any section and key the
 * default text that the tables of SettingsKeys.h give it. Section and key always match without
 * regard to case. The typed reads use that default when the document lacks the key, so each table
 * default becomes the value actually read.
 */
#include "settings/SettingsKeys.h"

#include "settings/IniFile.h"

namespace cross {

// ("starth", 3, 2) gives "starth3.2"; dayKey("non-stop", 5) gives "non-stop5".
QString dayPeriodKey(std::string_view prefix, int day, int period) {
    return qs(prefix) + QString::number(day) + QLatin1Char('.') + QString::number(period);
}

QString dayKey(std::string_view prefix, int day) {
    return qs(prefix) + QString::number(day);
}

QString indexedKey(std::string_view prefix, int index) {
    return qs(prefix) + QString::number(index);
}

namespace {
bool same(const QString& a, std::string_view b) {
    return a.compare(qs(b), Qt::CaseInsensitive) == 0;
}

QString defaultText(const SettingDef& d) {
    return d.kind == KeyKind::Text ? qs(d.textDefault) : QString::number(d.intDefault);
}
} // namespace

// The first match wins: the fixed table, then in `time` the generated per-day and indexed keys,
// then the `mode` and `name` patterns. In `time`, "starth2.2" yields "14" (defaultPeriod2), and a
// per-day row such as "non-stop4" yields defaultPeriod1, "1".
std::optional<QString> settingDefault(const QString& section, const QString& key) {
    for (const SettingDef& d : kFixedSettings)
        if (same(section, d.section) && same(key, d.key))
            return defaultText(d);
    if (same(section, kTime)) {
        for (const DayPeriodKey& k : kDayPeriodKeys)
            for (int day = 1; day <= 7; ++day) {
                if (!k.perPeriod) {
                    if (key.compare(dayKey(k.prefix, day), Qt::CaseInsensitive) == 0)
                        return QString::number(k.defaultPeriod1);
                    continue;
                }
                for (int p = 1; p <= 2; ++p)
                    if (key.compare(dayPeriodKey(k.prefix, day, p), Qt::CaseInsensitive) == 0)
                        return QString::number(p == 1 ? k.defaultPeriod1 : k.defaultPeriod2);
            }
        for (const IndexedTextKey& k : kIndexedTimeKeys)
            for (int i = k.first; i <= k.last; ++i)
                if (key.compare(indexedKey(k.prefix, i), Qt::CaseInsensitive) == 0)
                    return qs(k.textDefault);
    }
    // Fixed `mode` keys ("count", "no") were matched above; any other key starting with "mode"
    // keeps its tail, "mode7" → "Arrivée7", and "n12" in `name` → "Animation 12".
    if (same(section, kMode) && key.startsWith(QLatin1String("mode"), Qt::CaseInsensitive))
        return QStringLiteral("Arrivée") + key.mid(4);
    if (same(section, kName) && key.startsWith(QLatin1Char('n'), Qt::CaseInsensitive))
        return QStringLiteral("Animation ") + key.mid(1);
    return std::nullopt;
}

// A key with no default reads as 0 when absent, and a text default that is not a number also
// becomes 0 through toInt.
int settingInt(const IniDocument& doc, std::string_view section, std::string_view key) {
    const QString def = settingDefault(qs(section), qs(key)).value_or(QStringLiteral("0"));
    return doc.readInteger(qs(section), qs(key), def.toInt());
}

// A key with no known default reads as an empty string when absent.
QString settingText(const IniDocument& doc, std::string_view section, std::string_view key) {
    return doc.readString(qs(section), qs(key),
                          settingDefault(qs(section), qs(key)).value_or(QString()));
}

} // namespace cross
