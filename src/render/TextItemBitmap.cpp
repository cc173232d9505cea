/*
 * Draws single-line text items into one BMP per display model, then either writes the bitmaps or
 * hands them to the held-bitmap store. drawModel does the per-model work without touching the
 * disk. It checks the model and the picture path, copies the editor's style and text into the
 * item, and asks textPicture for the bytes or for a shorter length. DrawTextItemBitmap writes one
 * model's result. renderTextItem loops over all models, restarts whenever one asks for a cut, and
 * then writes or holds the whole set.
 */
#include "render/TextItemBitmap.h"

#include "render/RenderLog.h"
#include "render/RenderModels.h"
#include "render/TextBitmapFiles.h"
#include "render/TextPicture.h"
#include "render/TwoLineBitmap.h"

#include <QFontInfo>

namespace cross {

QFont renderFont(int drawingPoints, const TextStyle& style) {
    QFont font(QStringLiteral("Arial"));
    // A drawing size of 12 points becomes 16 pixels. A size of 0 means the model has no size for
    // this fontsize, so the fixed default height is used.
    font.setPixelSize(drawingPoints > 0 ? pointsToPixels(drawingPoints) : kDefaultFontPixels);
    font.setBold(style.bold);
    font.setItalic(style.italic);
    font.setUnderline(style.underline);
    // No antialiasing, so each pixel is either drawn or not.
    font.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::NoSubpixelAntialias));
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

namespace {

// DrawTextItemBitmap without writing: `bmp` gets the bitmap's bytes when it is drawn
// (outcome Written).
TextBitmapResult drawModel(PreviewItem& item, const QString& editorText, TextStyle& style,
                           QStringView model, int textWidthLimit, QByteArray* bmp) {
    TextBitmapResult result;
    // Clock kinds return the default result, Skipped, with no file.
    if (IsClockType(item.nameint))
        return result;
    const ModelGeometry* g = geometryOf(model);
    if (!g) {
        result.outcome = TextBitmapOutcome::Failed;
        result.error = QStringLiteral("unknown display model %1").arg(model);
        return result;
    }
    if (!isUsablePicturePath(item.dirstr)) {
        result.outcome = TextBitmapOutcome::Failed;
        result.error = QStringLiteral("the item has no picture path (got \"%1\")").arg(item.dirstr);
        return result;
    }
    item.fontItalic = style.italic ? 1 : 0;
    item.fontbold = WithBold(item.fontbold, style.bold);
    item.fontunderline = style.underline ? 1 : 0;
    // For example, fontsize 12 on HD1 gives 16 points, while fontsize 8 is not in the table and
    // gives 0.
    const int points = drawingSizeOf(*g, item.fontsize);
    const bool outline = item.showlab_1 == 160;
    // Forcing bold also changes the caller's style, so later models drawn with that style are bold
    // too.
    if (outline)
        style.bold = true;
    item.datastring = editorText;

    const TextPicture& picture =
        textPicture({points, g->height, g->screenWidth, g->placement, isHdModel(model), outline,
                     style.bold, style.italic, style.underline, textWidthLimit, editorText});
    result.outcome = picture.outcome;
    // A cut yields no file or bytes: the caller shortens the text and draws again.
    if (picture.outcome == TextBitmapOutcome::CutEditorText) {
        result.fitLength = picture.fitLength;
        return result;
    }
    result.file = modelBitmapPath(item.dirstr, model);
    result.drawnWidth = picture.drawnWidth;
    *bmp = picture.bmp;
    return result;
}

bool writeBitmap(const TextBitmapFile& file, QString* error) {
    return writeTextBitmap(file, error);
}

} // namespace

TextBitmapResult DrawTextItemBitmap(PreviewItem& item, const QString& editorText, TextStyle& style,
                                    QStringView model, int textWidthLimit) {
    QByteArray bmp;
    TextBitmapResult result = drawModel(item, editorText, style, model, textWidthLimit, &bmp);
    if (result.outcome == TextBitmapOutcome::Written &&
        !writeBitmap({result.file, bmp}, &result.error))
        result.outcome = TextBitmapOutcome::Failed;
    return result;
}

TextRenderRun renderTextItem(PreviewItem& item, const QString& editorText, TextStyle style,
                             int textWidthLimit, BitmapWriting writing) {
    TextRenderRun run;
    run.text = editorText;
    const QStringList models = renderModelNames();
    QList<TextBitmapFile> drawn;
    // Any cut restarts from the first model, because the models already drawn used the longer
    // text. drawn is emptied so that only the final pass's bitmaps remain.
    for (bool restarted = true; restarted;) {
        restarted = false;
        drawn.clear();
        for (const QString& model : models) {
            QByteArray bmp;
            // A non-zero Font5x7 takes the two-line path. run.text is then taken from
            // item.datastring, so the following models draw what that path left there.
            if (item.Font5x7 != 0) {
                const TwoLineBitmapResult r = drawTwoLineBitmap(item, run.text, model, &bmp);
                run.text = item.datastring;
                if (!r.ok) {
                    run.error = r.error;
                    return run;
                }
                drawn.append({r.file, bmp});
                continue;
            }
            const TextBitmapResult r =
                drawModel(item, run.text, style, model, textWidthLimit, &bmp);
            if (r.outcome == TextBitmapOutcome::CutEditorText) {
                // The editor drops characters one at a time until the text
                // fits; cutting to the fitting length at once is the same.
                run.text.truncate(r.fitLength);
                restarted = true;
                break;
            }
            if (r.outcome == TextBitmapOutcome::Failed) {
                run.error = r.error;
                return run;
            }
            if (r.outcome == TextBitmapOutcome::Written)
                drawn.append({r.file, bmp});
        }
    }
    for (const TextBitmapFile& f : drawn)
        run.files << f.path;
    if (writing == BitmapWriting::WhenNeeded) {
        holdTextBitmaps(std::move(drawn));
        return run;
    }
    // The bitmaps are written one by one. The first failure stops the rest and leaves its reason
    // in run.error, while run.files still lists every drawn path.
    for (const TextBitmapFile& f : drawn)
        if (!writeBitmap(f, &run.error))
            return run;
    return run;
}

bool checkRenderFont(QString* resolved) {
    // QFontInfo reports the family the font system actually picked for the request, which can be a
    // substitute.
    const QFontInfo info(QFont(QStringLiteral("Arial")));
    const QString family = info.family();
    if (resolved)
        *resolved = family;
    // Families drawn to Arial's advance widths, so texts fit the sign as the
    // width limits expect.
    static const QStringList compatible{QStringLiteral("Arial"), QStringLiteral("Liberation Sans"),
                                        QStringLiteral("Arimo")};
    for (const QString& c : compatible)
        if (family.compare(c, Qt::CaseInsensitive) == 0)
            return true;
    qCWarning(lcRender) << "font \"Arial\" resolved to" << family
                        << "which does not have Arial's metrics; install fonts-liberation2";
    return false;
}

} // namespace cross
