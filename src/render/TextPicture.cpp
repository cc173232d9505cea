#include "render/TextPicture.h"

#include "render/BmpFile.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <algorithm>
#include <cstring>
#include <deque>
#include <memory>
#include <vector>

namespace cross {

namespace {

// Every drawn pixel is pure red so the sign's red >= 160 threshold lights it.
constexpr QRgb kInk = qRgb(255, 0, 0);
constexpr QRgb kBackground = qRgb(0, 0, 0);

// A long text is laid out from a prefix this long, doubled until it reaches
// the width limit.
constexpr qsizetype kFirstLayoutLength = 256;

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

struct FontKey {
    int points = -1;
    TextStyle style;
    bool operator==(const FontKey&) const = default;
};

// A text shaped once in one font: measured and drawn from the same glyphs,
// as QFontMetrics measures and QPainter::drawText draws it.
class ShapedText {
  public:
    ShapedText(const QString& text, const QFont& font) : m_text(text), m_layout(text, font) {
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        option.setFlags(QTextOption::IncludeTrailingSpaces);
        option.setTextDirection(QGuiApplication::layoutDirection());
        m_layout.setTextOption(option);
        m_layout.setCacheEnabled(true); // the glyphs stay for drawing
        m_layout.beginLayout();
        m_line = m_layout.createLine();
        m_layout.endLayout();
        // QFontMetrics measures a text only up to a U+009C (Qt's separator
        // of a text's length variants); the picture's width follows it.
        m_width = text.contains(QChar(0x9C)) ? QFontMetrics(font).horizontalAdvance(text)
                                             : qRound(m_line.horizontalAdvance());
    }
    ShapedText(const ShapedText&) = delete;
    ShapedText& operator=(const ShapedText&) = delete;

    const QString& text() const { return m_text; }
    // The width as QFontMetrics::horizontalAdvance gives it.
    int width() const { return m_width; }
    // Where the first `length` characters end within the whole text.
    int endOfPrefix(qsizetype length) const { return qRound(m_line.cursorToX(int(length))); }
    // Draws the text with its baseline on row `baseline`.
    void draw(QPainter& p, int baseline) const {
        m_layout.draw(&p, QPointF(0, baseline - m_line.ascent()));
    }

  private:
    QString m_text;
    QTextLayout m_layout;
    QTextLine m_line;
    int m_width = 0;
};

// The longest prefix of `text` narrower than `limit`, as fittingLength
// finds it, from a layout of a prefix that reaches the limit: its glyph
// positions give the candidate, two measurements confirm it.
qsizetype fittingLength(const QFontMetrics& fm, const QString& text, int limit,
                        const ShapedText& reaching) {
    qsizetype lo = 0;
    qsizetype hi = reaching.text().size(); // reaches the limit
    while (hi - lo > 1) {
        const qsizetype mid = lo + (hi - lo) / 2;
        (reaching.endOfPrefix(mid) < limit ? lo : hi) = mid;
    }
    const auto fits = [&](qsizetype n) { return fm.horizontalAdvance(text.left(n)) < limit; };
    if (fits(lo) && !fits(lo + 1))
        return lo;
    return fittingLength(fm, text, limit);
}

// The pictures of the text being edited. The ten models of one edit share
// the shaped text of each font and the picture of each distinct drawing;
// fonts and canvases stay for the next edit.
class EditDrawing {
  public:
    TextPicture picture(const TextPictureKey& key) {
        if (!m_pictures.empty() && m_pictures.front().first.text != key.text) {
            m_pictures.clear();
            m_shaped.clear();
        }
        for (const auto& [k, drawn] : m_pictures)
            if (k == key)
                return drawn;
        return m_pictures.emplace_back(key, draw(key)).second;
    }

    // Fonts and layouts hold font engines, which must go before the
    // application's font system does.
    void clear() {
        m_pictures.clear();
        m_shaped.clear();
        m_fonts.clear();
        m_canvases.clear();
    }

  private:
    struct Shaping {
        Shaping(const QString& text, const FontKey& k, const QFont& font)
            : key(k), shaped(text, font) {}
        FontKey key;
        ShapedText shaped;
    };

    // The font of a drawing size and style: a font keeps the engine it
    // resolved, so drawing with it again skips the lookup.
    const QFont& font(const FontKey& key) {
        for (const auto& [k, font] : m_fonts)
            if (k == key)
                return font;
        return m_fonts.emplace_back(key, renderFont(key.points, key.style)).second;
    }

