/*
 * Holds the current language's message texts in a process-wide hash guarded by one mutex, filled
 * from language INI files found as assets. `load` reads the chosen language's file and the
 * fallback language's file, taking each message from the first one that has a text. `MessageText`
 * shows the key itself when no text is stored. The rest maps language names to QLocales, flag,
 * panel and index numbers and yes/no captions. `UseQtLanguage` sets the default locale and swaps
 * one Qt translator. `exportTemplate` writes window texts and messages into an INI file through
 * one locked update.
 */
#include "settings/Localization.h"

#include "settings/DataFolder.h"
#include "settings/IniFile.h"
#include "settings/SettingsKeys.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QLibraryInfo>
#include <QMutex>
#include <QPointer>
#include <QSet>
#include <QTranslator>

namespace cross {

namespace {
// Guards both the message store and the loaded language name.
QMutex g_mutex;
QHash<QString, QString>& store() {
    static QHash<QString, QString> s;
    return s;
}
QString& loadedLanguage() {
    static QString language;
    return language;
}

struct LanguageRow {
    std::string_view name;
    int flag;
};
// "DUTCH" and "NEDERLANDS" share flag 5. Lookups here match exact case.
inline constexpr LanguageRow kFlags[] = {
    {"FRANCAIS", 0}, {"ENGLISH", 1}, {"SPANISH", 2},    {"ITALIANO", 3},
    {"GERMAN", 4},   {"DUTCH", 5},   {"NEDERLANDS", 5},
};
// Panel order is not the order of `LanguageIndex`: "ENGLISH" is panel 1 but index 2.
inline constexpr std::string_view kPanelLanguages[kLanguagePanels] = {"FRANCAIS", "ENGLISH",
                                                                      "NEDERLANDS", "ITALIANO"};
struct LanguageLocale {
    std::string_view language;
    QLocale::Language locale;
    QLocale::Territory territory;
};
inline constexpr LanguageLocale kLanguageLocales[] = {
    {"FRANCAIS", QLocale::French, QLocale::France},
    {"ENGLISH", QLocale::English, QLocale::UnitedKingdom},
    {"NEDERLANDS", QLocale::Dutch, QLocale::Netherlands},
    {"ITALIANO", QLocale::Italian, QLocale::Italy},
};
inline constexpr std::string_view kYesNoLanguages[] = {"FRANCAIS", "ENGLISH", "ITALIANO",
                                                       "NEDERLANDS"};
} // namespace

QString Messages::text(std::string_view key) {
    QMutexLocker lock(&g_mutex);
    return store().value(qs(key));
}

void Messages::set(std::string_view key, const QString& value) {
    QMutexLocker lock(&g_mutex);
    store().insert(qs(key), value);
}

void Messages::clear() {
    QMutexLocker lock(&g_mutex);
    store().clear();
}

void Messages::loadFrom(const IniDocument& file, const IniDocument& fallback) {
    QMutexLocker lock(&g_mutex);
    for (const MessageKey& m : kMessageKeys) {
        const QString key = qs(m.key);
        const QString section = qs(m.section);
        // The new file wins. A key the file lacks keeps the text already stored, which may be the
        // previous language's, and only an empty result comes from `fallback`.
        QString value = file.readString(section, key, store().value(key));
        if (value.isEmpty())
            value = fallback.readString(section, key);
        store().insert(key, value);
    }
}

QString messageIn(const IniDocument& file, std::string_view key) {
    // Only keys listed in `kMessageKeys` are found, and the store is not touched.
    for (const MessageKey& m : kMessageKeys)
        if (m.key == key)
            return file.readString(qs(m.section), qs(m.key));
    return {};
}

void Messages::load(const QString& language) {
    // Both files are read before the mutex is taken, so the lock is not held during file reads.
    loadFrom(translationFile(language), translationFile(qs(kFallbackLanguage)));
    QMutexLocker lock(&g_mutex);
    loadedLanguage() = language;
}

QString Messages::language() {
    QMutexLocker lock(&g_mutex);
    return loadedLanguage();
}

QString MessageText(std::string_view key) {
    const QString text = Messages::text(key);
    // An untranslated message shows its key instead of a blank.
    return text.isEmpty() ? qs(key) : text;
}

QString translationFilePath(const QString& language) {
    return DataFolder::asset(QStringLiteral("language/") + language + QStringLiteral(".ini"));
}

IniDocument translationFile(const QString& language) {
    // A name that tries to leave the language folder reads as a missing file.
    if (language.isEmpty() || language.contains(QLatin1Char('/')) ||
        language.contains(QLatin1Char('\\')) || language.startsWith(QLatin1Char('.')))
        return IniDocument();
    return IniDocument::load(translationFilePath(language));
}

QStringList availableLanguagesIn(const QStringList& folders) {
    QStringList out;
    QSet<QString> seen;
    for (const QString& folder : folders) {
        const QStringList files =
            QDir(folder).entryList({QStringLiteral("*.ini")}, QDir::Files, QDir::Name);
        for (const QString& f : files) {
            // Removes the ".ini" suffix. The first folder in which a name appears keeps its
            // spelling, and the final sort makes the folder order irrelevant to the result.
            const QString base = f.left(f.size() - 4);
            if (base == QLatin1String("Corsandel") || base == QLatin1String("corsandel"))
                continue;
            if (!seen.contains(base)) {
                seen.insert(base);
                out << base;
            }
        }
    }
    out.sort();
    return out;
}

QStringList availableLanguages() {
    QStringList folders;
    for (const QString& root : DataFolder::assetRoots())
        folders << QDir(root).filePath(QStringLiteral("language"));
    return availableLanguagesIn(folders);
}

QLocale LocaleOfLanguage(const QString& language) {
    for (const LanguageLocale& l : kLanguageLocales)
        if (language.compare(qs(l.language), Qt::CaseInsensitive) == 0)
            return QLocale(l.locale, l.territory);
    // Unknown names, including an empty one, get English (United Kingdom). This match ignores
    // case, unlike the lookup tables below.
    return QLocale(QLocale::English, QLocale::UnitedKingdom);
}

void UseQtLanguage(const QString& language) {
    const QLocale locale = LocaleOfLanguage(language);
    // The default locale is set even before a QCoreApplication exists, while translators need one.
    QLocale::setDefault(locale);
    if (!QCoreApplication::instance())
        return;
    // One translator for the run, loaded anew at each change; a language
    // without Qt translations leaves Qt's English texts.
    static QPointer<QTranslator> translator;
    // QPointer is null once the translator has been deleted, for example together with the
    // application, so it is never deleted twice.
    if (translator) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
    auto* next = new QTranslator(QCoreApplication::instance());
    // Looks for qtbase files named after the locale in Qt's translations folder.
    if (next->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                   QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(next);
        translator = next;
    } else {
        delete next;
    }
}

int LanguageIndex(const QString& language) {
    // Exact names only. Anything else, "ITALIANO" and an empty name included, gives 1.
    if (language == QLatin1String("FRANCAIS"))
        return 0;
    if (language == QLatin1String("ENGLISH"))
        return 2;
    if (language == QLatin1String("NEDERLANDS"))
        return 3;
    return 1;
}

QString currentLanguage() {
    // Goes through the cached `load`, so repeated calls parse the settings file only after it
    // changed.
    return settingText(IniDocument::load(DataFolder::settingsFile()), kLanguage, "Language");
}

int LanguageIndex() {
    return LanguageIndex(currentLanguage());
}

int languageFlagIndex(const QString& language) {
    for (const LanguageRow& row : kFlags)
        if (language == qs(row.name))
            return row.flag;
    return -1;
}

int languagePanelIndex(const QString& language) {
    for (int i = 0; i < kLanguagePanels; ++i)
        if (language == qs(kPanelLanguages[i]))
            return i;
    return -1;
}

QString panelLanguage(int index) {
    // Out-of-range indexes give a null string.
    return index >= 0 && index < kLanguagePanels ? qs(kPanelLanguages[index]) : QString();
}

QPair<QString, QString> yesNoCaptions(const QString& yesNo) {
    // The fourth character is skipped as a separator: "ABC,DE" gives "ABC" and "DE". A text of
    // four characters or fewer gives an empty second caption.
    return {yesNo.left(3), yesNo.mid(4)};
}

bool languageUsesYesNo(const QString& language) {
    // Exact-case match against four names.
    for (std::string_view l : kYesNoLanguages)
        if (language == qs(l))
            return true;
    return false;
}

bool exportTemplate(const QString& path, const QList<QPair<QString, QString>>& windowTexts) {
    // Existing keys are replaced and all others kept. The messages are the texts stored now, so
    // they are empty when none have been loaded. Only `ok` is returned, and the error text is
    // discarded.
    return updateIniFile(path,
                         [&](IniDocument& doc) {
                             for (const auto& [key, text] : windowTexts)
                                 doc.writeString(QStringLiteral("Translations"), key, text);
                             for (std::string_view key : kTemplateMessageKeys)
                                 doc.writeString(QStringLiteral("Message"), qs(key),
                                                 Messages::text(key));
                         })
        .ok;
}

} // namespace cross
