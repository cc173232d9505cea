#include "settings/DataFolder.h"

#include "settings/TextBitmapFolder.h"
#include "settings/WholeFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>
#include <sys/stat.h>

namespace cross {

namespace {
QString g_root;
bool g_writesHeld = false;

QStringList shareRoots() {
    QStringList roots;
    const QString env = qEnvironmentVariable("CROSSDESK_SHARE");
    if (!env.isEmpty())
        roots << env;
    // An installed program finds its share folder under its own prefix,
    // wherever that prefix was put.
    const QString programDir =
        QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    if (!programDir.isEmpty())
        roots << QDir::cleanPath(programDir + QStringLiteral("/../share/crossdesk"));
    roots << QStringLiteral(CROSSDESK_SHARE_DIR);
    // The source tree's assets serve the programs of its build folder only:
    // an installed copy never reads the tree it was built from.
    const QString buildDir = QFileInfo(QStringLiteral(CROSSDESK_BUILD_DIR)).canonicalFilePath();
    if (!programDir.isEmpty() && !buildDir.isEmpty() &&
        (programDir == buildDir || programDir.startsWith(buildDir + QLatin1Char('/'))))
        roots << QStringLiteral(CROSSDESK_SOURCE_SHARE_DIR);
    return roots;
}
} // namespace

QString DataFolder::resolve(const QString& explicitDir, const QString& executableDir) {
    if (!explicitDir.isEmpty())
        return QDir(explicitDir).absolutePath();
    const QString env = qEnvironmentVariable("CROSSDESK_HOME");
    if (!env.isEmpty())
        return QDir(env).absolutePath();
    if (!executableDir.isEmpty()) {
        const QFileInfo portable(QDir(executableDir).filePath(QStringLiteral("tiaoping.ini")));
        if (portable.exists() && portable.isWritable() && QFileInfo(executableDir).isWritable())
            return QDir(executableDir).absolutePath();
    }
    // The same folder for the GUI and the CLI, whatever the executable's name.
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        base = QDir::home().filePath(QStringLiteral(".local/share"));
    return QDir(base).filePath(QStringLiteral("crossdesk"));
}

bool DataFolder::init(const QString& dir) {
    g_root = QDir(dir).absolutePath();
    if (!QDir().mkpath(g_root))
        return false;
    // What a write killed half-way left behind, and the text bitmaps of
    // programs that were killed.
    removeStaleTemporaries();
    RemoveAbandonedTextBitmaps();
    const QString settings = settingsFile();
    if (!QFile::exists(settings)) {
        for (const QString& share : shareRoots()) {
            const QString def = QDir(share).filePath(QStringLiteral("tiaoping.ini"));
            QFile source(def);
            if (source.open(QIODevice::ReadOnly)) {
                // Whole or not at all: a half-copied file would read as
                // settings with most keys missing. Without it every key
                // keeps its default and the next start tries again.
                const QString error = writeWholeFile(settings, source.readAll());
                if (!error.isEmpty())
                    qWarning("%s", qPrintable(error));
                break;
            }
        }
    }
    return true;
}

QString DataFolder::root() {
    if (g_root.isEmpty())
        g_root = resolve(QString(), QString());
    return g_root;
}

QString DataFolder::path(const QString& relative) {
    return QDir(root()).filePath(relative);
}

QStringList DataFolder::assetRoots() {
    QStringList roots{root()};
    for (const QString& share : shareRoots())
        if (!roots.contains(share) && QFileInfo(share).isDir())
            roots << share;
    return roots;
}

QString StoredFileName(const QString& storedPath) {
    const qsizetype cut = std::max(storedPath.lastIndexOf(QLatin1Char('/')),
                                   storedPath.lastIndexOf(QLatin1Char('\\')));
    return storedPath.mid(cut + 1);
}

namespace {

// Checks one part of a folder path: a folder, not a link; created when
// missing.
bool plainFolderPart(const QString& path, QString* error) {
    const QByteArray encoded = QFile::encodeName(path);
    struct stat st {};
    if (::lstat(encoded.constData(), &st) != 0) {
        if (errno != ENOENT || (::mkdir(encoded.constData(), 0777) != 0 && errno != EEXIST)) {
            *error =
                QStringLiteral("cannot create the folder %1").arg(QDir::toNativeSeparators(path));
            return false;
        }
        if (::lstat(encoded.constData(), &st) != 0) {
            *error =
                QStringLiteral("cannot create the folder %1").arg(QDir::toNativeSeparators(path));
            return false;
        }
    }
    if (S_ISLNK(st.st_mode))
        return DataFolder::reachedWithoutLink(path, error);
    if (!S_ISDIR(st.st_mode)) {
        *error = QStringLiteral("%1 is not a folder").arg(QDir::toNativeSeparators(path));
        return false;
    }
    return true;
}

// The families of "Data1" and "Data2" (see ProgramFolder).
const char* const kProgramFolders[] = {"Data1/FP", "Data1/GB", "Data1/HD", "Data1/BC",
                                       "Data2/FP", "Data2/GB", "Data2/HD", "Data2/BC"};

} // namespace

void DataFolder::holdWrites(bool held) {
    g_writesHeld = held;
}

bool DataFolder::writeHeld(const QString& path) {
    if (!g_writesHeld)
        return false;
    const QString base = root();
    const QString target = QDir::cleanPath(QDir(base).absoluteFilePath(path));
    return target == base || target.startsWith(base + QLatin1Char('/'));
}

QString DataFolder::writableFolder(const QString& folder, QString* error) {
    const QString base = root();
    const QString target = QDir::cleanPath(QDir(base).absoluteFilePath(folder));
    if (writeHeld(target))
        return target;
    if (target == base)
        return QDir().mkpath(base) ? target : QString();
    // A folder outside the data folder was chosen by the user, links and
    // all; inside it, every part below the data folder is checked.
    if (!target.startsWith(base + QLatin1Char('/')) || !QDir().mkpath(base)) {
        if (QDir().mkpath(target))
            return target;
        *error =
            QStringLiteral("cannot create the folder %1").arg(QDir::toNativeSeparators(target));
        return {};
    }
    QString path = base;
    for (const QString& part :
         target.mid(base.size() + 1).split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        path += QLatin1Char('/') + part;
        if (!plainFolderPart(path, error))
            return {};
    }
    return target;
}

bool DataFolder::reachedWithoutLink(const QString& folder, QString* error) {
    const QString base = root();
    const QString target = QDir::cleanPath(QDir(base).absoluteFilePath(folder));
    if (!target.startsWith(base + QLatin1Char('/')))
        return true;
    QString path = base;
    for (const QString& part :
         target.mid(base.size() + 1).split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        path += QLatin1Char('/') + part;
        struct stat st {};
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
            return true; // nothing further exists to lead anywhere
        if (S_ISLNK(st.st_mode)) {
            *error = QStringLiteral("%1 is a link; the program writes only into folders of its "
                                    "data folder, so nothing was written there")
                         .arg(QDir::toNativeSeparators(path));
            return false;
        }
    }
    return true;
}

QStringList DataFolder::foldersWritten() {
    QStringList folders{root(), path(QStringLiteral("temp")), path(QStringLiteral("Regedit")),
                        path(QStringLiteral("UpGrade")), path(QStringLiteral("logs"))};
    for (const char* f : kProgramFolders)
        folders << path(QLatin1String(f));
    return folders;
}

int DataFolder::removeStaleTemporaries() {
    int removed = 0;
    QString error;
    // Only folders reached without a link: nothing outside is touched.
    for (const QString& folder : foldersWritten())
        if (reachedWithoutLink(folder, &error))
            removed += cross::removeStaleTemporaries(folder);
    return removed;
}

QString DataFolder::asset(const QString& relative) {
    for (const QString& r : assetRoots()) {
        const QString p = QDir(r).filePath(relative);
        if (QFileInfo::exists(p))
            return p;
    }
    return path(relative);
}

} // namespace cross
