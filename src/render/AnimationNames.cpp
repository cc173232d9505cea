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
    IniFile file(settingsPath);
    if (!file.makeWritable())
        return false;
    IniDocument doc = file.document();
    for (int i = 1; i <= kNamedAnimations; ++i)
        doc.writeString(qs(kName), nameKey(i), names.value(i - 1));
    return doc.save(settingsPath);
}

} // namespace cross
