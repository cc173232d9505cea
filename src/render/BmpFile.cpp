#include "render/BmpFile.h"

#include "settings/WholeFile.h"

#include <QBuffer>
#include <QFile>
#include <QtEndian>
#include <array>

namespace cross {

namespace {

// The standard 16-colour palette; ink is index 9 (red).
constexpr std::array<QRgb, 16> kPalette16{
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};
constexpr uint8_t kInkIndex = 9;

void put16(char* p, uint16_t v) {
    qToLittleEndian(v, p);
}
void put32(char* p, uint32_t v) {
    qToLittleEndian(v, p);
}

} // namespace

QByteArray encodeInkBmp(const QImage& image) {
    const QImage rgb = image.format() == QImage::Format_RGB32
                           ? image
                           : image.convertToFormat(QImage::Format_RGB32);
    const int w = rgb.width();
    const int h = rgb.height();
    const int rowBytes = ((w + 1) / 2 + 3) & ~3;
    constexpr int kHeader = 14 + 40 + 16 * 4;
    QByteArray out(kHeader + rowBytes * h, '\0');
    char* d = out.data();
    d[0] = 'B';
    d[1] = 'M';
    put32(d + 2, uint32_t(out.size()));
    put32(d + 10, kHeader);
    put32(d + 14, 40);
    put32(d + 18, uint32_t(w));
    put32(d + 22, uint32_t(h)); // bottom-up rows
    put16(d + 26, 1);
    put16(d + 28, 4);
    put32(d + 34, uint32_t(rowBytes * h));
    put32(d + 38, 3780); // 96 dpi
    put32(d + 42, 3780);
    put32(d + 46, 16);
    for (int i = 0; i < 16; ++i) {
        char* e = d + 54 + 4 * i;
        e[0] = char(qBlue(kPalette16[size_t(i)]));
        e[1] = char(qGreen(kPalette16[size_t(i)]));
        e[2] = char(qRed(kPalette16[size_t(i)]));
    }
    for (int y = 0; y < h; ++y) {
        const QRgb* src = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        uint8_t* row = reinterpret_cast<uint8_t*>(d + kHeader + (h - 1 - y) * rowBytes);
        int x = 0;
        for (; x + 1 < w; x += 2)
            row[x / 2] = uint8_t(((src[x] & 0x00FFFFFF) ? kInkIndex << 4 : 0) |
                                 ((src[x + 1] & 0x00FFFFFF) ? kInkIndex : 0));
        if (x < w && (src[x] & 0x00FFFFFF))
            row[x / 2] = uint8_t(kInkIndex << 4);
    }
    return out;
}

bool writeFileInPlace(const QString& path, const QByteArray& out) {
    // Overwritten in place: truncating first makes the file system free and
    // reallocate the same blocks on every keystroke.
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite))
        return false;
    const bool written =
        f.write(out) == out.size() && (f.size() == out.size() || f.resize(out.size())) && f.flush();
    if (!written) {
        f.close();
        QFile::remove(path);
    }
    return written;
}

QString writeImageFile(const QImage& image, const QString& path, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, format))
        return QStringLiteral("cannot write %1: the picture cannot be encoded as %2")
            .arg(path, QLatin1String(format));
    return writeWholeFile(path, bytes);
}

bool saveInkBmp(const QImage& image, const QString& path) {
    return writeFileInPlace(path, encodeInkBmp(image));
}

} // namespace cross
