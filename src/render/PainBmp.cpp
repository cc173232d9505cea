#include "render/PainBmp.h"

#include "render/BmpFile.h"
#include "render/PainText2Bmp.h"
#include "render/RenderLog.h"
#include "render/RenderModels.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace cross {

namespace {

// Every drawn pixel is pure red so the sign's red >= 160 threshold lights it.
constexpr QRgb kInk = qRgb(255, 0, 0);
constexpr QRgb kBackground = qRgb(0, 0, 0);

// Longest prefix whose width stays below the limit.
QString fittingPrefix(const QFontMetrics& fm, const QString& text, int limit) {
    QString prefix;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QString next = text.left(i + 1);
        if (fm.horizontalAdvance(next) >= limit)
            break;
        prefix = next;
    }
    return prefix;
}

int verticalOffset(VerticalPlacement placement, int d, int h) {
    if (placement == VerticalPlacement::Truncated)
        return (d - h) / 2; // C++ division truncates towards zero
    if (h <= d)
        return (d - h + 1) / 2;
    return -((h - d + 1) / 2);
}

} // namespace

QFont renderFont(int drawingPoints, const TextStyle& style) {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(drawingPoints > 0 ? pointsToPixels(drawingPoints) : kDefaultFontPixels);
    font.setBold(style.bold);
    font.setItalic(style.italic);
    font.setUnderline(style.underline);
    font.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::NoSubpixelAntialias));
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

PainResult PainBmp(PreviewItem& item, const QString& editorText, TextStyle& style,
                   QStringView model, int textWidthLimit) {
    PainResult result;
    if (item.nameint == kKindDate || item.nameint == kKindTime || item.nameint == kKindTemperature)
        return result;
    const ModelGeometry* g = geometryOf(model);
    if (!g) {
        result.outcome = PainOutcome::Failed;
        result.error = QStringLiteral("unknown display model %1").arg(model);
        return result;
    }
    item.fontItalic = style.italic ? 1 : 0;
    item.fontbold = (item.fontbold & ~0x0F) + (style.bold ? 1 : 0);
    item.fontunderline = style.underline ? 1 : 0;
    const int points = drawingSizeOf(*g, item.fontsize);
    const bool outline = item.showlab_1 == 160;
    if (outline)
        style.bold = true;
    item.datastring = editorText;

    const QFont font = renderFont(points, style);
    const QFontMetrics fm(font);
    QString text = editorText;
    const int fullWidth = fm.horizontalAdvance(text);
    if (fullWidth >= textWidthLimit) {
        const bool cutsEditor = (textWidthLimit == 720) != isHdModel(model);
        if (cutsEditor) {
            result.outcome = PainOutcome::CutEditorText;
            return result;
        }
        text = fittingPrefix(fm, text, textWidthLimit);
    }
    const int textWidth = text.size() == editorText.size() ? fullWidth : fm.horizontalAdvance(text);
    const int width = (textWidth / g->screenWidth + 1) * g->screenWidth;
    const int y = verticalOffset(g->placement, g->height, fm.height());

    QImage image(width, g->height, QImage::Format_RGB32);
    image.fill(kBackground);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setRenderHint(QPainter::TextAntialiasing, false);
        if (outline) {
            QPainterPath path;
            path.addText(0, y + fm.ascent(), font, text);
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(QColor(kInk), 1));
            p.drawPath(path);
        } else {
            p.setFont(font);
            p.setPen(QColor(kInk));
            p.drawText(0, y + fm.ascent(), text);
        }
    }
    result.file = modelBitmapPath(item.dirstr, model);
    result.drawnWidth = textWidth;
    if (!saveInkBmp(image, result.file)) {
        result.outcome = PainOutcome::Failed;
        result.error = QStringLiteral("cannot write %1").arg(result.file);
        return result;
    }
    result.outcome = PainOutcome::Written;
    return result;
}

TextRenderRun renderTextItem(PreviewItem& item, const QString& editorText, TextStyle style,
                             int textWidthLimit) {
    TextRenderRun run;
    run.text = editorText;
    const QStringList models = renderModelNames();
    for (;;) {
        run.files.clear();
        bool restarted = false;
        for (const QString& model : models) {
            if (item.Font5x7 != 0) {
                const Text2Result r = PainText2Bmp(item, run.text, model);
                run.text = item.datastring;
                if (!r.ok) {
                    run.error = r.error;
                    return run;
                }
                run.files << r.file;
                continue;
            }
            const PainResult r = PainBmp(item, run.text, style, model, textWidthLimit);
            if (r.outcome == PainOutcome::CutEditorText) {
                run.text.chop(1);
                restarted = true;
                break;
            }
            if (r.outcome == PainOutcome::Failed) {
                run.error = r.error;
                return run;
            }
            if (r.outcome == PainOutcome::Written)
                run.files << r.file;
        }
        if (!restarted)
            return run;
    }
}

bool checkRenderFont(QString* resolved) {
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
