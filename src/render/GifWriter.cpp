#include "render/GifWriter.h"

#include <QFile>
#include <QHash>
#include <gif_lib.h>

#include <memory>
#include <vector>

namespace cross {

namespace {

struct GifCloser {
    void operator()(GifFileType* gif) const {
        int err = 0;
        EGifCloseFile(gif, &err);
    }
};

int nearestIndex(QRgb c, const std::vector<QRgb>& palette) {
    int best = 0;
    int bestDist = INT32_MAX;
    for (size_t i = 0; i < palette.size(); ++i) {
        const int dr = qRed(c) - qRed(palette[i]);
        const int dg = qGreen(c) - qGreen(palette[i]);
        const int db = qBlue(c) - qBlue(palette[i]);
        const int d = dr * dr + dg * dg + db * db;
        if (d < bestDist) {
            bestDist = d;
            best = int(i);
        }
    }
    return best;
}

} // namespace

bool writeAnimatedGif(const QString& path, const QList<GifFrame>& frames, QString* error) {
    const auto fail = [&](const QString& why) {
        if (error)
            *error = QStringLiteral("cannot write %1: %2").arg(path, why);
        return false;
    };
    if (frames.isEmpty())
        return fail(QStringLiteral("no frames"));
    const QSize size = frames.first().image.size();

    // One global palette of the colours that occur, in order of appearance.
    std::vector<QRgb> palette;
    QHash<QRgb, int> indexOf;
    std::vector<QImage> rgb;
    for (const GifFrame& f : frames) {
        QImage img = f.image.convertToFormat(QImage::Format_RGB32);
        if (img.size() != size)
            img = img.scaled(size);
        for (int y = 0; y < img.height() && palette.size() < 256; ++y) {
            const QRgb* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
            for (int x = 0; x < img.width() && palette.size() < 256; ++x) {
                const QRgb c = row[x] | 0xFF000000u;
                if (!indexOf.contains(c)) {
                    indexOf.insert(c, int(palette.size()));
                    palette.push_back(c);
                }
            }
        }
        rgb.push_back(std::move(img));
    }
    int bits = 1;
    while ((1 << bits) < int(palette.size()))
        ++bits;
    std::vector<GifColorType> colours(size_t(1) << bits, GifColorType{0, 0, 0});
    for (size_t i = 0; i < palette.size(); ++i)
        colours[i] = GifColorType{GifByteType(qRed(palette[i])), GifByteType(qGreen(palette[i])),
                                  GifByteType(qBlue(palette[i]))};

    int err = 0;
    const QByteArray fileName = QFile::encodeName(path);
    std::unique_ptr<GifFileType, GifCloser> gif(
        EGifOpenFileName(fileName.constData(), false, &err));
    if (!gif)
        return fail(QString::fromLatin1(GifErrorString(err)));
    EGifSetGifVersion(gif.get(), true);
    ColorMapObject* map = GifMakeMapObject(1 << bits, colours.data());
    const int screen = EGifPutScreenDesc(gif.get(), size.width(), size.height(), 8, 0, map);
    GifFreeMapObject(map);
    if (screen == GIF_ERROR)
        return fail(QString::fromLatin1(GifErrorString(gif->Error)));

    // NETSCAPE2.0 application block: loop forever.
    static const char kNetscape[] = "NETSCAPE2.0";
    unsigned char loop[3] = {1, 0, 0};
    EGifPutExtensionLeader(gif.get(), APPLICATION_EXT_FUNC_CODE);
    EGifPutExtensionBlock(gif.get(), 11, kNetscape);
    EGifPutExtensionBlock(gif.get(), 3, loop);
    EGifPutExtensionTrailer(gif.get());

    std::vector<GifPixelType> line(size_t(size.width()));
    for (size_t fi = 0; fi < rgb.size(); ++fi) {
        GraphicsControlBlock gcb{DISPOSAL_UNSPECIFIED, false,
                                 std::max(1, frames[qsizetype(fi)].delayMs / 10),
                                 NO_TRANSPARENT_COLOR};
        GifByteType ext[4];
        EGifGCBToExtension(&gcb, ext);
        if (EGifPutExtension(gif.get(), GRAPHICS_EXT_FUNC_CODE, 4, ext) == GIF_ERROR ||
            EGifPutImageDesc(gif.get(), 0, 0, size.width(), size.height(), false, nullptr) ==
                GIF_ERROR)
            return fail(QString::fromLatin1(GifErrorString(gif->Error)));
        for (int y = 0; y < size.height(); ++y) {
            const QRgb* row = reinterpret_cast<const QRgb*>(rgb[fi].constScanLine(y));
            for (int x = 0; x < size.width(); ++x) {
                const QRgb c = row[x] | 0xFF000000u;
                const auto it = indexOf.constFind(c);
                line[size_t(x)] =
                    GifPixelType(it != indexOf.constEnd() ? *it : nearestIndex(c, palette));
            }
            if (EGifPutLine(gif.get(), line.data(), size.width()) == GIF_ERROR)
                return fail(QString::fromLatin1(GifErrorString(gif->Error)));
        }
    }
    GifFileType* raw = gif.release();
    if (EGifCloseFile(raw, &err) == GIF_ERROR)
        return fail(QString::fromLatin1(GifErrorString(err)));
    return true;
}

} // namespace cross
