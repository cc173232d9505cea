/*
 * Builds the entry effect names, one for each number 1..count of the settings' `mode` section,
 * with each name chosen in turn. A name the settings file sets is kept unless it is empty or is
 * the former shipped name at that same number. Otherwise the translation file's `Effects` entry
 * under the same `modeN` key is used, and failing that the settings default for that key, or an
 * empty string.
 */
#include "programs/EffectNames.h"

#include "settings/IniFile.h"
#include "settings/SettingsKeys.h"

#include <array>
#include <string_view>

namespace cross {

namespace {

// The names the settings file once shipped with, in French whatever the
// language and wrong for what effects 1..4 do: a settings file that still
// holds them has no names of its own.
constexpr std::array<std::string_view, 18> kFormerShippedNames{"Gauche",
                                                               "Droite",
                                                               "Haut",
                                                               "Bas",
                                                               "Rideau horizontal",
                                                               "Rideau vertical",
                                                               "Volet gauche",
                                                               "Volet droit",
                                                               "Volet haut",
                                                               "Volet bas",
                                                               "Ouverture centre",
                                                               "Fermeture centre",
                                                               "Pluie",
                                                               "Neige",
                                                               "Damier",
                                                               "Fondu",
                                                               "Immédiat",
                                                               "Clignotant"};

// True only when `number` lies in 1..18 and `name` equals the entry at index number - 1. For
// example, number 3 with "Haut" matches, but number 4 with "Haut" does not, so a shipped name
// moved to another slot counts as the settings file's own.
bool formerShippedName(int number, const QString& name) {
    return number >= 1 && number <= int(kFormerShippedNames.size()) &&
           name == qs(kFormerShippedNames[size_t(number - 1)]);
}

} // namespace

QStringList EntryEffectNames(const IniDocument& settings, const IniDocument& translation) {
    QStringList names;
    const int count = settingInt(settings, kMode, "count");
    // A count of zero or less runs no pass and returns an empty list.
    for (int i = 1; i <= count; ++i) {
        const QString key = QStringLiteral("mode%1").arg(i);
        const QString own = settings.readString(qs(kMode), key);
        if (!own.isEmpty() && !formerShippedName(i, own)) {
            names << own;
            continue;
        }
        // The translation entry is read with the same key, so the list keeps one name per number
        // even when the settings file sets none.
        names << translation.readString(QStringLiteral("Effects"), key,
                                        settingDefault(qs(kMode), key).value_or(QString()));
    }
    return names;
}

} // namespace cross
