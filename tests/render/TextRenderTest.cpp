// Text items drawn into model bitmaps, read back from disk; the editor's
// drawings held until they are needed.
#include "render/LedData.h"
#include "render/PixelFonts.h"
#include "render/RenderModels.h"
#include "render/TextBitmapFiles.h"
#include "render/TextItemBitmap.h"
#include "render/TwoLineBitmap.h"
#include "support/TempDataFolder.h"

#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QSet>
#include <gtest/gtest.h>

using namespace cross;
using crosstest::TempDataFolder;

namespace {

// `pixels` holds each position whose red is at least 160; `onlyRedOrBlack` turns false on the
// first pixel that is neither pure black nor pure red.
struct Lit {
    QSet<QPair<int, int>> pixels;
    bool onlyRedOrBlack = true;
};

Lit litPixels(const QString& file) {
    Lit lit;
    // Converting to RGB32 makes pixel() comparable with qRgb values whatever format the file has.
    const QImage img = QImage(file).convertToFormat(QImage::Format_RGB32);
    EXPECT_FALSE(img.isNull()) << file.toStdString();
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb c = img.pixel(x, y);
            if (c != qRgb(0, 0, 0) && c != qRgb(255, 0, 0))
                lit.onlyRedOrBlack = false;
            if (qRed(c) >= 160)
                lit.pixels.insert({x, y});
        }
    return lit;
}

// dirstr is the base path; each model's file adds "_<model>" before ".bmp", as in
// Texte_3_17_LD0.bmp.
PreviewItem textItem(const TempDataFolder& dir, int fontsize = 9, int sizeCode = 96) {
    PreviewItem item;
    item.nameint = FreeTextType;
    item.fontsize = fontsize;
    item.showlab_1 = sizeCode;
    item.dirstr = dir.path("Texte_3_17.bmp");
    return item;
}

} // namespace

TEST(DrawTextItemBitmap, EmptyTextGivesOneBlankScreenPerModelWithItsFileName) {
    TempDataFolder dir;
    PreviewItem item = textItem(dir);
    // Empty text, default style and a 1080 limit still give one file per model: 72x24 for HD
    // models, 48x16 for the others, all dark.
    const TextRenderRun run = renderTextItem(item, QString(), {}, 1080);
    ASSERT_TRUE(run.error.isEmpty()) << run.error.toStdString();
    ASSERT_EQ(run.files.size(), 10);
    for (int i = 0; i < 10; ++i) {
        const QString model = renderModelNames()[i];
        EXPECT_EQ(run.files[i], dir.path(QStringLiteral("Texte_3_17_%1.bmp").arg(model)));
        const QImage img(run.files[i]);
        EXPECT_EQ(img.size(), isHdModel(model) ? QSize(72, 24) : QSize(48, 16))
            << model.toStdString();
        EXPECT_TRUE(litPixels(run.files[i]).pixels.isEmpty());
    }
}

TEST(DrawTextItemBitmap, DrawsWithoutAntialiasingAndRoundsWidthUpWithABlankColumn) {
    TempDataFolder dir;
    PreviewItem item = textItem(dir);
    const QString text = QStringLiteral("Pharmacie de garde Fermé ô ï ç à è");
    const TextRenderRun run = renderTextItem(item, text, {}, 1080);
    ASSERT_TRUE(run.error.isEmpty());
    EXPECT_EQ(run.text, text);
    for (const QString& file : run.files) {
        const Lit lit = litPixels(file);
        EXPECT_TRUE(lit.onlyRedOrBlack) << file.toStdString();
        EXPECT_GT(lit.pixels.size(), 100) << file.toStdString();
        const QImage img(file);
        int rightmost = -1;
        for (const auto& p : lit.pixels)
            rightmost = std::max(rightmost, p.first);
        // The lit pixels must stop before the last column, which stays blank.
        EXPECT_LT(rightmost, img.width() - 1) << "no blank column after the text";
    }
    // The accent above "é" lights pixels that a plain "e" does not.
    PreviewItem plain = textItem(dir);
    plain.dirstr = dir.path("plain.bmp");
    PreviewItem accented = textItem(dir);
    accented.dirstr = dir.path("accent.bmp");
    TextStyle s;
    // Each call writes <base>_LD0.bmp next to its dirstr.
    DrawTextItemBitmap(plain, QStringLiteral("e"), s, u"LD0", 1080);
    DrawTextItemBitmap(accented, QStringLiteral("é"), s, u"LD0", 1080);
    EXPECT_GT(litPixels(dir.path("accent_LD0.bmp")).pixels.size(),
              litPixels(dir.path("plain_LD0.bmp")).pixels.size());
}

