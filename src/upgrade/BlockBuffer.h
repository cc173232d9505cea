#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace cross {

// Firmware travels in 0xE2 blocks of 1020 bytes, animation packages in 0xE7
// blocks of 1006 bytes.
inline constexpr int kFirmwareBlockBytes = 1020;
inline constexpr int kAnimationBlockBytes = 1006;

// One block of the file being sent.
struct FileBlock {
    QByteArray FFArray; // the block's bytes: a full block, or the file's remainder
};

// The file being transferred, cut into blocks. It holds the last file loaded
// until the next load.
class BlockBuffer {
  public:
    // Empties the buffer, then reads the file and cuts it into blocks of
    // `blockSize` bytes. Only names containing ".BIN" or ".TXTBIN" (any case)
    // are read; for any other name, or a file that cannot be read, the buffer
    // stays empty and the result is false.
    bool Load(const QString& path, int blockSize);
    void clear();

    const QList<FileBlock>& records() const { return m_records; }
    int count() const { return int(m_records.size()); }
    bool isEmpty() const { return m_records.isEmpty(); }
    // Size of the whole file, sent in every animation block.
    qint64 totalSize() const { return m_totalSize; }
    int blockSize() const { return m_blockSize; }
    // Where block `index` starts in the file.
    qint64 offsetOf(int index) const { return qint64(index) * m_blockSize; }
    // The first bytes of the file (the firmware header).
    QByteArray head(int bytes) const;
    // The file it was loaded from.
    const QString& path() const { return m_path; }

  private:
    QList<FileBlock> m_records;
    qint64 m_totalSize = 0;
    int m_blockSize = kFirmwareBlockBytes;
    QString m_path;
};

// Whether a file name is one the block buffer loads.
bool IsBlockFileName(const QString& fileName);

} // namespace cross