    // `text` laid out whole; with a `reach`, a prefix whose width reaches it
    // serves too (laid out from 256 characters, doubling), so a long text
    // costs what the sign can show.
    const ShapedText& shaped(const QString& text, const FontKey& key, int reach = 0) {
        for (const auto& s : m_shaped) {
            const QString& laidOut = s->shaped.text();
            if (s->key == key && (laidOut == text || (reach > 0 && s->shaped.width() >= reach &&
                                                      text.startsWith(laidOut))))
                return s->shaped;
        }
        qsizetype length = reach > 0 ? std::min(text.size(), kFirstLayoutLength) : text.size();
        for (;;) {
            auto s = std::make_unique<Shaping>(text.left(length), key, font(key));
            if (length == text.size() || s->shaped.width() >= reach)
                return m_shaped.emplace_back(std::move(s))->shaped;
            length = std::min(text.size(), length * 2);
        }
    }

    // A black canvas at least `width` wide (transparent black, which the
    // bitmap encodes as black too, so it is cleared with zeros). Pixels
    // right of `width` are left from earlier pictures: they are neither
    // drawn on nor encoded.
    QImage& canvas(int height, int width) {
        auto it = std::find_if(m_canvases.begin(), m_canvases.end(),
                               [&](const QImage& c) { return c.height() == height; });
        if (it == m_canvases.end() || it->width() < width) {
            const QImage fresh(std::max(width, kCanvasWidth), height,
                               QImage::Format_ARGB32_Premultiplied);
            it = it == m_canvases.end() ? m_canvases.insert(m_canvases.end(), fresh) : it;
            *it = fresh;
        }
        for (int y = 0; y < height; ++y)
            std::memset(it->scanLine(y), 0, size_t(width) * sizeof(QRgb));
        return *it;
    }

    TextPicture draw(const TextPictureKey& k) {
        TextPicture d;
        const FontKey fontKey{k.points, {k.bold, k.italic, k.underline}};
        const QFont& f = font(fontKey);
        const QFontMetrics fm(f);
        // Measure and cut first, so only what the sign can show is drawn.
        const ShapedText* line = &shaped(k.text, fontKey, k.limit);
        if (line->width() >= k.limit) {
            const qsizetype fit = fittingLength(fm, k.text, k.limit, *line);
            const bool cutsEditor = (k.limit == 720) != k.hd;
            if (cutsEditor) {
                d.outcome = TextBitmapOutcome::CutEditorText;
                d.fitLength = int(fit);
                return d;
            }
            line = &shaped(k.text.left(fit), fontKey);
        }
        const int textWidth = line->width();
        const int width = (textWidth / k.screenWidth + 1) * k.screenWidth;
        const int baseline = verticalOffset(k.placement, k.height, fm.height()) + fm.ascent();

        d.outcome = TextBitmapOutcome::Written;
        d.drawnWidth = textWidth;
        if (k.outline) {
            // An outline's strokes are rasterised against the image's edge:
            // it gets an image of the picture's width.
            QImage image(width, k.height, QImage::Format_RGB32);
            image.fill(kBackground);
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing, false);
            QPainterPath path;
            path.addText(0, baseline, f, line->text());
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(QColor(kInk), 1));
            p.drawPath(path);
            p.end();
            d.bmp = encodeInkBmp(image);
            return d;
        }
        QImage& image = canvas(k.height, width);
        QPainter p(&image);
        p.setRenderHint(QPainter::TextAntialiasing, false);
        p.setPen(QColor(kInk));
        line->draw(p, baseline);
        p.end();
        d.bmp = encodeInkBmp(image, width);
        return d;
    }

    // Wide enough for every picture under the 1080-pixel limit.
    static constexpr int kCanvasWidth = 1152;

    std::vector<std::pair<TextPictureKey, TextPicture>> m_pictures;
    std::vector<std::unique_ptr<Shaping>> m_shaped;
    std::deque<std::pair<FontKey, QFont>> m_fonts;
    std::vector<QImage> m_canvases;
};

EditDrawing& editDrawing() {
    static thread_local EditDrawing drawing;
    static thread_local const bool clearedAtExit = [] {
        qAddPostRoutine([] { editDrawing().clear(); });
        return true;
    }();
    Q_UNUSED(clearedAtExit);
    return drawing;
}

} // namespace

TextPicture textPicture(const TextPictureKey& key) {
    return editDrawing().picture(key);
}

} // namespace cross
