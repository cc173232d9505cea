/*
 * Draws an editor text as two centred lines of pixel-font glyphs on one black screen image, with
 * glyph pixels pure red. drawTwoLineBitmap trims the text, stores it on the item, picks a geometry
 * row for the model, looks each character up in GlyphChars and sets the bits of its glyph rows,
 * then returns the encoded bitmap. DrawTwoLineBitmap calls it and writes those bytes to the
 * model's picture file.
 */
#include "render/TwoLineBitmap.h"

#include "render/BmpFile.h"
#include "render/PixelFonts.h"
#include "render/RenderModels.h"
#include "render/TextBitmapFiles.h"

#include <QImage>
#include <QStringList>

namespace cross {

namespace {

// Which glyph table a geometry draws from: F5x7 has seven rows per glyph, the two 8x8 tables have
// eight.
enum class GlyphFont { F5x7, F8x8A, F8x8B };

// Where two lines of glyphs go on one model's screen. x0 is the first cell's left column, pitch
// the step between cell starts, glyphWidth how many bit columns of each row are drawn, and
// line1Row and line2Row the top rows of the lines. Example: the default row's eighth cell starts
// at 0 + 7 * 6 = 42 and ends at column 46, inside 48.
struct TwoLineGeometry {
    std::string_view model; // empty: every 16-row model
    GlyphFont font;
    int x0;
    int glyphWidth;
    int pitch;
    int line1Row;
    int line2Row;
};

// The row with an empty model is the fallback for every non-HD model and for any HD name not
// listed. The other rows match by exact model name.
inline constexpr std::array kTwoLineGeometry{
    TwoLineGeometry{"", GlyphFont::F5x7, 0, 5, 6, 0, 8},
    TwoLineGeometry{"HD1", GlyphFont::F8x8A, 2, 7, 7, 3, 13},
    TwoLineGeometry{"HD2", GlyphFont::F5x7, 6, 5, 6, 5, 12},
    TwoLineGeometry{"HD3", GlyphFont::F8x8B, 0, 8, 9, 2, 14},
    TwoLineGeometry{"HD4", GlyphFont::F8x8B, 4, 8, 8, 3, 12},
};

// The search skips the empty-name row, and any unmatched name gets row 0.
const TwoLineGeometry& twoLineGeometryOf(QStringView model) {
    for (const TwoLineGeometry& g : kTwoLineGeometry)
        if (!g.model.empty() && model == QLatin1String(g.model.data(), qsizetype(g.model.size())))
            return g;
    return kTwoLineGeometry[0];
}

int glyphRows(GlyphFont font) {
    return font == GlyphFont::F5x7 ? 7 : 8;
}

// Glyph row r as bits with the leftmost column in bit 7.
uint8_t glyphRow(GlyphFont font, int index, int r) {
    // 5x7 rows hold their five columns in the low bits, so shifting by 3 puts the leftmost column
    // in bit 7, as in the 8x8 tables. For example, a row 0x11 becomes 0x88, which lights columns 0
    // and 4.
    switch (font) {
    case GlyphFont::F5x7:
        return uint8_t(Glyphs5x7[size_t(index)][size_t(r)] << 3);
    case GlyphFont::F8x8A:
        return Glyphs8x8A[size_t(index)][size_t(r)];
    case GlyphFont::F8x8B:
        return Glyphs8x8B[size_t(index)][size_t(r)];
    }
    // Reached only for a value outside the enum, and gives an empty row.
    return 0;
}

} // namespace

// A space not in the table gets GlyphChars.size(), an index past the table, so the drawing loop
// skips it and leaves its cell black. Anything that is not exactly one UTF-16 unit gets -1.
int GlyphLookup(QStringView ch) {
    if (ch.size() != 1)
        return -1;
    const char16_t c = ch.at(0).unicode();
    for (size_t i = 0; i < GlyphChars.size(); ++i)
        if (c == char16_t(GlyphChars[i]))
            return int(i);
    return c == u' ' ? int(GlyphChars.size()) : -1;
}

// Examples: "AB" gets (9 - 2) / 2 = 3 leading spaces, a 7-character line gets 1, and an empty line
// gets 4. A line of 8 or more is cut to 8 with no padding, so a drawn line never exceeds 8 cells.
QString centredLine(const QString& line) {
    QString l = line.left(8);
    if (l.size() < 8)
        l.prepend(QString((9 - l.size()) / 2, QLatin1Char(' ')));
    return l;
}

TwoLineBitmapResult DrawTwoLineBitmap(PreviewItem& item, const QString& editorText,
                                      QStringView model) {
    QByteArray bmp;
    TwoLineBitmapResult result = drawTwoLineBitmap(item, editorText, model, &bmp);
    // The file is written only when drawing succeeded. A failed write leaves its message in
    // result.error and clears ok.
    if (result.ok && !writeTextBitmap({result.file, bmp}, &result.error))
        result.ok = false;
    return result;
}

TwoLineBitmapResult drawTwoLineBitmap(PreviewItem& item, const QString& editorText,
                                      QStringView model, QByteArray* bmp) {
    TwoLineBitmapResult result;
    // CRLF becomes LF so the split sees each line once. Only one last piece is dropped: "a\nb\n"
    // loses its empty tail, and "a\nb\nc" becomes "a\nb".
    QString text = editorText;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.size() >= 3) {
        lines.removeLast();
        text = lines.join(QLatin1Char('\n'));
    }
    // The item keeps the trimmed text even when the path check below fails.
    item.datastring = text;

    if (!isUsablePicturePath(item.dirstr)) {
        result.error = QStringLiteral("the item has no picture path (got \"%1\")").arg(item.dirstr);
        return result;
    }
    const bool hd = isHdModel(model);
    const TwoLineGeometry& g = hd ? twoLineGeometryOf(model) : kTwoLineGeometry[0];
    QImage image(hd ? 72 : 48, hd ? 24 : 16, QImage::Format_RGB32);
    image.fill(qRgb(0, 0, 0));
    const int rows[2] = {g.line1Row, g.line2Row};
    for (int li = 0; li < 2; ++li) {
        // A missing second line is drawn as blank padding.
        const QString line = centredLine(li < lines.size() ? lines[li] : QString());
        for (int k = 0; k < line.size(); ++k) {
            const int index = GlyphLookup(QStringView(line).mid(k, 1));
            // Also skips the space index, which equals GlyphChars.size().
            if (index < 0 || index >= int(GlyphChars.size()))
                continue;
            const int cellX = g.x0 + k * g.pitch;
            for (int r = 0; r < glyphRows(g.font); ++r) {
                const uint8_t bits = glyphRow(g.font, index, r);
                for (int c = 0; c < g.glyphWidth; ++c)
                    if (bits & (0x80 >> c))
                        image.setPixel(cellX + c, rows[li] + r, qRgb(255, 0, 0));
            }
        }
    }
    // The caller receives the bytes and the path; nothing is written here.
    result.file = modelBitmapPath(item.dirstr, model);
    *bmp = encodeInkBmp(image);
    result.ok = true;
    return result;
}

} // namespace cross
