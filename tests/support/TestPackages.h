#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <ostream>

// Readable QStrings in test failures.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace upgradetest {

// One entry of a test archive.
struct ZipItem {
    QString name;
    QByteArray data;
    bool folder = false;
    bool link = false; // a Unix symbolic link whose target is `data`
    unsigned type = 0; // another Unix file type (S_IFIFO, S_IFCHR, ...), when set
};

// Writes a ZIP archive with libzip; false when libzip refused.
bool WriteZip(const QString& path, const QList<ZipItem>& items);

// A firmware file of `size` bytes (at least 8) whose header carries the
// date code `bcd` (three BCD bytes such as 16 10 08) and `minor`.
QByteArray Firmware(int size, const QByteArray& bcd, int minor);

// Bytes of a given size that differ from block to block.
QByteArray Filler(int size, int seed = 0);

} // namespace upgradetest
