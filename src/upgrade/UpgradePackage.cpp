/*
 * Unpacks a ZIP upgrade package in two passes. The first pass reads every entry's metadata and
 * refuses the whole archive if it finds an unsafe name, a special Unix file type or a size past
 * the limits; it builds a plan as it goes. Only then does the second pass write the planned
 * entries into a staging folder beside the target. Each file is opened without following links,
 * checked against its declared size while it is streamed, and flushed to disk. The staging folder
 * takes the target's name only at the very end, and its destructor removes it on every early
 * return, so a refusal leaves the old folder untouched.
 */
#include "upgrade/UpgradePackage.h"

#include "settings/DataFolder.h"
#include "settings/WholeFile.h"
#include "upgrade/UpgradeLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QRegularExpression>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

namespace cross {

namespace {

// Closes the archive without writing anything back, which suits an archive opened read-only.
struct ZipDiscard {
    void operator()(zip_t* z) const { zip_discard(z); }
};
struct ZipFileClose {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};
using ZipArchive = std::unique_ptr<zip_t, ZipDiscard>;
using ZipEntry = std::unique_ptr<zip_file_t, ZipFileClose>;

// One entry that passed every check, kept so the writing pass need not look at the archive's names
// again; size is the declared uncompressed size.
struct PlannedEntry {
    zip_uint64_t index;
    QString relative; // "/"-separated, inside the package folder
    bool folder;
    qint64 size;
};

// A refusal blames the archive itself; failed below is for problems of the disk or the local
// files.
ExtractResult refused(const QString& why) {
    ExtractResult r;
    r.error = QStringLiteral("damaged package: %1").arg(why);
    return r;
}

ExtractResult failed(const QString& why) {
    ExtractResult r;
    r.error = why;
    return r;
}

QString zipError(zip_t* z) {
    return QString::fromLocal8Bit(zip_error_strerror(zip_get_error(z)));
}

// Turns a zip_open error code into text through a temporary libzip error, which is released again
// before returning.
QString openError(int code) {
    zip_error_t e;
    zip_error_init_with_code(&e, code);
    const QString text = QString::fromLocal8Bit(zip_error_strerror(&e));
    zip_error_fini(&e);
    return text;
}

// What an entry is when its Unix file type is neither file nor folder (a
// link, a named pipe, a device); empty for files and folders.
QString specialEntryKind(zip_t* z, zip_uint64_t index) {
    // Attributes that cannot be read, or that were not recorded by a Unix system, carry no file
    // type, so such an entry counts as plain.
    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(z, index, 0, &opsys, &attributes) != 0)
        return {};
    if (opsys != ZIP_OPSYS_UNIX)
        return {};
    // The Unix mode sits in the upper 16 bits of the external attributes; a type of 0 means no
    // type was recorded.
    switch (mode_t(attributes >> 16) & S_IFMT) {
    case 0:
    case S_IFREG:
    case S_IFDIR:
        return {};
    case S_IFLNK:
        return QStringLiteral("a link");
    case S_IFIFO:
        return QStringLiteral("a named pipe (FIFO)");
    case S_IFCHR:
    case S_IFBLK:
        return QStringLiteral("a device");
    case S_IFSOCK:
        return QStringLiteral("a socket");
    default:
        return QStringLiteral("not a plain file");
    }
}

bool insideFolder(const QString& canonicalRoot, const QString& dir) {
    // The canonical path resolves every link and is empty for a path that does not exist, which
    // this check refuses. The added '/' keeps a sibling such as /data/pkgX from passing for the
    // root /data/pkg.
    const QString canonical = QFileInfo(dir).canonicalFilePath();
    return !canonical.isEmpty() &&
           (canonical == canonicalRoot || canonical.startsWith(canonicalRoot + QLatin1Char('/')));
}

// Removes a file, a link or a whole folder; a link is removed, never
// followed.
bool removeEntry(const QString& path) {
    const QFileInfo info(path);
    // A link to a folder also reports isDir, so it is tested for first and only the link is
    // removed.
    if (info.isDir() && !info.isSymLink())
        return QDir(path).removeRecursively();
    return QFile::remove(path);
}

// A fresh folder the package is written into before it takes its name;
// removed with everything in it unless it was kept.
class StagingFolder {
  public:
    // The path is only computed here; nothing exists on disk until create() succeeds.
    explicit StagingFolder(const QString& target) : m_path(temporaryPathBeside(target)) {}
    ~StagingFolder() {
        // Once m_kept is set, the staged folder already carries the target's name, so nothing at
        // m_path is removed.
        if (!m_kept && QFileInfo::exists(m_path))
            removeEntry(m_path);
    }
    StagingFolder(const StagingFolder&) = delete;
    StagingFolder& operator=(const StagingFolder&) = delete;
    // mkdir fails if the path is already there, so the staging folder is always a new one.
    bool create() const { return QDir().mkdir(m_path); }
    const QString& path() const { return m_path; }
    // Puts the staged package in the place of `target`, whatever was there
    // (an earlier package of that name is removed whole).
    QString replace(const QString& target) {
        const QByteArray to = QFile::encodeName(target);
        const QString aside = temporaryPathBeside(target);
        // exists() follows a link and is false for a dangling one, so isSymLink() is asked too; a
        // dangling link at the target is moved aside like anything else.
        const bool hadOld = QFileInfo(target).exists() || QFileInfo(target).isSymLink();
        // The old target is moved aside rather than deleted first, so it can be put back if the
        // second rename fails.
        if (hadOld && ::rename(to.constData(), QFile::encodeName(aside).constData()) != 0)
            return QStringLiteral("cannot replace %1: %2")
                .arg(target, QString::fromLocal8Bit(std::strerror(errno)));
        if (::rename(QFile::encodeName(m_path).constData(), to.constData()) != 0) {
            const QString why = QString::fromLocal8Bit(std::strerror(errno));
            if (hadOld)
                ::rename(QFile::encodeName(aside).constData(), to.constData());
            return QStringLiteral("cannot replace %1: %2").arg(target, why);
        }
        m_kept = true;
        // The aside copy is removed only after the new folder is in place.
        if (hadOld)
            removeEntry(aside);
        return {};
    }