TEST(DrawTextItemBitmap, TextFillingWholeScreensGetsOneMoreScreen) {
    TempDataFolder dir;
    const ModelGeometry* g = geometryOf(u"LD0");
    const QFontMetrics fm(renderFont(drawingSizeOf(*g, 9), {}));
    QString exact;
    // Tries repeats of each character, up to 79, until one string's advance is an exact multiple
    // of 48.
    for (const QChar c : QStringLiteral("0iWmx.")) {
        for (int n = 1; n < 80 && exact.isEmpty(); ++n)
            if (fm.horizontalAdvance(QString(n, c)) % 48 == 0)
                exact = QString(n, c);
    }
    ASSERT_FALSE(exact.isEmpty()) << "no text of an exact screen multiple found";
    const int w = fm.horizontalAdvance(exact);
    PreviewItem item = textItem(dir);
    TextStyle s;
    const TextBitmapResult r = DrawTextItemBitmap(item, exact, s, u"LD0", 1080);
    ASSERT_EQ(r.outcome, TextBitmapOutcome::Written);
    // An exact fit still gets one more screen: width w + 48 rather than w.
    EXPECT_EQ(QImage(r.file).width(), w + 48);
}

TEST(DrawTextItemBitmap, WidthLimitCutsTheEditorTextOrDrawsThePrefixByModelFamily) {
    TempDataFolder dir;
    const QString longText(90, QLatin1Char('W'));
    struct Case {
        int limit;
        const char16_t* model;
        TextBitmapOutcome outcome;
        int maxWidth;
    };
    // At 1080 LD0 draws and HD3 cuts; at 720 the reverse happens. A drawing that is written stays
    // under the limit, and its file is at most maxWidth wide.
    const Case cases[] = {
        {1080, u"LD0", TextBitmapOutcome::Written, 1104},
        {1080, u"HD3", TextBitmapOutcome::CutEditorText, 0},
        {720, u"LD0", TextBitmapOutcome::CutEditorText, 0},
        {720, u"HD3", TextBitmapOutcome::Written, 720},
    };
    for (const Case& c : cases) {
        PreviewItem item = textItem(dir);
        TextStyle s;
        const TextBitmapResult r =
            DrawTextItemBitmap(item, longText, s, QStringView(c.model), c.limit);
        EXPECT_EQ(r.outcome, c.outcome) << c.limit;
        if (c.outcome == TextBitmapOutcome::Written) {
            EXPECT_LT(r.drawnWidth, c.limit);
            EXPECT_LE(QImage(r.file).width(), c.maxWidth);
        }
    }
    // The editor loop cuts until every model fits.
    PreviewItem item = textItem(dir);
    // renderTextItem shortens the text until every model fits, and it still writes all ten files.
    const TextRenderRun run = renderTextItem(item, longText, {}, 1080);
    EXPECT_LT(run.text.size(), longText.size());
    EXPECT_EQ(run.files.size(), 10);
    EXPECT_EQ(TextWidthLimit({}), 1080);
    EXPECT_EQ(TextWidthLimit({2, 2}), 1080);
    EXPECT_EQ(TextWidthLimit({2, 0}), 720);
    EXPECT_EQ(TextWidthLimit({3}), 720);
}

