/*
 * Hands out one folder per program under a single run folder for this process, and removes both
 * this process's run folder and those left by ended processes. One function-local RunFolder,
 * guarded by its mutex, makes the run folder on the first make(), marks it with a sibling lock
 * file held for the folder's whole life, and numbers program folders from a counter that is never
 * reset. remove() deletes the run folder and releases the lock, and the static's destructor does
 * the same at normal exit. RemoveAbandonedTextBitmaps deletes only run folders whose lock it can
 * take, because a held lock means the owner still runs.
 */
#include "settings/TextBitmapFolder.h"

#include "settings/DataFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>
#include <memory>
#include <mutex>

namespace cross {
namespace {

constexpr char kBitmapsFolder[] = "bitmaps";
constexpr char kLockSuffix[] = ".lock";

// This process's folder, made on first use and removed when the process
// ends.
class RunFolder {
  public:
    ~RunFolder() { remove(); }

    QString make(QString* error) {
        const std::lock_guard guard(m_mutex);
        // Another data folder was chosen since (tests do), or the folder
        // went away: start a new one.
        if (!m_path.isEmpty() && (m_root != DataFolder::root() || !QFileInfo::exists(m_path))) {
            m_lock.reset();
            m_path.clear();
        }
        if (m_path.isEmpty() && !create(error))
            return {};
        // Pre-increment, so the first program folder is "1".
        const QString folder = QDir(m_path).filePath(QString::number(++m_programs));
        if (!QDir().mkpath(folder)) {
            if (error)
                *error = QStringLiteral("cannot create the folder %1")
                             .arg(QDir::toNativeSeparators(folder));
            return {};
        }
        return folder;
    }

    void remove() {
        const std::lock_guard guard(m_mutex);
        if (m_path.isEmpty())
            return;
        QDir(m_path).removeRecursively();
        m_lock.reset();
        m_path.clear();
    }

  private:
    bool create(QString* error) {
        const QString inData = DataFolder::path(QLatin1String(kBitmapsFolder));
        // A dry run writes nothing into the data folder.
        const QString base = DataFolder::writeHeld(inData)
                                 ? QDir::temp().filePath(QStringLiteral("crossdesk-bitmaps"))
                                 : inData;
        QString why;
        if (DataFolder::writableFolder(base, &why).isEmpty()) {
            if (error)
                *error = why;
            return false;
        }
        // The pid and 8 zero-padded random hex digits (e.g. run-4242-0000beef) keep two runs that
        // reuse a pid apart.
        const QString name =
            QStringLiteral("run-%1-%2")
                .arg(QCoreApplication::applicationPid())
                .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        const QString path = QDir(base).filePath(name);
        auto lock = std::make_unique<QLockFile>(path + QLatin1String(kLockSuffix));
        lock->setStaleLockTime(0); // stale only when its process is gone
        // tryLock(0) fails at once instead of waiting; on any failure the local lock goes out of
        // scope and is released, so nothing is left marked as owned.
        if (!lock->tryLock(0) || !QDir().mkpath(path)) {
            if (error)
                *error = QStringLiteral("cannot create the folder %1")
                             .arg(QDir::toNativeSeparators(path));
            return false;
        }
        // Held until remove() or a reset, because releasing it would let another process's
        // RemoveAbandonedTextBitmaps delete this live folder.
        m_lock = std::move(lock);
        m_path = path;
        m_root = DataFolder::root();
        return true;
    }

    std::mutex m_mutex;
    QString m_path;
    QString m_root; // the data folder it was made in
    std::unique_ptr<QLockFile> m_lock;
    int m_programs = 0;
};

RunFolder& runFolder() {
    // Built on first use and destroyed at normal exit, which runs ~RunFolder and so removes the
    // folder.
    static RunFolder folder;
    return folder;
}

} // namespace

QString NewTextBitmapFolder(QString* error) {
    return runFolder().make(error);
}

void RemoveRunTextBitmaps() {
    runFolder().remove();
}

int RemoveAbandonedTextBitmaps() {
    const QDir base(DataFolder::path(QLatin1String(kBitmapsFolder)));
    // Only the data folder's "bitmaps" is scanned, so run folders made in the temporary folder
    // during a dry run are not cleaned here.
    if (!QFileInfo(base.path()).isDir() || !DataFolder::reachedWithoutLink(base.path(), nullptr))
        return 0;
    int removed = 0;
    const QStringList locks =
        base.entryList({QStringLiteral("run-*") + QLatin1String(kLockSuffix)}, QDir::Files);
    for (const QString& lockName : locks) {
        QLockFile lock(base.filePath(lockName));
        lock.setStaleLockTime(0);
        // Taken only when the process that made it is gone.
        if (!lock.tryLock(0))
            continue;
        // Strips ".lock": "run-4242-0000beef.lock" names the folder "run-4242-0000beef".
        const QString folder = base.filePath(lockName.chopped(int(qstrlen(kLockSuffix))));
        const QFileInfo info(folder);
        // A link or file in the folder's place is left alone, but its lock file is still removed
        // below.
        if (info.isDir() && !info.isSymLink() && QDir(folder).removeRecursively())
            ++removed;
        lock.unlock(); // removes the lock file
    }
    return removed;
}

} // namespace cross
