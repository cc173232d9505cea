/*
 * Finds the parts of an extracted upgrade package in the data folder: firmware files, numbered
 * animation folders per model with their settings, and the close flag in Change.ini. FindChild is
 * the shared lookup, trying the exact name and then a case-insensitive match, and the other
 * functions chain it down from the package folder. Folder listings leave out symbolic links and
 * come sorted by name, which settles the order of any ties.
 */
#include "upgrade/PackageLayout.h"

#include "settings/DataFolder.h"
#include "settings/IniFile.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace cross {

namespace {
const QString kBin = QStringLiteral("bin");
const QString kAnimData = QStringLiteral("AnimData");
const QString kConfigIni = QStringLiteral("Config.ini");
const QString kChangeIni = QStringLiteral("Change.ini");

// A plain folder: links to folders are not followed.
QFileInfoList plainFolders(const QString& dir) {
    // QDir treats an empty path as the current directory, so an empty path lists nothing instead.
    if (dir.isEmpty())
        return {};
    return QDir(dir).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                                   QDir::Name);
}

// "0".."65535" as a number; -1 for anything else.
int animationNumber(const QString& name) {
    // "65536" passes the length and digit checks but exceeds the maximum and gives -1; "007" gives
    // 7; a sign or a space gives -1.
    if (name.isEmpty() || name.size() > 5)
        return -1;
    for (const QChar c : name)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
    const int n = name.toInt();
    return n <= kMaxAnimationNumber ? n : -1;
}
} // namespace

QString PackageName(const QString& packagePath) {
    // Only the last suffix is dropped: "a.b.cross" gives "a.b".
    const QString name = QFileInfo(packagePath).completeBaseName();
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return {};
    return name;
}

QString PackageFolder(const QString& packageName) {
    // The name is not checked here; it is expected to come from PackageName.
    return DataFolder::path(QLatin1String(kUpgradeFolder) + QLatin1Char('/') + packageName);
}

QString FindChild(const QString& dir, const QString& name) {
    if (dir.isEmpty())
        return {};
    const QDir d(dir);
    // An exact match wins even when another entry differs from it only in case.
    if (QFileInfo::exists(d.filePath(name)))
        return d.filePath(name);
    const QStringList entries =
        d.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    // Entries, hidden ones included, are checked in name order, so the first case-insensitive
    // match by name is returned.
    for (const QString& e : entries)
        if (e.compare(name, Qt::CaseInsensitive) == 0)
            return d.filePath(e);
    return {};
}

QStringList FirmwareFiles(const QString& packageFolder) {
    const QString bin = FindChild(packageFolder, kBin);
    if (bin.isEmpty())
        return {};
    QStringList files;
    // The suffix is the part after the last dot, so "x.BIN" is kept and "x.bin.old" is not.
    const QFileInfoList entries = QDir(bin).entryInfoList(QDir::Files, QDir::Name);
    for (const QFileInfo& f : entries)
        if (f.suffix().compare(QLatin1String("bin"), Qt::CaseInsensitive) == 0)
            files << f.filePath();
    return files;
}

QString FirmwareFileFor(const QString& packageFolder, const QString& model) {
    // An empty model would be contained in every file name, so it finds nothing instead.
    if (model.isEmpty())
        return {};
    for (const QString& f : FirmwareFiles(packageFolder))
        if (QFileInfo(f).fileName().contains(model))
            return f;
    return {};
}

int AnimationFolderCount(const QString& packageFolder) {
    return int(plainFolders(FindChild(packageFolder, kAnimData)).size());
}

QList<AnimationEntry> AnimationsFor(const QString& packageFolder, const QString& model,
                                    QStringList* skipped) {
    QList<AnimationEntry> found;
    for (const QFileInfo& folder : plainFolders(FindChild(packageFolder, kAnimData))) {
        // A folder "07" needs "<model>/07.txtbin"; both names fall back to a case-insensitive
        // match.
        const QString modelDir = FindChild(folder.filePath(), model);
        const QString file =
            modelDir.isEmpty() ? QString() : FindChild(modelDir, folder.fileName() + ".txtbin");
        // isFile also rejects a folder that happens to carry the file's name.
        if (file.isEmpty() || !QFileInfo(file).isFile())
            continue;
        // The number is checked only once the file is found, so folders without the file never
        // land in `skipped`.
        const int number = animationNumber(folder.fileName());
        if (number < 0) {
            if (skipped)
                *skipped << folder.fileName();
            continue;
        }
        QString config = FindChild(modelDir, kConfigIni);
        // A missing Config.ini still gets the path it would have, and loading it gives the
        // defaults.
        if (config.isEmpty())
            config = QDir(modelDir).filePath(kConfigIni);
        found.append({number, file, config});
    }
    // The folders come by name, so equal numbers keep that order.
    std::stable_sort(
        found.begin(), found.end(),
        [](const AnimationEntry& a, const AnimationEntry& b) { return a.number < b.number; });
    return found;
}

// Model names are compared exactly, so "ABC" and "abc" are both listed, and the sort is
// case-sensitive.
QStringList AnimationModels(const QString& packageFolder) {
    QStringList models;
    for (const QFileInfo& folder : plainFolders(FindChild(packageFolder, kAnimData)))
        for (const QFileInfo& model : plainFolders(folder.filePath()))
            if (!models.contains(model.fileName()))
                models << model.fileName();
    models.sort();
    return models;
}

bool ReadWillUpdate(const QString& packageFolder) {
    const QString path = FindChild(packageFolder, kChangeIni);
    if (path.isEmpty())
        return false;
    // A missing key reads as false.
    return IniDocument::load(path).readBool(QStringLiteral("System"), QStringLiteral("WillUpdate"),
                                            false);
}

} // namespace cross