TEST(DrawTextItemBitmap, OutlineIsBoldRedOutlineAndStyleIsRecorded) {
    TempDataFolder dir;
    PreviewItem filled = textItem(dir, 16, 144);
    filled.dirstr = dir.path("filled.bmp");
    // The filled drawing uses a bold style; the outline item keeps a default TextStyle that the
    // draw updates.
    TextStyle fs{true, false, false};
    ASSERT_EQ(DrawTextItemBitmap(filled, QStringLiteral("MED"), fs, u"LD0", 1080).outcome,
              TextBitmapOutcome::Written);

    PreviewItem outline = textItem(dir, 17, 160);
    outline.dirstr = dir.path("outline.bmp");
    outline.fontbold = 0x30; // inverse and another high bit stay
    TextStyle os;
    ASSERT_EQ(DrawTextItemBitmap(outline, QStringLiteral("MED"), os, u"LD0", 1080).outcome,
              TextBitmapOutcome::Written);
    // Drawing the outline sets bold in the caller's style.
    EXPECT_TRUE(os.bold);
    const Lit o = litPixels(dir.path("outline_LD0.bmp"));
    const Lit f = litPixels(dir.path("filled_LD0.bmp"));
    EXPECT_TRUE(o.onlyRedOrBlack);
    EXPECT_GT(o.pixels.size(), 20);
    EXPECT_NE(o.pixels, f.pixels);
    // A later model records bold, keeping the high bits.
    DrawTextItemBitmap(outline, QStringLiteral("MED"), os, u"LD1", 1080);
    // Drawing with the bold style recorded sets bit 0 of fontbold: 0x30 becomes 0x31. The drawn
    // text is stored in datastring.
    EXPECT_EQ(outline.fontbold, 0x31);
    EXPECT_EQ(outline.datastring, QStringLiteral("MED"));
}

TEST(DrawTextItemBitmap, InformationKindsAreNotRenderedAndARelativePathIsRefused) {
    TempDataFolder dir;
    PreviewItem relative = textItem(dir);
    relative.dirstr = QStringLiteral("Texte_1.bmp");
    TextStyle rs;
    // A relative dirstr makes both drawers fail.
    EXPECT_EQ(DrawTextItemBitmap(relative, QStringLiteral("x"), rs, u"LD0", 1080).outcome,
              TextBitmapOutcome::Failed);
    EXPECT_FALSE(DrawTwoLineBitmap(relative, QStringLiteral("x"), u"LD0").ok);
    // Kinds 138, 139 and 140 are skipped, and nothing is drawn.
    for (int kind : {138, 139, 140}) {
        PreviewItem item = textItem(dir);
        item.nameint = kind;
        TextStyle s;
        EXPECT_EQ(DrawTextItemBitmap(item, QStringLiteral("x"), s, u"LD0", 1080).outcome,
                  TextBitmapOutcome::Skipped);
    }
}

namespace {

// Pixels a glyph of the 5x7 or 8x8 tables lights at (x0, y0).
QSet<QPair<int, int>> glyphPixels(char ch, int x0, int y0, bool hd3) {
    QSet<QPair<int, int>> out;
    const int index = GlyphLookup(QString(QLatin1Char(ch)));
    for (int r = 0; r < (hd3 ? 8 : 7); ++r)
        for (int c = 0; c < (hd3 ? 8 : 5); ++c) {
            // A 5x7 row uses 5 bits with bit 0x10 as the leftmost column; an 8x8 row uses bit 0x80
            // as the leftmost.
            const bool on = hd3 ? (Glyphs8x8B[size_t(index)][size_t(r)] & (0x80 >> c))
                                : (Glyphs5x7[size_t(index)][size_t(r)] & (0x10 >> c));
            if (on)
                out.insert({x0 + c, y0 + r});
        }
    return out;
}

} // namespace

TEST(DrawTwoLineBitmap, TwoLettersAreCentredAtTheTablePositions) {
    TempDataFolder dir;
    PreviewItem item;
    item.nameint = TwoLineTextType;
    item.Font5x7 = 1;
    item.dirstr = dir.path("Text2_1_4.bmp");
    ASSERT_TRUE(DrawTwoLineBitmap(item, QStringLiteral("AB"), u"LD0").ok);
    ASSERT_TRUE(DrawTwoLineBitmap(item, QStringLiteral("AB"), u"HD3").ok);
    const Lit ld0 = litPixels(dir.path("Text2_1_4_LD0.bmp"));
    EXPECT_EQ(QImage(dir.path("Text2_1_4_LD0.bmp")).size(), QSize(48, 16));
    // Two letters get 3 blank cells in front: with a 6-pixel cell (5 + 1 gap) 'A' sits at 18 and
    // 'B' at 24. On HD3 the cell is 9 pixels, so 'A' is at 27 and 'B' at 36, on row 2.
    EXPECT_EQ(ld0.pixels, glyphPixels('A', 18, 0, false) + glyphPixels('B', 24, 0, false));
    const Lit hd3 = litPixels(dir.path("Text2_1_4_HD3.bmp"));
    EXPECT_EQ(QImage(dir.path("Text2_1_4_HD3.bmp")).size(), QSize(72, 24));
    EXPECT_EQ(hd3.pixels, glyphPixels('A', 27, 2, true) + glyphPixels('B', 36, 2, true));
}

