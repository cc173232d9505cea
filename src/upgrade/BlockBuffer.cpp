/*
 * Reads a firmware or animation file whole and keeps it as a list of fixed-size blocks, which the
 * transfer sends by index, with offsetOf giving each block's place in the file.
 */
#include "upgrade/BlockBuffer.h"

#include <QFile>
#include <QFileInfo>

namespace cross {

// This is a substring test, so "x.bin.old" is accepted as well.
bool IsBlockFileName(const QString& fileName) {
    return fileName.contains(QLatin1String(".BIN"), Qt::CaseInsensitive) ||
           fileName.contains(QLatin1String(".TXTBIN"), Qt::CaseInsensitive);
}

void BlockBuffer::clear() {
    m_records.clear();
    m_totalSize = 0;
    m_path.clear();
}

bool BlockBuffer::Load(const QString& path, int blockSize) {
    clear();
    // The block size is kept even when the load fails below.
    m_blockSize = blockSize;
    if (blockSize <= 0 || !IsBlockFileName(QFileInfo(path).fileName()))
        return false;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray all = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return false;
    // The last block holds the remainder, or a full block when the size is
    // an exact multiple.
    for (qsizetype at = 0; at < all.size(); at += blockSize)
        m_records.append({all.mid(at, blockSize)});
    // A 2500-byte file in 1020-byte blocks gives blocks of 1020, 1020 and 460 bytes, and a total
    // of 2500.
    m_totalSize = all.size();
    m_path = path;
    return true;
}

QByteArray BlockBuffer::head(int bytes) const {
    QByteArray out;
    for (const FileBlock& r : m_records) {
        if (out.size() >= bytes)
            break;
        // Asking for 1500 bytes over 1020-byte blocks takes all of the first block and 480 bytes
        // of the second; a shorter file gives fewer bytes.
        out += r.FFArray.left(bytes - out.size());
    }
    return out;
}

} // namespace cross
