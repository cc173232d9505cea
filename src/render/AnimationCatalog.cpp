/*
 * Builds the animation catalog (numbers, display names and colour flags) from the settings'
 * comma-separated lists and from the translation file. It maps a catalog position, together with
 * the static, colour and language choices, to a relative .swf path under the video folders.
 * Further helpers build paths for the date, time, temperature and cross animations.
 * `resolveMovieFile` turns such a path into an existing .gif file under a root folder, matching
 * names without regard to case.
 */
#include "render/AnimationCatalog.h"

#include "common/ItemFields.h"
#include "settings/DataFolder.h"
#include "settings/IniFile.h"
#include "settings/Localization.h"
#include "settings/SettingsKeys.h"

#include <QDir>
#include <QFileInfo>

namespace cross {

namespace {

// For example, 7 gives "07" and 12 gives "12".
QString two(int n) {
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

struct LanguageFolder {
    const char* language;
    const char* folder; // nullptr: the plain catalog files
};

constexpr LanguageFolder kLanguageFolders[] = {
    {"FRANCAIS", nullptr},
    {"ENGLISH", "English"},
    {"NEDERLANDS", "Belgium"},
    {"ITALIANO", "Italian"},
};

// A size code of 48 gives "z", 64 gives "d", and every other code gives "x".
QString sizeSuffix(int sizeCode) { // 32 (and anything else) x, 48 z, 64 d
    return sizeCode == 48   ? QStringLiteral("z")
           : sizeCode == 64 ? QStringLiteral("d")
                            : QStringLiteral("x");
}

} // namespace

QString DefaultAnimationName(int position) {
    return QStringLiteral("Animation %1").arg(position);
}

// For example, " 3, x,5" gives [3, 5]; parts that are not integers are dropped, so empty text
// gives an empty list.
QList<int> parseNumberList(const QString& text) {
    QList<int> out;
    for (const QString& part : text.split(QLatin1Char(','))) {
        bool ok = false;
        const int v = part.trimmed().toInt(&ok);
        if (ok)
            out << v;
    }
    return out;
}

AnimationCatalog GetAnimationList(const IniDocument& settings, int lgb_hdid, bool lFPIsExist,
                                  const QString& language, const IniDocument& translations) {
    AnimationCatalog cat;
    const auto list = [&](const char* key) {
        return parseNumberList(settingText(settings, kAnimationList, key));
    };
    // When `lgb_hdid` is above 1, the catalog is SpecilList followed by LDList. Otherwise it is
    // GBList alone if `lFPIsExist` is set, or SpecilList followed by GBList. Joining keeps the
    // order and any duplicates.
    if (lgb_hdid > 1)
        cat.numbers = list("SpecilList") + list("LDList");
    else if (lFPIsExist)
        cat.numbers = list("GBList");
    else
        cat.numbers = list("SpecilList") + list("GBList");
    cat.colorFlags = list("ColorList");
    const bool french = language == QLatin1String("FRANCAIS");
    for (int i = 0; i < cat.numbers.size(); ++i) {
        // French looks up the translation by position, and other languages by animation number
        // minus one. For example, number 12 at position 0 uses key .0 in French and key .11
        // otherwise.
        const int k = french ? i : cat.numbers[i] - 1;
        const QString name =
            translations.readString(QStringLiteral("Translations"),
                                    QStringLiteral("filetypeForm.ComboBox2Items.%1").arg(k));
        cat.names << (name.isEmpty() ? DefaultAnimationName(i + 1) : name);
    }
    return cat;
}

AnimationCatalog startupAnimationCatalog(const IniDocument& settings) {
    AnimationCatalog cat;
    const QStringList keys = settings.keys(qs(kAnimination));
    // The loop starts at 1, so the section's first key is skipped. Only values ending in '1' are
    // taken, and the number is read from the key's tenth character on.
    for (int i = 1; i < keys.size(); ++i) {
        const QString value = settings.readString(qs(kAnimination), keys[i]);
        if (!value.endsWith(QLatin1Char('1')))
            continue;
        bool ok = false;
        const int n = keys[i].mid(9).toInt(&ok);
        if (!ok)
            continue;
        cat.numbers << n;
        // Names are numbered by how many entries have been taken so far, not by the key's number.
        cat.names << DefaultAnimationName(int(cat.names.size()) + 1);
    }
    cat.colorFlags = parseNumberList(settingText(settings, kAnimationList, "ColorList"));
    return cat;
}

AnimationCatalog CurrentAnimationCatalog(std::optional<int> family, bool fpExists) {
    const IniDocument settings = IniDocument::load(DataFolder::settingsFile());
    // Without a family, the catalog comes from the startup section and has default names only.
    if (!family)
        return startupAnimationCatalog(settings);
    const QString language = settingText(settings, kLanguage, "Language");
    return GetAnimationList(settings, *family, fpExists, language, translationFile(language));
}

// Language 0 and numbers outside the cases below keep n. For example, with L = 1, n = 6 gives 81,
// n = 11 gives 84, and n = 17 gives 1 + 51 + 35 = 87.
int ColourIndex(int n, int languageIndex) {
    const int L = languageIndex;
    if (L == 0)
        return n;
    if (n == 6)
        return L + 80;
    if (n == 11)
        return L + 83;
    if (n >= 17 && n <= 29)
        return L + 3 * n + 35;
    return n;
}

QString AnimationFilePath(bool staticChoice, int n, const QString& colourChoice,
                          const QString& language, const QString& languageAni) {
    // A colour choice of "0" uses `video`; any other text uses `video2G`.
    const QString folder =
        colourChoice == QLatin1String("0") ? QStringLiteral("video") : QStringLiteral("video2G");
    const QString name = two(n) + QStringLiteral(".swf");
    const QString plain =
        folder + (staticChoice ? QStringLiteral("/Ani_Static/") : QStringLiteral("/")) + name;
    // This is a substring test on the LanguageAni text, so "07" counts as listed wherever it
    // appears in that text.
    if (!languageAni.contains(two(n)))
        return plain;
    // For example, ENGLISH, animation 7, static, colour "0" gives
    // `video/SAnimination/English/S/07.swf`. A language missing from the table gives an empty
    // path.
    for (const LanguageFolder& lf : kLanguageFolders) {
        if (language != QLatin1String(lf.language))
            continue;
        if (!lf.folder)
            return plain;
        return folder + QStringLiteral("/SAnimination/") + QLatin1String(lf.folder) +
               (staticChoice ? QStringLiteral("/S/") : QStringLiteral("/")) + name;
    }
    return QString();
}

bool colourChoiceOffered(const AnimationCatalog& catalog, int n, int languageIndex) {
    // The flag list is indexed from 0, so the index is ColourIndex − 1. An index outside the list
    // counts as not offered.
    const int i = ColourIndex(n, languageIndex) - 1;
    return i >= 0 && i < catalog.colorFlags.size() && catalog.colorFlags[i] != 0;
}

QString AnimationFilePath(bool staticChoice, const AnimationCatalog& catalog, int position,
                          const QString& colourChoice, const IniDocument& settings) {
    // Positions count from 1, and a position outside the catalog gives an empty path.
    if (position < 1 || position > catalog.numbers.size())
        return QString();
    return AnimationFilePath(staticChoice, catalog.numbers[position - 1], colourChoice,
                             settingText(settings, kLanguage, "Language"),
                             settingText(settings, kGBAnimination, "LanguageAni"));
}

QString previewAnimationFile(const PreviewItem& item, const IniDocument& settings, bool inverse) {
    const bool staticChoice = item.Check_BB != 0;
    // For animation codes, the code itself is used as the position in the startup catalog, and
    // `dirstr` carries the colour choice.
    if (IsAnimationCode(item.nameint))
        return AnimationFilePath(staticChoice, startupAnimationCatalog(settings), item.nameint,
                                 item.dirstr, settings);
    if (item.nameint == TemperatureType)
        return temperatureAnimationFile(item.showlab_1, staticChoice, item.inmodeint,
                                        item.InfoColor, inverse);
    return QString();
}

// Entry mode 1 uses a single file whatever the size. Static files exist only for "x" and "z", so
// "d" falls back to "z".
QString dateAnimationFile(int sizeCode, bool staticChoice, int entryMode) {
    if (entryMode == 1)
        return QStringLiteral("video/date/Date-s.swf");
    const QString s = sizeSuffix(sizeCode);
    if (staticChoice)
        return QStringLiteral("video/date/date-%1-s.swf")
            .arg(s == QLatin1String("d") ? QStringLiteral("z") : s);
    return QStringLiteral("video/date/date-%1.swf").arg(s);
}

QString timeAnimationFile(int sizeCode, bool staticChoice, int entryMode) {
    const QString s = sizeSuffix(sizeCode);
    if (staticChoice)
        return QStringLiteral("video/time/time-%1-s.swf")
            .arg(s == QLatin1String("d") ? QStringLiteral("z") : s);
    if (s == QLatin1String("d"))
        return QStringLiteral("video/time/time-d/time-d.swf");
    // For example, size 32 in entry mode 2 gives `video/time/time-x/time-x-2.swf`.
    return QStringLiteral("video/time/time-%1/time-%1-%2.swf").arg(s).arg(entryMode);
}

QString temperatureAnimationFile(int sizeCode, bool staticChoice, int entryMode, int infoColor,
                                 bool inverse) {
    const QString s = sizeSuffix(sizeCode);
    // `inverse` selects the temp2 folder, and white text adds a `white/` folder in front, but only
    // for animated files.
    const QString temp = inverse ? QStringLiteral("temp2") : QStringLiteral("temp");
    if (staticChoice)
        return QStringLiteral("video/%1/Temp-%2-c-s.swf")
            .arg(temp, s == QLatin1String("d") ? QStringLiteral("z") : s);
    const QString w = WhiteText(infoColor) ? QStringLiteral("white/") : QString();
    if (s == QLatin1String("d"))
        return QStringLiteral("video/%1%2/temp-d/time-d with c.swf").arg(w, temp);
    // For example, size 48, entry mode 1, not white and not inverse gives
    // `video/temp/temp-z/temp-z with c-1.swf`.
    return QStringLiteral("video/%1%2/temp-%3/temp-%3 with c-%4.swf")
        .arg(w, temp, s)
        .arg(entryMode);
}

// For example, the inverse variant with a white cross gives `video/CROSS/CROSS2_w.SWF`.
QString crossArmFile(int infoColor, bool inverseVariant) {
    return QStringLiteral("video/CROSS/%1%2")
        .arg(inverseVariant ? QStringLiteral("CROSS2") : QStringLiteral("CROSS"),
             WhiteCross(infoColor) ? QStringLiteral("_w.SWF") : QStringLiteral(".SWF"));
}

QString resolveMovieFile(const QString& root, const QString& relative) {
    // Backslashes become slashes and leading slashes are removed, so the path is always taken
    // relative to `root`.
    QString rel = relative;
    rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (rel.startsWith(QLatin1Char('/')))
        rel.remove(0, 1);
    // Animation files live inside their folder tree: no way out of it.
    for (const QString& part : rel.split(QLatin1Char('/')))
        if (part == QLatin1String(".."))
            return QString();
    // When the extension is .swf in any case, the whole path is lower-cased along with the change
    // to .gif. For example, `video/CROSS/CROSS.SWF` becomes `video/cross/cross.gif`, which may
    // only be found by the walk below.
    if (rel.toLower().endsWith(QLatin1String(".swf")))
        rel = rel.toLower().chopped(4) + QStringLiteral(".gif");
    const QString exact = QDir(root).filePath(rel);
    if (QFileInfo(exact).isFile())
        return exact;
    // Case-insensitive walk, component by component.
    QString current = root;
    const QStringList parts = rel.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // Each path component is matched against the entries of the current folder without regard to
    // case, and the first match wins. A missing component ends the search with an empty result,
    // and the final match must be a file.
    for (int i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        const QStringList entries =
            QDir(current).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        QString found;
        for (const QString& e : entries)
            if (e.compare(part, Qt::CaseInsensitive) == 0) {
                found = e;
                break;
            }
        if (found.isEmpty())
            return QString();
        current = QDir(current).filePath(found);
    }
    return QFileInfo(current).isFile() ? current : QString();
}

} // namespace cross