TEST(DrawTwoLineBitmap, LinesAreCentredAloneAndUnknownCharactersStayDark) {
    TempDataFolder dir;
    PreviewItem item;
    item.Font5x7 = 1;
    item.dirstr = dir.path("t.bmp");
    // Line 1 has 8 characters (no padding; é and space dark), line 2 one
    // character (4 leading cells), a third line is dropped.
    ASSERT_TRUE(DrawTwoLineBitmap(item, QStringLiteral("Ferm\u00e9 1A\nZ\nlost"), u"GB0").ok);
    // Only two lines are kept; the third is dropped from datastring.
    EXPECT_EQ(item.datastring, QStringLiteral("Ferm\u00e9 1A\nZ"));
    const Lit lit = litPixels(dir.path("t_GB0.bmp"));
    QSet<QPair<int, int>> expected;
    const char* line1 = "Ferm";
    for (int k = 0; k < 4; ++k)
        expected += glyphPixels(line1[k], k * 6, 0, false);
    expected += glyphPixels('1', 6 * 6, 0, false) + glyphPixels('A', 7 * 6, 0, false);
    expected += glyphPixels('Z', 4 * 6, 8, false);
    EXPECT_EQ(lit.pixels, expected);

    // A line beyond 8 characters is cut and stays inside the canvas.
    for (const char16_t* model : {u"LD0", u"HD1", u"HD2", u"HD3", u"HD4"})
        EXPECT_TRUE(DrawTwoLineBitmap(item, QStringLiteral("WWWWWWWWWWWW\nMMMMMMMMMMMM"),
                                      QStringView(model))
                        .ok);
    EXPECT_EQ(centredLine(QStringLiteral("ABCDEFGHIJ")), QStringLiteral("ABCDEFGH"));
    EXPECT_EQ(centredLine(QStringLiteral("ABC")), QStringLiteral("   ABC"));
    EXPECT_EQ(GlyphLookup(u" "), 62);
    EXPECT_EQ(GlyphLookup(u"é"), -1);
    EXPECT_EQ(GlyphLookup(u"9"), 61);
}

