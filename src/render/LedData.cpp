#include "render/LedData.h"

#include "render/TextBitmapFiles.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QtEndian>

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
    const auto refuse = [&](const QString& why) -> std::optional<QByteArray> {
        if (error)
            *error = QStringLiteral("cannot read the bitmap %1: %2").arg(path, why);
        return std::nullopt;
    };
    // A text bitmap the editor drew is read as drawn, written or not.
    QBuffer drawn;
    QFile file(path);
    QIODevice* source = &file;
    if (const auto bytes = heldTextBitmap(path)) {
        drawn.setData(*bytes);
        source = &drawn;
    }
    if (!source->open(QIODevice::ReadOnly))
        return refuse(source->errorString());
    // A BMP cut short (by a full disk, say) still decodes, its missing rows
    // dark: the size its header declares tells.
    const QByteArray head = source->read(6);
    if (head.size() == 6 && head.startsWith("BM")) {
        const quint32 declared = qFromLittleEndian<quint32>(head.constData() + 2);
        if (declared > quint64(source->size()))
            return refuse(QStringLiteral("it holds %1 of the %2 bytes its header declares")
                              .arg(source->size())
                              .arg(declared));
    }
    source->seek(0);
    QImageReader reader(source);
    QImage image;
    if (!reader.read(&image))
        return refuse(reader.errorString());
    return ledDataOf(image);
}

} // namespace cross
