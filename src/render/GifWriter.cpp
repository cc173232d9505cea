/*
 * Encodes animated GIFs through giflib into a QFile. The file is opened on the first frame. start
 * writes the screen descriptor, with a global colour table from that frame's colours, and a
 * looping application block. Each add then writes a graphics control block, an image descriptor
 * and the frame's palette indices. The image descriptor carries a local table only when the global
 * one lacks a colour. The first failure is kept in m_error, and every later add or finish then
 * returns false. writeAnimatedGif writes beside the target and replaces it only after finish
 * succeeds.
 */
#include "render/GifWriter.h"

#include "settings/WholeFile.h"

#include <QFile>
#include <QHash>
#include <gif_lib.h>

#include <vector>

namespace cross {

namespace {

constexpr int kMaxColours = 256;

// giflib's output callback: UserData is the QFile passed to EGifOpen, and QFile's count of bytes
// written, or -1, goes back to giflib.
int writeToFile(GifFileType* gif, const GifByteType* bytes, int length) {
    auto* file = static_cast<QFile*>(gif->UserData);
    return int(file->write(reinterpret_cast<const char*>(bytes), length));
}

QRgb opaque(QRgb c) {
    // Alpha is forced to opaque, so the palette keys match the RGB32 frames and colours that
    // differ only in alpha share one entry.
    return c | 0xFF000000u;
}

// The colours of an image in order of appearance, at most 256.
QList<QRgb> coloursOf(const QImage& img) {
    QList<QRgb> colours;
    QHash<QRgb, int> seen;
    // Colours past the 256th are dropped; add later maps their pixels to the nearest kept colour.
    for (int y = 0; y < img.height() && colours.size() < kMaxColours; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width() && colours.size() < kMaxColours; ++x) {
            const QRgb c = opaque(row[x]);
            if (!seen.contains(c)) {
                seen.insert(c, 0);
                colours << c;
            }
        }
    }
    return colours;
}

bool covers(const QList<QRgb>& palette, const QList<QRgb>& colours) {
    for (const QRgb c : colours)
        if (!palette.contains(c))
            return false;
    return true;
}

int nearestIndex(QRgb c, const QList<QRgb>& palette) {
    // Uses squared RGB distance, and a tie keeps the lower index. An empty palette gives index 0.
    int best = 0;
    int bestDist = INT32_MAX;
    for (qsizetype i = 0; i < palette.size(); ++i) {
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

// A giflib colour map of at least two entries (a power of two).
ColorMapObject* colourMap(const QList<QRgb>& palette) {
    // Example: 3 colours need 2 bits, so a 4-entry map; 0 or 1 colour still gives 2 entries;
    // unused entries stay black.
    int bits = 1;
    while ((1 << bits) < palette.size())
        ++bits;
    std::vector<GifColorType> colours(size_t(1) << bits, GifColorType{0, 0, 0});
    for (qsizetype i = 0; i < palette.size(); ++i)
        colours[size_t(i)] =
            GifColorType{GifByteType(qRed(palette[i])), GifByteType(qGreen(palette[i])),
                         GifByteType(qBlue(palette[i]))};
    return GifMakeMapObject(1 << bits, colours.data());
}

} // namespace

void GifStreamWriter::Closer::operator()(GifFileType* gif) const {
    int err = 0;
    EGifCloseFile(gif, &err);
}

GifStreamWriter::GifStreamWriter(QString path) : m_path(std::move(path)), m_file(m_path) {}

GifStreamWriter::~GifStreamWriter() {
    // The giflib handle is closed first, because it writes its trailer through m_file.
    m_gif.reset();
    m_file.close();
}

bool GifStreamWriter::fail(const QString& why) {
    // Only the first error is kept, so later failures do not hide the cause.
    if (m_error.isEmpty())
        m_error = QStringLiteral("cannot write %1: %2").arg(m_path, why);
    return false;
}

bool GifStreamWriter::start(QSize size, const QImage& first) {
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return fail(m_file.errorString());
    int err = 0;
    m_gif.reset(EGifOpen(&m_file, writeToFile, &err));
    if (!m_gif)
        return fail(QString::fromLatin1(GifErrorString(err)));
    m_size = size;
    m_palette = coloursOf(first);
    // Marks the stream as GIF89, which the extension blocks need.
    EGifSetGifVersion(m_gif.get(), true);
    ColorMapObject* map = colourMap(m_palette);
    const int screen = EGifPutScreenDesc(m_gif.get(), size.width(), size.height(), 8, 0, map);
    GifFreeMapObject(map);
    if (screen == GIF_ERROR)
        return fail(QString::fromLatin1(GifErrorString(m_gif->Error)));
    // NETSCAPE2.0 application block: loop forever.
    static const char kNetscape[] = "NETSCAPE2.0";
    // Sub-block 1 with a little-endian loop count of 0, which means loop forever.
    unsigned char loop[3] = {1, 0, 0};
    if (EGifPutExtensionLeader(m_gif.get(), APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
        EGifPutExtensionBlock(m_gif.get(), 11, kNetscape) == GIF_ERROR ||
        EGifPutExtensionBlock(m_gif.get(), 3, loop) == GIF_ERROR ||
        EGifPutExtensionTrailer(m_gif.get()) == GIF_ERROR)
        return fail(QString::fromLatin1(GifErrorString(m_gif->Error)));
    return true;
}

bool GifStreamWriter::add(const QImage& image, int delayMs) {
    if (!m_error.isEmpty())
        return false;
    // Converting to RGB32 lets each scanline be read as QRgb values.
    QImage img = image.convertToFormat(QImage::Format_RGB32);
    if (!m_gif) {
        if (img.isNull())
            return fail(QStringLiteral("empty frame"));
        // The first frame fixes the size of every frame.
        if (!start(img.size(), img))
            return false;
    }
    if (img.size() != m_size)
        img = img.scaled(m_size);

    // The global palette when it has every colour of the frame, else one of
    // the frame's own.
    const QList<QRgb> colours = coloursOf(img);
    const bool global = covers(m_palette, colours);
    const QList<QRgb>& palette = global ? m_palette : colours;
    QHash<QRgb, int> indexOf;
    for (qsizetype i = 0; i < palette.size(); ++i)
        indexOf.insert(palette[i], int(i));

    // The delay is in hundredths of a second, at least 1. Example: 100 ms gives 10, and 5 ms gives
    // 1.
    GraphicsControlBlock gcb{DISPOSAL_UNSPECIFIED, false, std::max(1, delayMs / 10),
                             NO_TRANSPARENT_COLOR};
    GifByteType ext[4];
    EGifGCBToExtension(&gcb, ext);
    ColorMapObject* local = global ? nullptr : colourMap(colours);
    const bool described =
        EGifPutExtension(m_gif.get(), GRAPHICS_EXT_FUNC_CODE, 4, ext) != GIF_ERROR &&
        EGifPutImageDesc(m_gif.get(), 0, 0, m_size.width(), m_size.height(), false, local) !=
            GIF_ERROR;
    if (local)
        GifFreeMapObject(local);
    if (!described)
        return fail(QString::fromLatin1(GifErrorString(m_gif->Error)));
    std::vector<GifPixelType> line(size_t(m_size.width()));
    for (int y = 0; y < m_size.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < m_size.width(); ++x) {
            const QRgb c = opaque(row[x]);
            const auto it = indexOf.constFind(c);
            line[size_t(x)] =
                GifPixelType(it != indexOf.constEnd() ? *it : nearestIndex(c, palette));
        }
        if (EGifPutLine(m_gif.get(), line.data(), m_size.width()) == GIF_ERROR)
            return fail(QString::fromLatin1(GifErrorString(m_gif->Error)));
    }
    // A frame is counted only after all of its lines were written.
    ++m_frames;
    return true;
}

bool GifStreamWriter::finish() {
    if (!m_error.isEmpty())
        return false;
    if (!m_gif)
        return fail(QStringLiteral("no frames"));
    int err = 0;
    // release hands the handle to EGifCloseFile, so the Closer does not close it a second time.
    const int closed = EGifCloseFile(m_gif.release(), &err);
    // The flush happens before close, so a write error is seen in the check below.
    const bool flushed = m_file.flush();
    m_file.close();
    if (closed == GIF_ERROR)
        return fail(QString::fromLatin1(GifErrorString(err)));
    if (!flushed || m_file.error() != QFileDevice::NoError)
        return fail(m_file.errorString());
    return true;
}

bool writeAnimatedGif(const QString& path, const QList<GifFrame>& frames, QString* error) {
    // Written beside, then renamed: a full disk never leaves half a GIF.
    const QString temporary = temporaryPathBeside(path);
    QString why;
    {
        GifStreamWriter w(temporary);
        // Stops at the first failing frame; finish then returns that first error.
        for (const GifFrame& f : frames)
            if (!w.add(f.image, f.delayMs))
                break;
        if (!w.finish())
            why = QString(w.error()).replace(temporary, path);
    }
    if (why.isEmpty())
        why = commitTemporaryFile(temporary, path);
    else
        QFile::remove(temporary);
    if (!why.isEmpty() && error)
        *error = why;
    return why.isEmpty();
}

} // namespace cross
