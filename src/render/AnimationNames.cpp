/*
 * Reads and saves the naming window's animation names as keys "n1".."n29" of section kName.
 * Reading falls back to each key's settingDefault, or to empty. Saving first makes the file
 * writable, then rewrites every key in one update.
 */
#include "render/AnimationNames.h"

#include "settings/IniFile.h"
#include "settings/SettingsKeys.h"

namespace cross {

namespace {
QString nameKey(int i) {
    return QStringLiteral("n%1").arg(i);
}
} // namespace

QStringList ReadAnimationNames(const IniDocument& settings) {
    QStringList names;
    for (int i = 1; i <= kNamedAnimations; ++i)
        names << settings.readString(qs(kName), nameKey(i),
                                     settingDefault(qs(kName), nameKey(i)).value_or(QString()));
    return names;
}

bool SaveAnimationNames(const QString& settingsPath, const QStringList& names) {
    if (!IniFile(settingsPath).makeWritable())
        return false;
    return updateIniFile(settingsPath,
                         [&](IniDocument& doc) {
                             for (int i = 1; i <= kNamedAnimations; ++i)
                                 doc.writeString(qs(kName), nameKey(i), names.value(i - 1));
                         })
        .ok;
}

} // namespace cross
