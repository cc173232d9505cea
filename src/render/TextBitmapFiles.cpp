/*
 * Keeps the latest set of drawings passed to holdTextBitmaps in a process-wide list guarded by one
 * mutex, which every public function takes. Readers check this list before the disk. Holding a set
 * with different paths writes the previous set first. writeTextBitmap and the forget calls drop
 * held entries, so an older drawing cannot later be written over a newer file.
 */
#include "render/TextBitmapFiles.h"

#include "render/RenderLog.h"
#include "settings/WholeFile.h"

#include <QFile>
#include <mutex>

namespace cross {

namespace {

struct Held {
    std::mutex mutex;
    QList<TextBitmapFile> files;
};

Held& held() {
    static Held h;
    return h;
}

bool samePaths(const QList<TextBitmapFile>& a, const QList<TextBitmapFile>& b) {
    // Order matters: the same paths in another order count as different and cause a flush.
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i].path != b[i].path)
            return false;
    return true;
}

// Writes and forgets `files`; the caller holds the lock.
bool writeFiles(QList<TextBitmapFile>& files, QString* error) {
    bool ok = true;
    for (const TextBitmapFile& f : files) {
        const QString why = writeWholeFile(f.path, f.bytes);
        // Every file is tried even after a failure; only the first reason is reported and logged.
        if (why.isEmpty() || !ok)
            continue;
        ok = false;
        if (error)
            *error = why;
        qCWarning(lcRender) << "cannot write the text bitmap:" << why;
    }
    // The list is cleared whether or not writing succeeded, so a drawing that failed is not
    // retried by a later flush.
    files.clear();
    return ok;
}

} // namespace

bool writeTextBitmap(const TextBitmapFile& file, QString* error) {
    // The held copy is dropped first, so a later flush cannot overwrite this write with an older
    // drawing.
    forgetHeldTextBitmap(file.path);
    const QString why = writeWholeFile(file.path, file.bytes);
    if (error)
        *error = why;
    return why.isEmpty();
}

void holdTextBitmaps(QList<TextBitmapFile> files) {
    Held& h = held();
    const std::lock_guard lock(h.mutex);
    // With the same paths, the new drawings replace the old without touching the disk. With other
    // paths, the old set is written first and its errors are only logged.
    if (!samePaths(h.files, files))
        writeFiles(h.files, nullptr);
    h.files = std::move(files);
}

bool writeHeldTextBitmaps(QString* error) {
    Held& h = held();
    const std::lock_guard lock(h.mutex);
    return writeFiles(h.files, error);
}

std::optional<QByteArray> heldTextBitmap(const QString& path) {
    Held& h = held();
    const std::lock_guard lock(h.mutex);
    for (const TextBitmapFile& f : h.files)
        if (f.path == path)
            return f.bytes;
    return std::nullopt;
}

QByteArray readTextBitmap(const QString& path) {
    if (const auto bytes = heldTextBitmap(path))
        return *bytes;
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QImage readTextBitmapImage(const QString& path) {
    if (const auto bytes = heldTextBitmap(path))
        return QImage::fromData(*bytes, "BMP");
    return QImage(path);
}

void forgetHeldTextBitmap(const QString& path) {
    Held& h = held();
    const std::lock_guard lock(h.mutex);
    h.files.removeIf([&](const TextBitmapFile& f) { return f.path == path; });
}

void forgetHeldTextBitmaps() {
    Held& h = held();
    const std::lock_guard lock(h.mutex);
    h.files.clear();
}

} // namespace cross
