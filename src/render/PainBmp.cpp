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
#include <algorithm>
#include <vector>

namespace cross {

namespace {

// Every drawn pixel is pure red so the sign's red >= 160 threshold lights it.
constexpr QRgb kInk = qRgb(255, 0, 0);
constexpr QRgb kBackground = qRgb(0, 0, 0);

// Length of the longest prefix whose width stays below the limit. Widths
// grow with the prefix, so a doubling search then a bisection find it while
// measuring prefixes of at most about twice that length: the cost follows
// the limit, not the length of the text.
qsizetype fittingLength(const QFontMetrics& fm, const QString& text, int limit) {
    const auto fits = [&](qsizetype n) { return fm.horizontalAdvance(text.left(n)) < limit; };
    qsizetype lo = 0; // the empty prefix always fits
    qsizetype hi = 64;
    while (hi < text.size() && fits(hi)) {
        lo = hi;
        hi *= 2;
    }
    if (hi >= text.size()) {
        if (fits(text.size()))
            return text.size();
        hi = text.size();
    }
    while (hi - lo > 1) {
        const qsizetype mid = lo + (hi - lo) / 2;
        (fits(mid) ? lo : hi) = mid;
    }
    return lo;
}

int verticalOffset(VerticalPlacement placement, int d, int h) {
    if (placement == VerticalPlacement::Truncated)
        return (d - h) / 2; // C++ division truncates towards zero
    if (h <= d)
        return (d - h + 1) / 2;
    return -((h - d + 1) / 2);
}

// Everything the picture of one model depends on.
struct DrawKey {
    int points = -1;
    int height = 0;
    int screenWidth = 0;
    VerticalPlacement placement{};
    bool hd = false;
    bool outline = false;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int limit = 0;
    QString text;
    bool operator==(const DrawKey&) const = default;
};

struct Drawn {
    TextBitmapOutcome outcome = TextBitmapOutcome::Skipped;
    int drawnWidth = 0;
    int fitLength = 0; // CutEditorText: the text length that fits
    QByteArray bmp;
};

Drawn drawModelText(const DrawKey& k) {
    Drawn d;
    const TextStyle style{k.bold, k.italic, k.underline};
    const QFont font = renderFont(k.points, style);
    const QFontMetrics fm(font);
    // Measure and cut first, so only what the sign can show is drawn.
    const qsizetype fit = fittingLength(fm, k.text, k.limit);
    if (fit < k.text.size()) {
        const bool cutsEditor = (k.limit == 720) != k.hd;
        if (cutsEditor) {
            d.outcome = TextBitmapOutcome::CutEditorText;
            d.fitLength = int(fit);
            return d;
        }
    }
    const QString text = k.text.left(fit);
    const int textWidth = fm.horizontalAdvance(text);
    const int width = (textWidth / k.screenWidth + 1) * k.screenWidth;
    const int y = verticalOffset(k.placement, k.height, fm.height());

    QImage image(width, k.height, QImage::Format_RGB32);
    image.fill(kBackground);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setRenderHint(QPainter::TextAntialiasing, false);
        if (k.outline) {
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
    d.outcome = TextBitmapOutcome::Written;
    d.drawnWidth = textWidth;
    d.bmp = encodeInkBmp(image);
    return d;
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

TextBitmapResult PainBmp(PreviewItem& item, const QString& editorText, TextStyle& style,
                         QStringView model, int textWidthLimit) {
    TextBitmapResult result;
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
    const int points = drawingSizeOf(*g, item.fontsize);
    const bool outline = item.showlab_1 == 160;
    if (outline)
        style.bold = true;
    item.datastring = editorText;

    // Models with the same drawing parameters (LD0, GB0 and CF0; LD1, GB1
    // and FP0) get the same picture: draw it once per edit.
    const DrawKey key{points,           g->height,      g->screenWidth, g->placement,
                      isHdModel(model), outline,        style.bold,     style.italic,
                      style.underline,  textWidthLimit, editorText};
    static thread_local std::vector<std::pair<DrawKey, Drawn>> drawnForText;
    if (!drawnForText.empty() && drawnForText.front().first.text != editorText)
        drawnForText.clear();
    auto it = std::find_if(drawnForText.begin(), drawnForText.end(),
                           [&](const std::pair<DrawKey, Drawn>& e) { return e.first == key; });
    if (it == drawnForText.end()) {
        drawnForText.emplace_back(key, drawModelText(key));
        it = drawnForText.end() - 1;
    }
    const Drawn drawn = it->second;
    if (drawn.outcome == TextBitmapOutcome::CutEditorText) {
        result.outcome = TextBitmapOutcome::CutEditorText;
        result.fitLength = drawn.fitLength;
        return result;
    }
    result.file = modelBitmapPath(item.dirstr, model);
    result.drawnWidth = drawn.drawnWidth;
    if (!writeFileInPlace(result.file, drawn.bmp)) {
        result.outcome = TextBitmapOutcome::Failed;
        result.error = QStringLiteral("cannot write %1").arg(result.file);
        return result;
    }
    result.outcome = TextBitmapOutcome::Written;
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
            const TextBitmapResult r = PainBmp(item, run.text, style, model, textWidthLimit);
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
