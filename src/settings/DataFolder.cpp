#include "settings/DataFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace cross {

namespace {
QString g_root;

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
    const QString settings = settingsFile();
    if (!QFile::exists(settings)) {
        for (const QString& share : shareRoots()) {
            const QString def = QDir(share).filePath(QStringLiteral("tiaoping.ini"));
            if (QFile::exists(def)) {
                QFile::copy(def, settings);
                QFile(settings).setPermissions(QFile::ReadOwner | QFile::WriteOwner |
                                               QFile::ReadGroup | QFile::ReadOther);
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

QString DataFolder::asset(const QString& relative) {
    for (const QString& r : assetRoots()) {
        const QString p = QDir(r).filePath(relative);
        if (QFileInfo::exists(p))
            return p;
    }
    return path(relative);
}

} // namespace cross