namespace {

// A model's picture as QPainter::drawText draws the text into an image of
// its own size, measured with QFontMetrics: what the renderer's shaped,
// shared drawing must equal pixel for pixel.
QImage drawnByQPainter(const QString& text, QStringView model, const TextStyle& style) {
    const ModelGeometry& g = *geometryOf(model);
    const QFont font = renderFont(drawingSizeOf(g, 9), style);
    const QFontMetrics fm(font);
    // The width rounds up to a whole number of screens, even on an exact fit: an advance of 96 on
    // a 48-wide screen gives (2 + 1) x 48 = 144.
    const int width = (fm.horizontalAdvance(text) / g.screenWidth + 1) * g.screenWidth;
    const int d = g.height, h = fm.height();
    // Truncated models centre the text by (d - h) / 2. Otherwise text that fits rounds its top
    // down by one half-pixel, and taller text moves up: d = 16 and h = 19 give -((19 - 16 + 1) /
    // 2) = -2.
    const int y = g.placement == VerticalPlacement::Truncated ? (d - h) / 2
                  : h <= d                                    ? (d - h + 1) / 2
                                                              : -((h - d + 1) / 2);
    QImage image(width, g.height, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    p.setFont(font);
    p.setPen(QColor(255, 0, 0));
    // drawText takes the baseline, so the top y is shifted by the ascent.
    p.drawText(0, y + fm.ascent(), text);
    return image;
}

} // namespace

TEST(DrawTextItemBitmap, EveryModelIsWhatQPainterDrawsOfTheTextItShows) {
    TempDataFolder dir;
    const QString kerned = QStringLiteral("AV Wa To Ty LT P. Y, f) ffi Été 24h/24 ");
    // Too wide for the 720 pixels of LD0 at this limit: LD0 draws what fits.
    const QString wide = QStringLiteral("Pharmacie de garde ouverte jour et nuit ").repeated(3);
    // Three styles: the default, the first flag set, and the second and third flags set.
    const TextStyle styles[] = {{}, {true, false, false}, {false, true, true}};
    for (const TextStyle& style : styles) {
        for (const QString& text : {kerned, wide}) {
            PreviewItem item = textItem(dir);
            const TextRenderRun run = renderTextItem(item, text, style, 720);
            ASSERT_TRUE(run.error.isEmpty());
            for (const QString& model : renderModelNames()) {
                const QFontMetrics fm(renderFont(drawingSizeOf(*geometryOf(model), 9), style));
                QString shown = run.text;
                // Cuts the shown text the same way the renderer does, until its advance is under
                // 720.
                while (fm.horizontalAdvance(shown) >= 720)
                    shown.chop(1);
                const QImage expected = drawnByQPainter(shown, model, style);
                // Both images are converted to RGB32 so the comparison is pixel for pixel,
                // whatever format the file was saved in.
                EXPECT_EQ(QImage(modelBitmapPath(item.dirstr, model))
                              .convertToFormat(QImage::Format_RGB32),
                          expected.convertToFormat(QImage::Format_RGB32))
                    << model.toStdString() << " " << text.left(20).toStdString();
            }
        }
    }
}

TEST(TextBitmapFiles, TheEditorsDrawingsAreReadAsDrawnAndWrittenWhenNeeded) {
    TempDataFolder dir;
    PreviewItem first = textItem(dir);
    PreviewItem second = textItem(dir);
    second.dirstr = dir.path("Texte_3_18.bmp");
    const QString ld0 = modelBitmapPath(first.dirstr, u"LD0");

    // Typing: nothing is written, every reader sees the drawing.
    const TextRenderRun run =
        renderTextItem(first, QStringLiteral("24H"), {}, 1080, BitmapWriting::WhenNeeded);
    ASSERT_EQ(run.files.size(), 10);
    for (const QString& file : run.files)
        EXPECT_FALSE(QFile::exists(file)) << file.toStdString();
    const QByteArray held = readTextBitmap(ld0);
    EXPECT_EQ(readTextBitmapImage(ld0).size(), QSize(48, 16));
    QString error;
    // The held LD0 drawing encodes to 1 + 6 x 16 = 97 bytes, the same count as the encode command.
    EXPECT_EQ(BitmapToLedData(ld0, &error)->size(), 1 + 6 * 16) << error.toStdString();

    // Another item's text writes the first item's drawings.
    renderTextItem(second, QStringLiteral("FERME LE DIMANCHE"), {}, 1080,
                   BitmapWriting::WhenNeeded);
    // Rendering the second item writes the first item's held LD0 drawing byte for byte; the second
    // item's own HD3 drawing stays unwritten.
    EXPECT_EQ(dir.read("Texte_3_17_LD0.bmp"), held);
    EXPECT_FALSE(QFile::exists(modelBitmapPath(second.dirstr, u"HD3")));

    // A file written by other means wins over a drawing held for it; the
    // rest are written when asked.
    TextStyle style;
    ASSERT_EQ(DrawTextItemBitmap(second, QStringLiteral("X"), style, u"HD3", 1080).outcome,
              TextBitmapOutcome::Written);
    // writeHeldTextBitmaps writes the held drawings that are left but keeps the HD3 file drawn
    // directly, so that file stays 72 wide.
    ASSERT_TRUE(writeHeldTextBitmaps());
    EXPECT_EQ(QImage(dir.path("Texte_3_18_HD3.bmp")).width(), 72); // "X", not the held text
    EXPECT_EQ(readTextBitmap(dir.path("Texte_3_18_HD3.bmp")), dir.read("Texte_3_18_HD3.bmp"));
    EXPECT_GT(QImage(dir.path("Texte_3_18_HD1.bmp")).width(), 72);
    renderTextItem(second, QStringLiteral("FERME LE DIMANCHE"), {}, 1080,
                   BitmapWriting::WhenNeeded);
    // After the forget, the held LD0 drawing of the second item is gone.
    forgetHeldTextBitmaps();
    EXPECT_EQ(heldTextBitmap(modelBitmapPath(second.dirstr, u"LD0")), std::nullopt);
}

TEST(DrawTextItemBitmap, ArialResolvesToAMetricCompatibleFamily) {
    QString family;
    // checkRenderFont must return true; the family it reports goes into the failure message.
    EXPECT_TRUE(checkRenderFont(&family)) << family.toStdString();
}
