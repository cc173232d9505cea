/*
 * Finds which other process holds a serial device by trying three sources in turn: a "LCK.." lock
 * file in the usual lock folders, a lock in /proc/locks on the device's file system and inode, and
 * a scan of every process's open descriptors. Entries whose process is this one or has ended are
 * passed over, and the first hit wins. DeviceInUseText turns the result into the message shown
 * when the port cannot be opened.
 */
#include "link/DeviceHolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>
#include <QStringList>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace cross {

namespace {

// Where serial programs (Qt's serial port among them) put "LCK.." files.
const char* const kLockFolders[] = {
    "/var/lock", "/etc/locks", "/var/spool/locks",  "/var/spool/uucp",
    "/tmp",      "/var/tmp",   "/var/lock/lockdev", "/run/lock",
};

QString programOf(qint64 pid) {
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    if (!comm.open(QIODevice::ReadOnly))
        return {};
    // comm ends with a newline, which trimmed removes; an unreadable file gives an empty name.
    return QString::fromLocal8Bit(comm.readAll()).trimmed();
}

bool isOtherProcess(qint64 pid) {
    // A lock left by a dead process, or held by this one, names no holder.
    return pid > 0 && pid != qint64(::getpid()) &&
           QFileInfo::exists(QStringLiteral("/proc/%1").arg(pid));
}

std::optional<DeviceHolder> fromLockFile(const QString& device) {
    // "/dev/pts/3" is locked as "LCK..pts_3".
    QString name = device;
    // "/dev/ttyUSB0" becomes "ttyUSB0", so the file looked for is "LCK..ttyUSB0".
    if (name.startsWith(QLatin1String("/dev/")))
        name = name.mid(5);
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    QStringList folders;
    for (const char* f : kLockFolders)
        folders << QLatin1String(f);
    folders << QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    for (const QString& folder : folders) {
        const QString path = QDir(folder).filePath(QStringLiteral("LCK..") + name);
        if (!QFileInfo::exists(path))
            continue;
        qint64 pid = 0;
        QString host;
        QString app;
        // An unreadable lock file or a stale one does not end the search; the next folder is
        // tried.
        if (!QLockFile(path).getLockInfo(&pid, &host, &app) || !isOtherProcess(pid))
            continue;
        return DeviceHolder{pid, app.isEmpty() ? programOf(pid) : app};
    }
    return std::nullopt;
}

// /proc/locks lines read "1: FLOCK  ADVISORY  WRITE 1234 00:05:567 0 EOF",
// the file named by major:minor (hexadecimal) of its file system and inode.
std::optional<DeviceHolder> fromFileLocks(const QString& device) {
    struct stat st {};
    if (::stat(QFile::encodeName(device).constData(), &st) != 0)
        return std::nullopt;
    // Matches the /proc/locks form: major and minor as two-digit hexadecimal, inode in decimal, so
    // device 0:5 with inode 567 gives "00:05:567".
    const QString id = QStringLiteral("%1:%2:%3")
                           .arg(major(st.st_dev), 2, 16, QLatin1Char('0'))
                           .arg(minor(st.st_dev), 2, 16, QLatin1Char('0'))
                           .arg(quint64(st.st_ino));
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly))
        return std::nullopt;
    for (const QByteArray& line : locks.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        // A waiting lock ("->") has one field more before the process.
        const qsizetype at = fields.size() > 1 && fields[1] == "->" ? 2 : 1;
        // With `at` at 1, "1: FLOCK ADVISORY WRITE 1234 00:05:567" puts the process in field 4 and
        // the id in field 5.
        if (fields.size() < at + 5 || QString::fromLatin1(fields[at + 4]) != id)
            continue;
        const qint64 pid = fields[at + 3].toLongLong();
        if (isOtherProcess(pid))
            return DeviceHolder{pid, programOf(pid)};
    }
    return std::nullopt;
}

std::optional<DeviceHolder> fromOpenFiles(const QString& device) {
    // The canonical path resolves by-id links so it can equal the fd link targets; a missing
    // device gives an empty path.
    const QString target = QFileInfo(device).canonicalFilePath();
    if (target.isEmpty())
        return std::nullopt;
    const QStringList processes =
        QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& p : processes) {
        bool number = false;
        const qint64 pid = p.toLongLong(&number);
        if (!number || !isOtherProcess(pid))
            continue;
        const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
        // QDir::System is what lists links to device files; an fd folder this user cannot read
        // lists nothing.
        for (const QString& fd :
             fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
            if (QFile::symLinkTarget(fds.filePath(fd)) == target)
                return DeviceHolder{pid, programOf(pid)};
    }
    return std::nullopt;
}

} // namespace

std::optional<DeviceHolder> FindDeviceHolder(const QString& device) {
    if (auto h = fromLockFile(device))
        return h;
    if (auto h = fromFileLocks(device))
        return h;
    return fromOpenFiles(device);
}

QString DeviceInUseText(const QString& device) {
    const auto holder = FindDeviceHolder(device);
    if (!holder)
        return QStringLiteral("%1 is in use by another program").arg(device);
    // With no program name the parenthesis reads just "(process 1234)".
    return QStringLiteral("%1 is in use by another program (%2process %3)")
        .arg(device, holder->program.isEmpty() ? QString() : holder->program + QStringLiteral(", "))
        .arg(holder->pid);
}

} // namespace cross