  private:
    QString m_path;
    bool m_kept = false;
};

} // namespace

// Backslashes become slashes first, so one split handles both separators. Example: "a\b/./c/"
// gives "a/b/c" and "./" gives "", while "/etc", "C:x" and "a/../b" are all refused.
std::optional<QString> SafeEntryPath(const QString& entryName, QString* why) {
    QString name = entryName;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    if (name.startsWith(QLatin1Char('/')) || drive.match(name).hasMatch()) {
        *why = QStringLiteral("the entry \"%1\" has an absolute path").arg(entryName);
        return std::nullopt;
    }
    QStringList parts;
    for (const QString& part : name.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            *why = QStringLiteral("the entry \"%1\" leads out of its folder").arg(entryName);
            return std::nullopt;
        }
        parts << part;
    }
    return parts.join(QLatin1Char('/'));
}

ExtractResult ExtractPackage(const QString& packagePath, const QString& folder,
                             const PackageLimits& limits) {
    int code = 0;
    ZipArchive zip(
        zip_open(QFile::encodeName(packagePath).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code));
    if (!zip)
        return code == ZIP_ER_NOENT || code == ZIP_ER_OPEN || code == ZIP_ER_READ
                   ? failed(QStringLiteral("cannot read %1: %2").arg(packagePath, openError(code)))
                   : refused(openError(code));

    // Check everything before writing anything.
    const zip_int64_t count = zip_get_num_entries(zip.get(), 0);
    if (count < 0)
        return refused(zipError(zip.get()));
    if (count > limits.maxEntries)
        return refused(QStringLiteral("%1 entries, more than the %2 a package may hold")
                           .arg(count)
                           .arg(limits.maxEntries));
    QList<PlannedEntry> plan;
    qint64 total = 0;
    for (zip_uint64_t i = 0; i < zip_uint64_t(count); ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        // ZIP_FL_ENC_GUESS hands back names converted to UTF-8, hence fromUtf8 below; an entry
        // without a known name or size is refused.
        if (zip_stat_index(zip.get(), i, ZIP_FL_ENC_GUESS, &st) != 0 ||
            !(st.valid & ZIP_STAT_NAME) || !(st.valid & ZIP_STAT_SIZE))
            return refused(zipError(zip.get()));
        const QString name = QString::fromUtf8(st.name);
        QString why;
        const auto relative = SafeEntryPath(name, &why);
        if (!relative)
            return refused(why);
        if (const QString kind = specialEntryKind(zip.get(), i); !kind.isEmpty())
            return refused(QStringLiteral("the entry \"%1\" is %2").arg(name, kind));
        // Whether an entry is a folder follows from the trailing separator of its raw name, which
        // SafeEntryPath drops.
        const bool isFolder = name.endsWith(QLatin1Char('/')) || name.endsWith(QLatin1Char('\\'));
        // An empty relative path is the package folder itself: skipped as a folder entry, refused
        // as a file.
        if (relative->isEmpty()) {
            if (!isFolder)
                return refused(QStringLiteral("the entry \"%1\" has no file name").arg(name));
            continue;
        }
        // The first test keeps a huge unsigned size from turning negative in the cast. Example
        // with the default 256 MiB: an entry of 200 MiB followed by one of 100 MiB is refused at
        // the second test, since 300 MiB exceeds the limit.
        if (st.size > zip_uint64_t(limits.maxBytes) || total + qint64(st.size) > limits.maxBytes)
            return refused(QStringLiteral("more than %1 bytes unpacked").arg(limits.maxBytes));
        total += qint64(st.size);
        plan.append({i, *relative, isFolder, qint64(st.size)});
    }

    // The package folder is made afresh: nothing of an earlier package of the
    // same name is left to be taken for this one's, and a package refused
    // half-way leaves nothing behind.
    QString why;
    // The target's parent must be a writable folder; writableFolder returns an empty path on
    // failure and sets why.
    if (DataFolder::writableFolder(QFileInfo(folder).absolutePath(), &why).isEmpty())
        return failed(why);
    StagingFolder staging(folder);
    if (!staging.create())
        return failed(QStringLiteral("cannot create a folder beside %1").arg(folder));
    // The root is made canonical so the containment check below compares canonical paths with a
    // canonical root.
    const QString root = QFileInfo(staging.path()).canonicalFilePath();

    ExtractResult result;
    const QDir dir(root);
    // One 64 KiB buffer serves every entry; each read fills at most that much.
    QByteArray chunk(64 * 1024, Qt::Uninitialized);
    for (const PlannedEntry& e : plan) {
        const QString target = dir.filePath(e.relative);
        // Messages name the final location, not the staging folder that is renamed or removed.
        const QString shown = QDir(folder).filePath(e.relative); // where the user will find it
        const QString parent = e.folder ? target : QFileInfo(target).absolutePath();
        // mkpath follows existing components, so the parent is checked to still resolve inside the
        // staging root; a package file occupying a folder's name also fails here.
        if (!dir.mkpath(parent) || !insideFolder(root, parent))
            return failed(QStringLiteral("cannot create the folder %1 (a file of the package has "
                                         "that name?)")
                              .arg(QFileInfo(shown).path()));
        if (e.folder)
            continue;
        ZipEntry in(zip_fopen_index(zip.get(), e.index, 0));
        if (!in)
            return refused(QStringLiteral("\"%1\": %2").arg(e.relative, zipError(zip.get())));
        // Never follow a link at the target, even one made after the check.
        const int fd = ::open(QFile::encodeName(target).constData(),
                              O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0)
            return failed(QStringLiteral("cannot write %1: %2")
                              .arg(shown, QString::fromLocal8Bit(std::strerror(errno))));
        // Unbuffered, so a write that fails (a full disk) says so at once.
        QFile out;
        // AutoCloseHandle hands the descriptor to out, which closes it when out goes out of scope,
        // including on each return below.
        out.open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle);
        qint64 written = 0;
        for (;;) {
            const zip_int64_t n = zip_fread(in.get(), chunk.data(), zip_uint64_t(chunk.size()));
            if (n < 0)
                return refused(
                    QStringLiteral("\"%1\": %2")
                        .arg(e.relative, QString::fromLocal8Bit(zip_file_strerror(in.get()))));
            if (n == 0)
                break;
            written += n;
            // The archive's own size field is the limit: data beyond it is a lie.
            if (written > e.size || result.bytes + written > limits.maxBytes)
                return refused(
                    QStringLiteral("\"%1\" holds more than it declares").arg(e.relative));
            if (out.write(chunk.constData(), n) != n)
                return failed(QStringLiteral("cannot write %1: %2").arg(shown, out.errorString()));
        }
        // A file that ends early is refused too, so every written file matches its declared size
        // exactly.
        if (written != e.size)
            return refused(QStringLiteral("\"%1\" holds less than it declares").arg(e.relative));
        // fsync runs before the final rename, so a file counted as complete is on the disk and not
        // only in the cache.
        if (::fsync(fd) != 0)
            return failed(QStringLiteral("cannot write %1: %2")
                              .arg(shown, QString::fromLocal8Bit(std::strerror(errno))));
        result.bytes += written;
        ++result.files;
    }
    // Reached only after every entry is written; any earlier return leaves the staging destructor
    // to remove the partial package.
    if (const QString error = staging.replace(folder); !error.isEmpty())
        return failed(error);
    qCDebug(lcUpgrade) << "extracted" << packagePath << "into" << folder << ":" << result.files
                       << "files," << result.bytes << "bytes";
    result.ok = true;
    return result;
}

} // namespace cross
