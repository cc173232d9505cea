#include "render/LedData.h"

#include "render/TextBitmapFiles.h"

#include <QBuffer>
#include <QImageReader>

namespace cross {

QByteArray ledDataOf(const QImage& source) {
    // Palette images go through their palette; every format ends as RGB32.
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    const int w = image.width();
    const int h = image.height();
    const int strips = w / 8;
    QByteArray out;
    out.reserve(1 + strips * h);
    out.append(char(h > 0 ? (w / (3 * h)) & 0xFF : 0));
    for (int s = 0; s < strips; ++s) {
        for (int y = 0; y < h; ++y) {
            const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y)) + 8 * s;
            uint8_t byte = 0;
            for (int i = 0; i < 8; ++i)
                if (qRed(row[i]) >= kLitRed)
                    byte |= uint8_t(0x80 >> i);
            out.append(char(byte));
        }
    }
    return out;
}

std::optional<QByteArray> BitmapToLedData(const QString& path, QString* error) {
    // A text bitmap the editor drew is read as drawn, written or not.
    QBuffer drawn;
    QImageReader reader;
    if (const auto bytes = heldTextBitmap(path)) {
        drawn.setData(*bytes);
        reader.setDevice(&drawn);
    } else {
        reader.setFileName(path);
    }
    QImage image;
    if (!reader.read(&image)) {
        if (error)
            *error =
                QStringLiteral("cannot read the bitmap %1: %2").arg(path, reader.errorString());
        return std::nullopt;
    }
    return ledDataOf(image);
}

} // namespace cross
