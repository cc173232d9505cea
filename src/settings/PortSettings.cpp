/*
 * Two tables tie each PortSettings field, through a member pointer, to its key in section `system`
 * and to the PortKey bit that selects it, so reading and writing walk the same list. Reading fills
 * every field from the settings file, using the table defaults of SettingsKeys and trimming the
 * two text values. Writing touches only the keys whose bit is set in the mask and leaves every
 * other key of the file as it was.
 */
#include "settings/PortSettings.h"

#include "settings/IniFile.h"
#include "settings/SettingsKeys.h"

#include <array>

namespace cross {

namespace {
// One integer field: the bit that selects it for writing, its key name, and the member it reads
// into or writes from.
struct IntKey {
    PortKey flag;
    std::string_view key;
    int PortSettings::*value;
};
constexpr std::array kIntKeys{
    IntKey{CommPortKey, "commport", &PortSettings::commport},
    IntKey{OutlineKey, "Outline", &PortSettings::Outline},
    IntKey{RegulateTemKey, "regulateTem", &PortSettings::regulateTem},
    IntKey{HardStyleKey, "HardStyle", &PortSettings::HardStyle},
    IntKey{CommManualKey, "commmanual", &PortSettings::commmanual},
};
struct TextKey {
    PortKey flag;
    std::string_view key;
    QString PortSettings::*value;
};
constexpr std::array kTextKeys{
    TextKey{HardSNKey, "HardSN", &PortSettings::HardSN},
    TextKey{CommDeviceKey, "commdevice", &PortSettings::commdevice},
};
} // namespace

// A key missing from the file takes the kFixedSettings default through settingInt/settingText,
// e.g. commport 1 and HardSN "FFFF-FFFF".
PortSettings PortSettings::read(const QString& settingsPath) {
    const IniDocument doc = IniDocument::load(settingsPath);
    PortSettings s;
    for (const IntKey& k : kIntKeys)
        s.*k.value = settingInt(doc, kSystem, k.key);
    for (const TextKey& k : kTextKeys)
        s.*k.value = settingText(doc, kSystem, k.key).trimmed();
    return s;
}

// With keys = CommPortKey | HardSNKey only "commport" and "HardSN" are written. When makeWritable
// fails it returns false before the file is opened; otherwise the save's ok flag is returned.
bool WritePortSettings(const QString& settingsPath, const PortSettings& values, unsigned keys) {
    if (!IniFile(settingsPath).makeWritable())
        return false;
    return updateIniFile(settingsPath,
                         [&](IniDocument& doc) {
                             for (const IntKey& k : kIntKeys)
                                 if (keys & k.flag)
                                     doc.writeInteger(qs(kSystem), qs(k.key), values.*k.value);
                             for (const TextKey& k : kTextKeys)
                                 if (keys & k.flag)
                                     doc.writeString(qs(kSystem), qs(k.key), values.*k.value);
                         })
        .ok;
}

} // namespace cross
