#include "programs/EffectNames.h"

#include "settings/IniFile.h"
#include "settings/SettingsKeys.h"

namespace cross {

QStringList EntryEffectNames(const IniDocument& settings) {
    QStringList names;
    const int count = settingInt(settings, kMode, "count");
    for (int i = 1; i <= count; ++i) {
        const QString key = QStringLiteral("mode%1").arg(i);
        names << settings.readString(qs(kMode), key,
                                     settingDefault(qs(kMode), key).value_or(QString()));
    }
    return names;
}

} // namespace cross
