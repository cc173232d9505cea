/*
 * Gives tests a full disk in two ways. SmallDisk mounts a size-limited tmpfs on its own temporary
 * folder, fill packs it with one filler file down to a chosen free margin, and the destructor
 * detaches the mount. runCrossctlWithFileLimit instead caps the size of any file one crossctl
 * child writes. The mount is attempted only as root with a valid mount point, so usable() tells a
 * test whether the rest can work.
 */
#include "support/FullDisk.h"

#include <QByteArray>
#include <QFile>
#include <csignal>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace crosstest {

SmallDisk::SmallDisk(qint64 bytes) {
    // Without root or a mount point the object stays unmounted, and fill then returns false.
    if (::geteuid() != 0 || !m_mountPoint.isValid())
        return;
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0755";
    m_mounted = ::mount("tmpfs", QFile::encodeName(m_mountPoint.path()).constData(), "tmpfs", 0,
                        options.constData()) == 0;
}

SmallDisk::~SmallDisk() {
    // MNT_DETACH unmounts lazily, so files still open on the tmpfs do not block the unmount.
    if (m_mounted)
        ::umount2(QFile::encodeName(m_mountPoint.path()).constData(), MNT_DETACH);
}

QString SmallDisk::path(const QString& relative) const {
    return relative.isEmpty() ? m_mountPoint.path() : m_mountPoint.filePath(relative);
}

bool SmallDisk::fill(qint64 freeBytes) {
    struct statvfs fs {};
    if (!m_mounted || ::statvfs(QFile::encodeName(path()).constData(), &fs) != 0)
        return false;
    // The room left for unprivileged writers is the available blocks times the fragment size.
    const qint64 available = qint64(fs.f_bavail) * qint64(fs.f_frsize);
    QFile filler(path(QStringLiteral("filler")));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    const qint64 wanted = available - freeBytes;
    // For example, 200000 bytes available and freeBytes 4096 write 195904 bytes of 'x'; when no
    // more than freeBytes are free, nothing is written.
    if (wanted > 0)
        filler.write(QByteArray(int(wanted), 'x'));
    filler.close();
    ::statvfs(QFile::encodeName(path()).constData(), &fs);
    // Success is judged by a fresh measurement of the file system, not by what the write returned.
    return qint64(fs.f_bavail) * qint64(fs.f_frsize) <= freeBytes;
}

RunResult runCrossctlWithFileLimit(const QStringList& args, qint64 maxFileBytes) {
    return runCrossctl(args, {}, [maxFileBytes] {
        // Past the limit a write fails with EFBIG once SIGXFSZ is ignored.
        ::signal(SIGXFSZ, SIG_IGN);
        // The soft and hard limits are set to the same value.
        const rlimit limit{rlim_t(maxFileBytes), rlim_t(maxFileBytes)};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
}

} // namespace crosstest
