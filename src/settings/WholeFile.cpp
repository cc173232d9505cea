/*
 * Replaces files atomically. writeWholeFile creates a uniquely named temporary beside the target
 * with O_EXCL and O_NOFOLLOW, copies the old file's mode onto it, writes and fsyncs it, renames it
 * over the target and then syncs the folder. commitTemporaryFile finishes a temporary written
 * elsewhere with the same fsync, rename and folder sync. On failure the temporary is unlinked and
 * a message built from errno is returned; success returns an empty string. removeStaleTemporaries
 * reclaims leftovers by the writer's pid, which temporaryPathBeside embeds in the name, or by age
 * when the name has no pid.
 */
#include "settings/WholeFile.h"

#include "settings/DataFolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUuid>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace cross {

namespace {

// A temporary of unknown writer (written before the name carried the
// process) is stale after this long; a write takes milliseconds.
constexpr qint64 kUnknownWriterStaleSecs = 3600;

QString systemError(int code) {
    return QString::fromLocal8Bit(std::strerror(code));
}

QString cannotWrite(const QString& path, int code) {
    return QStringLiteral("cannot write %1: %2")
        .arg(QDir::toNativeSeparators(path), systemError(code));
}

// The folder's entry for the rename, on the disk as well (best effort: some
// file systems refuse to sync a folder).
void syncFolderOf(const QString& path) {
    const int fd = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(),
                          O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

bool writeAll(int fd, const QByteArray& bytes, int* error) {
    const char* at = bytes.constData();
    qint64 left = bytes.size();
    // Loops because write may store fewer bytes than asked; EINTR retries, and a 0 return sets no
    // errno, so it is reported as ENOSPC.
    while (left > 0) {
        const ssize_t n = ::write(fd, at, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            *error = n < 0 ? errno : ENOSPC;
            return false;
        }
        at += n;
        left -= n;
    }
    return true;
}

bool processRuns(qint64 pid) {
    // Rejects 0, negative values and pids that pid_t cannot hold, since kill would treat the first
    // two as process groups.
    if (pid <= 0 || pid > std::numeric_limits<pid_t>::max())
        return false;
    // Signal 0 only checks existence; EPERM means the process exists under another user, so it
    // still counts as running.
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

} // namespace

QString temporaryPathBeside(const QString& target) {
    const QFileInfo info(target);
    // The leading dot hides the file; settings.ini written by pid 4242 becomes
    // .settings.ini.4242.<32 hex digits>.tmp, which withWriter below matches.
    return info.absoluteDir().filePath(QStringLiteral(".%1.%2.%3.tmp")
                                           .arg(info.fileName())
                                           .arg(qint64(::getpid()))
                                           .arg(QUuid::createUuid().toString(QUuid::Id128)));
}

QString writeWholeFile(const QString& path, const QByteArray& bytes) {
    // Held writes report success without touching the file.
    if (DataFolder::writeHeld(path))
        return {};
    // Inside the data folder, never through a linked folder.
    QString refused;
    if (!DataFolder::reachedWithoutLink(QFileInfo(path).absolutePath(), &refused))
        return refused;
    const QString temporary = temporaryPathBeside(path);
    const QByteArray encoded = QFile::encodeName(temporary);
    const int fd =
        ::open(encoded.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0)
        return cannotWrite(path, errno);
    // The new file keeps the permissions of the one it replaces.
    struct stat old {};
    // stat follows a link at path, though the rename below replaces the link itself; only a
    // regular file's mode is copied, otherwise the new file keeps 0666 less the umask.
    if (::stat(QFile::encodeName(path).constData(), &old) == 0 && S_ISREG(old.st_mode))
        ::fchmod(fd, old.st_mode & 07777);
    int error = 0;
    const bool written = writeAll(fd, bytes, &error);
    // Flushed before the rename so the target name never points at content not yet on disk.
    if (written && ::fsync(fd) != 0)
        error = errno;
    // A close error is kept only when no earlier error was recorded.
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (!written || error != 0) {
        ::unlink(encoded.constData());
        return cannotWrite(path, error);
    }
    // Same folder, so same file system: rename swaps the target in one step and readers see either
    // the old or the new content.
    if (::rename(encoded.constData(), QFile::encodeName(path).constData()) != 0) {
        const int code = errno;
        ::unlink(encoded.constData());
        return cannotWrite(path, code);
    }
    // The folder sync's result is ignored, because the new content is already in place.
    syncFolderOf(path);
    return {};
}

QString commitTemporaryFile(const QString& temporary, const QString& target) {
    const QByteArray encoded = QFile::encodeName(temporary);
    const int fd = ::open(encoded.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    // A missing temporary gives its errno here and skips the rename.
    int error = fd < 0 ? errno : 0;
    if (fd >= 0) {
        if (::fsync(fd) != 0)
            error = errno;
        if (::close(fd) != 0 && error == 0)
            error = errno;
    }
    // The rename is tried only after open, fsync and close all succeeded.
    if (error == 0 && ::rename(encoded.constData(), QFile::encodeName(target).constData()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(encoded.constData());
        return cannotWrite(target, error);
    }
    syncFolderOf(target);
    return {};
}

int removeStaleTemporaries(const QString& folder) {
    // Group 1 is the writer's pid; the 32 hex digits are the QUuid Id128 form written by
    // temporaryPathBeside.
    static const QRegularExpression withWriter(
        QStringLiteral("^\\..+\\.(\\d+)\\.[0-9a-f]{32}\\.tmp$"));
    // Names without a pid; any name that has one already matched withWriter first.
    static const QRegularExpression unknownWriter(QStringLiteral("^\\..+\\.[0-9a-f]{32}\\.tmp$"));
    const QFileInfoList entries = QDir(folder).entryInfoList(
        {QStringLiteral(".*.tmp")},
        QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    int removed = 0;
    for (const QFileInfo& e : entries) {
        // Links are skipped whatever their name, so neither a link nor its target is removed.
        if (e.isSymLink())
            continue;
        const QString name = e.fileName();
        bool stale = false;
        if (const auto m = withWriter.match(name); m.hasMatch())
            stale = !processRuns(m.captured(1).toLongLong());
        else if (unknownWriter.match(name).hasMatch())
            stale = e.lastModified().toUTC().secsTo(now) > kUnknownWriterStaleSecs;
        if (!stale)
            continue;
        // removeRecursively() removes links inside, never what they point to.
        const bool gone =
            e.isDir() ? QDir(e.filePath()).removeRecursively() : QFile::remove(e.filePath());
        removed += gone ? 1 : 0;
    }
    return removed;
}

} // namespace cross
