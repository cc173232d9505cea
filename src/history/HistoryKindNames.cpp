/*
 * Fills an array indexed by kind with each kind's NewMessage name from a translation file, and
 * picks for a history row either that name or the name stored with the entry.
 */
#include "history/HistoryKindNames.h"

#include "settings/IniFile.h"
#include "settings/Localization.h"
#include "settings/SettingsKeys.h"

namespace cross {

HistoryKindNames HistoryKindNamesOf(const IniDocument& translations) {
    HistoryKindNames names;
    for (const HistoryKindRow& row : kHistoryKinds)
        names[size_t(row.kind)] =
            translations.readString(QStringLiteral("NewMessage"), qs(row.nameKey)).trimmed();
    return names;
}

HistoryKindNames CurrentHistoryKindNames() {
    const QString translated = Messages::language();
    // An empty window language means no translation is loaded, so the settings' language is used.
    return HistoryKindNamesOf(
        translationFile(translated.isEmpty() ? currentLanguage() : translated));
}

QString ShownEntryName(const HistoryListRow& row, const HistoryKindNames& names) {
    const std::optional<HistoryKind> kind = row.kind();
    const QString translated = kind ? names[size_t(*kind)] : QString();
    // A row whose kind code does not parse, or whose kind has no translated name, shows its stored
    // Name.
    return translated.isEmpty() ? row.Name : translated;
}

} // namespace cross
