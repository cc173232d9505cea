/*
 * Builds inputs for upgrade tests. WriteZip writes a ZIP with libzip, marking folders, symbolic
 * links and other Unix file types in the entries' external attributes. Filler produces a
 * deterministic byte pattern, and Firmware stamps a date code and a minor number into a Filler
 * buffer.
 */
#include "support/TestPackages.h"

#include <QFile>
#include <sys/stat.h>
#include <zip.h>

namespace upgradetest {

bool WriteZip(const QString& path, const QList<ZipItem>& items) {
    int code = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!z)
        return false;
    // libzip reads the buffers at zip_close.
    QList<QByteArray> keep;
    for (const ZipItem& item : items) {
        const QByteArray name = item.name.toUtf8();
        if (item.folder) {
            if (zip_dir_add(z, name.constData(), ZIP_FL_ENC_UTF_8) < 0) {
                // zip_discard drops the archive without writing it.
                zip_discard(z);
                return false;
            }
            continue;
        }
        // The bytes stay referenced by keep until zip_close, which is when libzip reads them.
        keep.append(item.data);
        zip_source_t* src =
            zip_source_buffer(z, keep.last().constData(), zip_uint64_t(keep.last().size()), 0);
        const zip_int64_t index =
            src ? zip_file_add(z, name.constData(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            // zip_file_add takes over the source only on success, so after a failed add it is
            // freed here.
            zip_source_free(src);
            zip_discard(z);
            return false;
        }
        // A link is stored as S_IFLNK with its target as the entry's content; a type of zero
        // leaves libzip's default attributes.
        const unsigned type = item.link ? unsigned(S_IFLNK) : item.type;
        if (type != 0)
            zip_file_set_external_attributes(z, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX,
                                             zip_uint32_t(type | 0777) << 16);
    }
    return zip_close(z) == 0;
}

QByteArray Firmware(int size, const QByteArray& bcd, int minor) {
    QByteArray f = Filler(size, 3);
    // Bytes 4 to 6 take the first three bytes of bcd and byte 7 takes minor; every other byte
    // stays Filler output with seed 3.
    f.replace(4, 3, bcd.left(3));
    f[7] = char(minor);
    return f;
}

QByteArray Filler(int size, int seed) {
    QByteArray b(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        b[i] = char((i * 7 + i / 1006 + seed) & 0xFF);
    return b;
}

} // namespace upgradetest
