#include "render/BmpFile.h"

#include "settings/WholeFile.h"

#include <QBuffer>
#include <QFile>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// The four bytes of eight pixels, one bit a pixel (bit i set: pixel i is
// ink): two pixels a byte, the left one in the high nibble.
constexpr std::array<uint32_t, 256> kInkNibbles = [] {
    std::array<uint32_t, 256> table{};
    for (uint32_t bits = 0; bits < 256; ++bits)
        for (uint32_t i = 0; i < 8; ++i)
            if (bits & (1u << i))
                table[bits] |= (i % 2 == 0 ? uint32_t(kInkIndex) << 4 : kInkIndex) << (8 * (i / 2));
    return table;
}();

bool isInk(QRgb pixel) {
    return (pixel & 0x00FFFFFF) != 0;
}

// One row of 4-bit pixels: ink where a pixel is not black. Eight pixels at
// a time (the text bitmaps are redrawn on every keystroke).
void encodeRow(const QRgb* src, int w, uint8_t* row) {
    int x = 0;
#if defined(__SSE2__)
    const __m128i rgb = _mm_set1_epi32(0x00FFFFFF);
    const __m128i zero = _mm_setzero_si128();
    for (; x + 8 <= w; x += 8) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x + 4));
        const __m128i blackA = _mm_cmpeq_epi32(_mm_and_si128(a, rgb), zero);
        const __m128i blackB = _mm_cmpeq_epi32(_mm_and_si128(b, rgb), zero);
        const __m128i black16 = _mm_packs_epi32(blackA, blackB);
        const int black = _mm_movemask_epi8(_mm_packs_epi16(black16, black16)) & 0xFF;
        const uint32_t bytes = qToLittleEndian(kInkNibbles[size_t(black ^ 0xFF)]);
        std::memcpy(row + x / 2, &bytes, 4);
    }
#endif
    for (; x + 1 < w; x += 2)
        row[x / 2] =
            uint8_t((isInk(src[x]) ? kInkIndex << 4 : 0) | (isInk(src[x + 1]) ? kInkIndex : 0));
    if (x < w && isInk(src[x]))
        row[x / 2] = uint8_t(kInkIndex << 4);
}

} // namespace

QByteArray encodeInkBmp(const QImage& image, int width) {
    // Black is 0 in the RGB bits of both formats.
    const bool direct = image.format() == QImage::Format_RGB32 ||
                        image.format() == QImage::Format_ARGB32_Premultiplied;
    const QImage rgb = direct ? image : image.convertToFormat(QImage::Format_RGB32);
    const int w = width < 0 ? rgb.width() : std::min(width, rgb.width());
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
    for (int y = 0; y < h; ++y)
        encodeRow(reinterpret_cast<const QRgb*>(rgb.constScanLine(y)), w,
                  reinterpret_cast<uint8_t*>(d + kHeader + (h - 1 - y) * rowBytes));
    return out;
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

} // namespace cross
