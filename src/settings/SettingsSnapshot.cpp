/*
 * Records every key of the chosen sections as text and later returns the file to that state in a
 * single update.
 */
#include "settings/SettingsSnapshot.h"

#include <QSet>

namespace cross {

SettingsSnapshot TakeSettingsSnapshot(const QString& path, const QStringList& sections) {
    SettingsSnapshot out;
    out.sections = sections;
    const IniDocument ini = IniDocument::loadFresh(path);
    for (const QString& section : sections)
        for (const QString& key : ini.keys(section))
            out.keys << SettingsSnapshot::Key{section, key, ini.readString(section, key)};
    return out;
}

// Keys added since the snapshot are removed, compared case-folded, so a key whose case changed is
// rewritten, not dropped. Unlisted sections stay untouched.
IniUpdate RestoreSettingsSnapshot(const QString& path, const SettingsSnapshot& snapshot) {
    return updateIniFile(path, [&](IniDocument& ini) {
        for (const QString& section : snapshot.sections) {
            QSet<QString> kept;
            for (const SettingsSnapshot::Key& k : snapshot.keys)
                if (k.section == section)
                    kept.insert(k.key.toCaseFolded());
            for (const QString& key : ini.keys(section))
                if (!kept.contains(key.toCaseFolded()))
                    ini.removeKey(section, key);
        }
        for (const SettingsSnapshot::Key& k : snapshot.keys)
            ini.writeString(k.section, k.key, k.value);
    });
}

} // namespace cross
