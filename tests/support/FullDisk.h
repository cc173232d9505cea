#pragma once

#include "support/TempDataFolder.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace crosstest {

// A folder on a file system of its own with little room: a small tmpfs
// mounted for the test. Mounting needs root (CI runs as root); elsewhere
// `usable()` is false and the test skips.
class SmallDisk {
  public:
    explicit SmallDisk(qint64 bytes = 256 * 1024);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool usable() const { return m_mounted; }
    QString path(const QString& relative = QString()) const;
    // Fills the file system until at most `freeBytes` are left; false when
    // that cannot be done.
    bool fill(qint64 freeBytes);

  private:
    QTemporaryDir m_mountPoint;
    bool m_mounted = false;
};

// Runs crossctl with a limit on the size of any file it writes
// (RLIMIT_FSIZE): a write beyond it fails with "File too large", as a full
// disk fails, instead of ending the process.
RunResult runCrossctlWithFileLimit(const QStringList& args, qint64 maxFileBytes);

} // namespace crosstest
