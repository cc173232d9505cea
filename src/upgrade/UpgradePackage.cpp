#include "upgrade/UpgradePackage.h"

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

struct ZipDiscard {
    void operator()(zip_t* z) const { zip_discard(z); }
};
struct ZipFileClose {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};
using ZipArchive = std::unique_ptr<zip_t, ZipDiscard>;
using ZipEntry = std::unique_ptr<zip_file_t, ZipFileClose>;

struct PlannedEntry {
    zip_uint64_t index;
    QString relative; // "/"-separated, inside the package folder
    bool folder;
    qint64 size;
};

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

QString openError(int code) {
    zip_error_t e;
    zip_error_init_with_code(&e, code);
    const QString text = QString::fromLocal8Bit(zip_error_strerror(&e));
    zip_error_fini(&e);
    return text;
}

// Links and devices have a Unix file type other than file or folder.
bool isSpecialEntry(zip_t* z, zip_uint64_t index) {
    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(z, index, 0, &opsys, &attributes) != 0)
        return false;
    if (opsys != ZIP_OPSYS_UNIX)
        return false;
    const mode_t type = mode_t(attributes >> 16) & S_IFMT;
    return type != 0 && type != S_IFREG && type != S_IFDIR;
}

// Whether an existing part of `relative` under `root` is a link, which a
// write would follow.
bool passesThroughLink(const QString& root, const QString& relative) {
    QString path = root;
    for (const QString& part : relative.split(QLatin1Char('/'))) {
        path += QLatin1Char('/') + part;
        const QFileInfo info(path);
        if (info.isSymLink())
            return true;
        if (!info.exists())
            return false;
    }
    return false;
}

bool insideFolder(const QString& canonicalRoot, const QString& dir) {
    const QString canonical = QFileInfo(dir).canonicalFilePath();
    return !canonical.isEmpty() &&
           (canonical == canonicalRoot || canonical.startsWith(canonicalRoot + QLatin1Char('/')));
}

} // namespace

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
        if (zip_stat_index(zip.get(), i, ZIP_FL_ENC_GUESS, &st) != 0 ||
            !(st.valid & ZIP_STAT_NAME) || !(st.valid & ZIP_STAT_SIZE))
            return refused(zipError(zip.get()));
        const QString name = QString::fromUtf8(st.name);
        QString why;
        const auto relative = SafeEntryPath(name, &why);
        if (!relative)
            return refused(why);
        if (isSpecialEntry(zip.get(), i))
            return refused(QStringLiteral("the entry \"%1\" is a link").arg(name));
        const bool isFolder = name.endsWith(QLatin1Char('/')) || name.endsWith(QLatin1Char('\\'));
        if (relative->isEmpty()) {
            if (!isFolder)
                return refused(QStringLiteral("the entry \"%1\" has no file name").arg(name));
            continue;
        }
        if (st.size > zip_uint64_t(limits.maxBytes) || total + qint64(st.size) > limits.maxBytes)
            return refused(QStringLiteral("more than %1 bytes unpacked").arg(limits.maxBytes));
        total += qint64(st.size);
        plan.append({i, *relative, isFolder, qint64(st.size)});
    }

    if (!QDir().mkpath(folder))
        return failed(QStringLiteral("cannot create the folder %1").arg(folder));
    const QString root = QFileInfo(folder).canonicalFilePath();
    for (const PlannedEntry& e : plan)
        if (passesThroughLink(root, e.relative))
            return refused(QStringLiteral("\"%1\" would be written through a link in %2")
                               .arg(e.relative, folder));

    ExtractResult result;
    const QDir dir(root);
    QByteArray chunk(64 * 1024, Qt::Uninitialized);
    for (const PlannedEntry& e : plan) {
        const QString target = dir.filePath(e.relative);
        const QString parent = e.folder ? target : QFileInfo(target).absolutePath();
        if (!dir.mkpath(parent) || !insideFolder(root, parent))
            return failed(QStringLiteral("cannot create the folder %1").arg(parent));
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
                              .arg(target, QString::fromLocal8Bit(std::strerror(errno))));
        QFile out;
        out.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle);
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
                return failed(QStringLiteral("cannot write %1: %2").arg(target, out.errorString()));
        }
        result.bytes += written;
        ++result.files;
    }
    qCDebug(lcUpgrade) << "extracted" << packagePath << "into" << root << ":" << result.files
                       << "files," << result.bytes << "bytes";
    result.ok = true;
    return result;
}

} // namespace cross
