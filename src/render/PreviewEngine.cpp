/*
 * Animates a preview of a 48 x 48 LED cross sign one timer step at a time. start() reads a
 * PreviewItem, builds a 16-row PreviewSource from the item's LD0 bitmap or from clock or date
 * text, and picks a play kind, timer and interval. tick() then advances m_position, m_phase and
 * the pause clock, and redraws. Moving effects are composed into the 48 x 64 work frame m_frame,
 * while static kinds read the source at m_offset; bandValue() chooses between the two and
 * drawBand() writes rows 16..31 of m_grid. drawEmptyCross() rewrites the whole grid and clears the
 * frame, so it runs before drawBand().
 */
#include "render/PreviewEngine.h"

#include "render/ClockFonts.h"
#include "render/LedData.h"

#include <QPainter>

namespace cross {

namespace {

using W = PreviewEngine::Window;
using E = PreviewEngine::EndRule;
using B = BandEffect;

// Entry modes of the clock at size codes 32 and 48 (modes 1, 2 and 16 draw
// the source directly and are handled apart).
constexpr std::array kClockModes{
    PreviewEngine::ClockMode{3, B::ScrollLeft, 2, 19, 42, E::Exceeds, -1, -1, W::Full},
    PreviewEngine::ClockMode{4, B::ScrollRight, 2, 19, 44, E::Exceeds, -1, -1, W::Full},
    PreviewEngine::ClockMode{5, B::SlideDown, 1, 10, 16, E::Exceeds, 32, 16, W::Full},
    PreviewEngine::ClockMode{6, B::SlideUp, 1, 10, 16, E::Exceeds, 32, 16, W::Full},
    PreviewEngine::ClockMode{7, B::CloseIn, 1, 10, 24, E::Reaches, 48, 16, W::Full},
    PreviewEngine::ClockMode{8, B::Unfold, 1, 10, 20, E::Reaches, 48, 16, W::Full},
    PreviewEngine::ClockMode{9, B::DiagonalDownLeft, 1, 10, 16, E::Exceeds, 32, 16, W::Full},
    PreviewEngine::ClockMode{10, B::DiagonalUpLeft, 1, 10, 16, E::Exceeds, 32, 16, W::Full},
    PreviewEngine::ClockMode{11, B::DiagonalDownRight, 1, 10, 16, E::Exceeds, 32, 16, W::From11},
    PreviewEngine::ClockMode{12, B::DiagonalUpRight, 1, 10, 16, E::Exceeds, 32, 16, W::From11},
    PreviewEngine::ClockMode{13, B::CharacterDropDown, 1, 5, 80, E::Reaches, 160, 16, W::Shift4},
    PreviewEngine::ClockMode{14, B::CharacterRiseUp, 1, 5, 80, E::Reaches, 160, 16, W::Shift4},
    PreviewEngine::ClockMode{15, B::UncoverCells, 1, 19, 8, E::Reaches, 16, 8, W::Shift4},
    PreviewEngine::ClockMode{18, B::UncoverFromRight, 1, 5, 48, E::Exceeds, -1, 48, W::Shift4},
};

// The still clock's counter steps by 15, so 255 falls to 0 in 17 ticks and climbs back in 17 more.
constexpr int kStillStep = 15; // mode 16 counter step

// Arm LEDs are the middle columns 16..31 in the top or bottom 16 rows; e.g. (20, 5) is an arm LED,
// while (20, 20) is not, since rows 16..31 belong to the band.
bool isArm(int x, int y) {
    return x >= 16 && x < 32 && (y < 16 || y >= 32);
}
// A corner has both coordinates outside 16..31; every cell that is neither corner nor arm lies in
// band rows 16..31.
bool isCorner(int x, int y) {
    return (x < 16 || x >= 32) && (y < 16 || y >= 32);
}

// Sets a source cell for each set bit of a glyph: the highest of glyphWidth bits is the leftmost
// column, and glyph row r lands on band row r + rowOffset. Cells are only set, never cleared, so
// the target must start zeroed.
template <typename Glyphs>
void blitGlyph(PreviewSource& s, const Glyphs& rows, int glyphWidth, int x0, int rowOffset,
               int rowCount) {
    for (int r = 0; r < rowCount; ++r) {
        const int y = r + rowOffset;
        // Rows pushed outside the 16 band rows are dropped rather than written past the buffer.
        if (y < 0 || y >= kBandRows)
            continue;
        const unsigned bits = rows[size_t(r)];
        for (int c = 0; c < glyphWidth; ++c)
            if (bits & (1u << (glyphWidth - 1 - c)))
                s.cells[size_t(y * s.width + x0 + c)] = 1;
    }
}

} // namespace

// Linear search of the table; modes without a row (1, 2, 16 and any unlisted code) give nullptr.
const PreviewEngine::ClockMode* clockModeOf(int mode) {
    for (const auto& m : kClockModes)
        if (m.mode == mode)
            return &m;
    return nullptr;
}

// The band colour follows WhiteText and the arm colour follows WhiteCross: white when set,
// otherwise pure green.
PreviewColours previewColours(int infoColor) {
    const QRgb green = qRgb(0, 255, 0);
    const QRgb white = qRgb(255, 255, 255);
    return {WhiteText(infoColor) ? white : green, WhiteCross(infoColor) ? white : green};
}

// Corner cells stay white whatever the item's colours; LedOff and any unknown value draw black.
QRgb ledColour(uint8_t cell, const PreviewColours& colours) {
    switch (cell) {
    case LedBand:
        return colours.band;
    case LedArm:
        return colours.arm;
    case LedCorner:
        return qRgb(255, 255, 255);
    default:
        return qRgb(0, 0, 0);
    }
}

// Thresholds each pixel's red channel against kLitRed. Only the first 16 image rows are read, and
// a shorter image leaves the lower rows dark. A null image gives width 0 with no cells, so every
// at() returns false.
PreviewSource sourceFromImage(const QImage& image) {
    PreviewSource s;
    if (image.isNull())
        return s;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    s.width = rgb.width();
    s.cells.assign(size_t(kBandRows * s.width), 0);
    for (int y = 0; y < std::min(kBandRows, rgb.height()); ++y)
        for (int x = 0; x < s.width; ++x)
            s.cells[size_t(y * s.width + x)] = qRed(rgb.pixel(x, y)) >= kLitRed ? 1 : 0;
    return s;
}

// Each text character gets one cell: 16 columns at size code 64, 8 otherwise. Size 64 uses the 16
// x 16 font on rows 0..15, size 48 puts the 8 x 16 font's first 15 rows on rows 1..15, and any
// other code uses the 8 x 8 font on rows 4..11. For "12:34" at size 32 the source is 40 columns
// wide.
PreviewSource sourceFromClockText(const QString& text, int sizeCode) {
    const int charWidth = sizeCode == 64 ? 16 : 8;
    PreviewSource s;
    s.width = int(text.size()) * charWidth;
    s.cells.assign(size_t(kBandRows * s.width), 0);
    for (int i = 0; i < text.size(); ++i) {
        const int g = clockGlyphIndex(char(text.at(i).toLatin1()));
        // A character without a glyph keeps its blank cell, so the width still counts it.
        if (g < 0)
            continue;
        const int x0 = i * charWidth;
        if (sizeCode == 64)
            blitGlyph(s, ClockFont16x16[size_t(g)], 16, x0, 0, 16);
        else if (sizeCode == 48)
            blitGlyph(s, ClockFont8x16[size_t(g)], 8, x0, 1, 15);
        else
            blitGlyph(s, ClockFont8x8[size_t(g)], 8, x0, 4, 8);
    }
    return s;
}

QString clockText(const QDateTime& now) {
    return now.toString(QStringLiteral("HH:mm"));
}

QString dateText(const QDateTime& now, bool shortDate) {
    QString t = now.toString(shortDate ? QStringLiteral("dd/MM") : QStringLiteral("dd/MM/yyyy"));
    t.replace(QLatin1Char('-'), QLatin1Char('/'));
    return t;
}

// Clearing the timer tells the driver that nothing more is scheduled; m_stopped makes any tick
// that still arrives redraw the empty cross.
void PreviewEngine::stop() {
    m_timer = PreviewTimer::None;
    m_stopped = true;
}

// The cross goes first because it paints the band rows with the inverse background and zeroes
// m_frame; drawBand() then puts the band content back over them.
void PreviewEngine::setInverse(bool on) {
    m_inverse = on;
    drawEmptyCross();
    drawBand();
}

// True once at least m_pauseMs milliseconds have passed since m_pauseStart; with stoptime 5 that
// is 10000 ms.
bool PreviewEngine::pauseElapsed(const QDateTime& now) const {
    return m_pauseStart.msecsTo(now) >= m_pauseMs;
}

// Resets every piece of play state and draws the empty cross, then configures by item kind:
// animation and temperature, text, date, time. Any other kind keeps Play::Dark and only gets a
// dark band.
void PreviewEngine::start(const PreviewItem& item, const QDateTime& now, bool autoAdvance,
                          bool inverse, const QImage& ld0) {
    m_item = item;
    m_stopped = false;
    m_autoAdvance = autoAdvance;
    m_inverse = inverse;
    m_colours = previewColours(item.InfoColor);
    m_led = LedStruct{};
    m_position = 0;
    m_phase = 0;
    m_flashOn = false;
    m_pauseMs = item.stoptime * 2000;
    m_pauseStart = now;
    m_mode = nullptr;
    m_window = W::Full;
    m_offset = 0;
    m_timer = PreviewTimer::None;
    m_interval = 0;
    m_play = Play::Dark;
    m_gridVisible = true;
    m_source = PreviewSource{};
    // Drawn before any branch, so the early return for animations also leaves the corners and arms
    // on the grid.
    drawEmptyCross();

    const int mode = item.inmodeint;
    // No band is drawn, and tick() ignores the AnimationPlayer timer; the driver plays these
    // items.
    if (IsAnimationCode(item.nameint) || item.nameint == TemperatureType) {
        // Played from animation files; the LED grid is hidden meanwhile.
        m_play = Play::Animation;
        m_timer = PreviewTimer::AnimationPlayer;
        m_gridVisible = false;
        return;
    }
    if (IsTextType(item.nameint)) {
        // Two-line text and modes 1 and 2 show the bitmap directly. Only modes 1 to 4 get a timer,
        // so any other text mode, and two-line text in modes above 2, stays Play::Dark with its
        // band at the background.
        const bool twoLine = item.Font5x7 != 0;
        if (twoLine || mode == 1 || mode == 2) {
            m_source = sourceFromImage(ld0);
            m_W = m_source.width;
            if (mode == 1 || mode == 2) {
                m_play = mode == 1 ? Play::Static : Play::Flash;
                m_timer = PreviewTimer::TimeDraw;
                // The interval is inspeed x 19 ms; e.g. inspeed 3 gives 57 ms.
                m_interval = item.inspeed * kTickFactorMs;
                m_phase = 1;
            }
        } else if (mode == 3 || mode == 4) {
            m_source = sourceFromImage(ld0);
            m_W = m_source.width;
            m_play = Play::Scroll;
            m_led.style = int(mode == 3 ? B::ScrollLeft : B::ScrollRight);
            m_timer = PreviewTimer::ShowText;
            m_interval = item.inspeed * kTickFactorMs;
        }
        drawBand();
        return;
    }
    if (item.nameint == DateType) {
        const bool shortDate = item.Check_BB != 0;
        // A short date at size 64 would need 80 columns, so it drops to size 48, where "dd/MM" is
        // 40 columns wide.
        const int size = (shortDate && item.showlab_1 == 64) ? 48 : item.showlab_1;
        m_source = sourceFromClockText(dateText(now, shortDate), size);
        m_W = m_source.width;
        if (shortDate) {
            m_play = Play::Once;
            // Centred once and never animated: (48 - 40) / 2 = 4, so band columns 4..43 show the
            // date.
            m_offset = (kSignSize - m_W) / 2;
        } else {
            // The long date has 10 characters, 80 columns at size 32 or 48, so it is wider than
            // the sign and scrolls.
            m_play = Play::Scroll;
            m_timer = PreviewTimer::ShowText;
            m_interval = item.inspeed * kTickFactorMs;
        }
        drawBand();
        return;
    }
    if (item.nameint != TimeType) {
        drawBand();
        return;
    }
    // "HH:mm" gives 40 columns at sizes 32 and 48, for an offset of 4; at size 64 it is 80 columns
    // with offset -16 and only scrolls.
    m_source = sourceFromClockText(clockText(now), item.showlab_1);
    m_W = m_source.width;
    m_offset = (kSignSize - m_W) / 2;
    // Size 64 scrolls whatever the entry mode; m_led.style is still 0 from the reset, so compose()
    // scrolls left.
    if (item.showlab_1 == 64) {
        m_play = Play::Scroll;
        m_timer = PreviewTimer::ShowText;
        m_interval = item.inspeed * kTickFactorMs;
    } else if (mode == 1 || mode == 2) {
        m_play = mode == 1 ? Play::Static : Play::Flash;
        m_timer = PreviewTimer::TimeDraw;
        m_interval = item.inspeed * kTickFactorMs;
        m_phase = 1;
    } else if (mode == 16) {
        m_play = Play::Still;
        m_led.style = -1;
        m_counter = 255;
        m_W = 8;
        m_timer = PreviewTimer::TimeDraw;
        m_interval = item.inspeed * kTickFactorMs;
    } else if (const ClockMode* cm = clockModeOf(mode)) {
        m_play = Play::ClockEffect;
        m_mode = cm;
        m_window = cm->window;
        m_led.style = int(cm->effect);
        if (cm->sourceWidth > 0)
            m_W = cm->sourceWidth;
        m_timer = PreviewTimer::TimeDraw;
        m_interval = item.inspeed * cm->intervalFactor;
    }
    drawBand();
}

// Rewinds position and phase and blanks the work frame, so the next tick replays the effect from
// an empty band; proView asks the driver to move on only with auto-advance.
void PreviewEngine::endOfEffect(PreviewTick& t) {
    t.ended = true;
    m_position = 0;
    m_phase = 0;
    m_frame.fill(0);
    if (m_autoAdvance)
        t.proView = true;
}

PreviewTick PreviewEngine::tick(const QDateTime& now) {
    PreviewTick t;
    // m_stopped stays set until start(), so every later tick redraws the empty cross.
    if (m_stopped) {
        // A tick that finds its timer stopped leaves the empty cross.
        drawEmptyCross();
        return t;
    }
    if (m_timer == PreviewTimer::None || m_timer == PreviewTimer::AnimationPlayer)
        return t;
    switch (m_play) {
    case Play::Static:
    case Play::Flash:
        // Flash toggles visibility each tick; bandValue() shows the source only while m_flashOn is
        // set.
        if (m_play == Play::Flash)
            m_flashOn = !m_flashOn;
        // Static and flashing items report an end once per pause length and restart the pause at
        // once; e.g. every 10000 ms with stoptime 5.
        if (pauseElapsed(now)) {
            t.ended = true;
            t.proView = m_autoAdvance;
            m_pauseStart = now;
        }
        drawBand();
        return t;
    case Play::Scroll:
        compose(BandEffect(m_led.style), m_position);
        drawBand();
        // Two columns per tick. With m_W = 80 the end comes on the 65th tick, when position
        // reaches 130 > 128, by which point the source has fully left the band.
        m_position += 2;
        if (m_position > m_W + kSignSize) {
            m_position = 0;
            t.ended = true;
            t.proView = m_autoAdvance;
        }
        return t;
    case Play::Still:
        // Phase 1 is the pause: ticks return unchanged until it elapses, and the tick that ends it
        // goes straight on in phase 2.
        if (m_phase == 1) {
            if (!pauseElapsed(now))
                return t;
            m_phase = 2;
        }
        if (m_phase == 0) {
            // Phase 0 counts down; reaching 0 after 17 ticks starts the pause and reports it.
            m_counter = std::max(0, m_counter - kStillStep);
            if (m_counter == 0) {
                m_phase = 1;
                m_pauseStart = now;
                t.pauseStarted = true;
            }
        } else {
            // Phase 2 counts back up; reaching 255 ends the effect and returns the phase to 0.
            m_counter = std::min(255, m_counter + kStillStep);
            if (m_counter == 255) {
                endOfEffect(t);
                m_counter = 255;
            }
        }
        drawBand();
        return t;
    case Play::ClockEffect: {
        if (m_phase == 1) {
            if (!pauseElapsed(now))
                return t;
            m_phase = 2;
        }
        compose(m_mode->effect, m_position);
        drawBand();
        m_position += m_mode->step;
        // The pause test is an exact match, so pausePoint must be a multiple of step; e.g. mode 3
        // steps by 2 up to 42.
        if (m_phase == 0 && m_position == m_mode->pausePoint) {
            m_phase = 1;
            m_pauseStart = now;
            t.pauseStarted = true;
            return t;
        }
        // An endValue of -1 means m_W + 48. For mode 5: positions 0..15 compose the entry and the
        // pause starts at 16; positions 16..32 follow, and the effect ends when the position
        // becomes 33 > 32.
        const int end = m_mode->endValue < 0 ? m_W + kSignSize : m_mode->endValue;
        const bool over = m_mode->endRule == E::Exceeds ? m_position > end : m_position >= end;
        // The end is tested only after the pause, so phase 0 never ends an effect.
        if (m_phase == 2 && over)
            endOfEffect(t);
        return t;
    }
    default:
        return t;
    }
}

void PreviewEngine::compose(BandEffect effect, int p) {
    // This is the left column that centres the source; a 40-column source gives 4.
    const int centred = (kSignSize - m_source.width) / 2;
    switch (effect) {
    case B::ScrollLeft:
    case B::ScrollRight:
        scroll(effect == B::ScrollLeft, p);
        break;
    case B::SlideDown:
    case B::SlideUp:
        enterRows(effect == B::SlideDown, 0, centred, p);
        break;
    case B::CloseIn:
    case B::Unfold:
        centre(effect == B::CloseIn, p);
        break;
    case B::DiagonalDownLeft:
    case B::DiagonalUpLeft:
        // Diagonal left: each new row enters one column further left (19 - p) while the frame also
        // shifts one column left.
        enterRows(effect == B::DiagonalDownLeft, -1, 19 - p, p);
        break;
    case B::DiagonalDownRight:
    case B::DiagonalUpRight:
        // Diagonal right: the row enters at column p while the frame shifts right; the From11
        // window shows frame columns 11..58.
        enterRows(effect == B::DiagonalDownRight, 1, p, p);
        break;
    case B::CharacterDropDown:
    case B::CharacterRiseUp:
        characterWindow(effect == B::CharacterDropDown, p);
        break;
    case B::UncoverCells:
        uncoverCells(p);
        break;
    case B::UncoverFromRight:
        uncoverFromRight(p);
        break;
    }
}

void PreviewEngine::shiftFrame(int dy, int dx) {
    // The frame is copied first so overlapping moves read old values. Only the 16 band rows of the
    // 48-row frame are rewritten, and cells shifted in from outside are zero.
    const std::array<uint8_t, kFrameRows* kFrameCols> old = m_frame;
    for (int r = 0; r < kBandRows; ++r)
        for (int c = 0; c < kFrameCols; ++c) {
            const int sr = r - dy, sc = c - dx;
            m_frame[size_t(r * kFrameCols + c)] =
                (sr >= 0 && sr < kBandRows && sc >= 0 && sc < kFrameCols)
                    ? old[size_t(sr * kFrameCols + sc)]
                    : 0;
        }
}

void PreviewEngine::putSourceRow(int row, int sourceRow, int column) {
    // The whole 64-column row is cleared first, so an out-of-range source row leaves an empty edge
    // row; source columns outside 0..63 are clipped.
    for (int c = 0; c < kFrameCols; ++c)
        frame(row, c) = 0;
    if (sourceRow < 0 || sourceRow >= kBandRows)
        return;
    for (int c = 0; c < m_source.width; ++c)
        if (column + c >= 0 && column + c < kFrameCols)
            frame(row, column + c) = m_source.at(sourceRow, c);
}

// Two columns a step: leftwards over columns 0..45, source columns p, p + 1
// entering at 44 and 45 (46 and 47 stay dark); rightwards over 2..47, the
// source's end first at 2 and 3, columns 0 and 1 cleared.
void PreviewEngine::scroll(bool left, int p) {
    for (int r = 0; r < kBandRows; ++r) {
        if (left) {
            for (int c = 0; c <= 45; ++c)
                frame(r, c) = frame(r, c + 2);
            // Once p reaches m_W nothing more enters, so blank columns follow the source across
            // the band.
            if (p < m_W) {
                frame(r, 44) = m_source.at(r, p);
                frame(r, 45) = m_source.at(r, p + 1);
            }
        } else {
            for (int c = 47; c >= 2; --c)
                frame(r, c) = frame(r, c - 2);
            frame(r, 0) = 0;
            frame(r, 1) = 0;
            if (p < m_W) {
                // The right scroll reads the source from its end: p = 0 brings in columns m_W - 2
                // and m_W - 1.
                frame(r, 2) = m_source.at(r, m_W - p - 2);
                frame(r, 3) = m_source.at(r, m_W - p - 1);
            }
        }
    }
}

// The picture moves one row (down or up) and `dx` columns; the new edge row
// (source row 15 - p from the top, p from the bottom) enters at `column`
// while the effect moves in.
void PreviewEngine::enterRows(bool down, int dx, int column, int p) {
    // After the pause (phase 2), row -1 feeds blank rows, so the picture moves out. For a slide
    // down, p = 0 puts source row 15 at the top; after 16 steps, rows 0..15 hold source rows
    // 0..15.
    const bool moving = m_phase != 2;
    shiftFrame(down ? 1 : -1, dx);
    const int sourceRow = !moving ? -1 : down ? 15 - p : p;
    putSourceRow(down ? 0 : kBandRows - 1, sourceRow, column);
}

// Closing in: the left half moves right and the right half left, the
// source's halves entering at the edges. Unfolding: the other way, entering
// at columns 23 and 24.
void PreviewEngine::centre(bool closeIn, int p) {
    const bool moving = m_phase != 2;
    const int half = m_source.width / 2;
    // Closing in with a 40-column source: 20 steps bring the halves in and 4 blank steps follow.
    // At pause point 24 the halves meet at columns 23/24, with the picture filling columns 4..43.
    const bool entering = moving && p < half;
    for (int r = 0; r < kBandRows; ++r) {
        if (closeIn) {
            for (int c = 23; c >= 1; --c)
                frame(r, c) = frame(r, c - 1);
            for (int c = 24; c <= 46; ++c)
                frame(r, c) = frame(r, c + 1);
            frame(r, 0) = entering ? m_source.at(r, half - 1 - p) : 0;
            frame(r, 47) = entering ? m_source.at(r, half + p) : 0;
        } else {
            for (int c = 0; c <= 22; ++c)
                frame(r, c) = frame(r, c + 1);
            for (int c = 47; c >= 25; --c)
                frame(r, c) = frame(r, c - 1);
            // Unfolding the same source: after 20 steps, columns 4..23 hold source 0..19 and
            // columns 24..43 hold source 20..39, which places the picture by pause point 20.
            frame(r, 23) = entering ? m_source.at(r, p) : 0;
            frame(r, 24) = entering ? m_source.at(r, m_source.width - 1 - p) : 0;
        }
    }
}

// One 8-column window (one character) at a time, 16 steps each: dropping
// from the top left to right, or rising from the bottom right to left.
void PreviewEngine::characterWindow(bool drop, int p) {
    const bool moving = m_phase != 2;
    // Positions 0..79 walk five 8-column windows (frame columns 0..39), 16 steps each. After the
    // pause, positions 80..159 repeat them with blank rows entering, so characters leave in the
    // same order. Shift4 shows these at band columns 4..43.
    const int q = p % 80;
    const int cell = drop ? q / 16 : 4 - q / 16;
    m_led.x = cell * 8;
    m_led.y = m_led.x + 7;
    const int k = q % 16;
    for (int c = m_led.x; c <= m_led.y; ++c) {
        if (drop) {
            for (int r = kBandRows - 1; r >= 1; --r)
                frame(r, c) = frame(r - 1, c);
            // Dropping feeds source rows 15 down to 0 at the top, so after 16 steps the character
            // stands in place.
            frame(0, c) = moving ? m_source.at(15 - k, c) : 0;
        } else {
            for (int r = 0; r < kBandRows - 1; ++r)
                frame(r, c) = frame(r + 1, c);
            frame(kBandRows - 1, c) = moving ? m_source.at(k, c) : 0;
        }
    }
}

// Step k uncovers column 7 - k of every 8-column cell; after the pause the
// band is cleared at once and uncovered again.
void PreviewEngine::uncoverCells(int p) {
    // Position 8 is the first step after the pause (pause point 8), so the band blanks once and
    // steps 8..15 uncover the cells again.
    if (p == 8)
        m_frame.fill(0);
    const int k = p % 8;
    // Six cells of 8 columns cover columns 0..47; source columns past the source's width read as
    // dark.
    for (int cell = 0; cell < kSignSize / 8; ++cell) {
        const int c = cell * 8 + 7 - k;
        for (int r = 0; r < kBandRows; ++r)
            frame(r, c) = m_source.at(r, c);
    }
}

// Step k uncovers column 47 - k; after the pause one column a step is
// cleared from the left.
void PreviewEngine::uncoverFromRight(int p) {
    // Up to the pause at 48, one column is revealed per step, starting at column 47. Afterwards p
    // - 48 clears columns 0, 1 and so on. With m_W forced to 48 the end is 96, so the last step
    // touches frame column 48.
    if (p < kSignSize) {
        const int c = kSignSize - 1 - p;
        for (int r = 0; r < kBandRows; ++r)
            frame(r, c) = m_source.at(r, c);
    } else if (p - kSignSize < kFrameCols) {
        for (int r = 0; r < kBandRows; ++r)
            frame(r, p - kSignSize) = 0;
    }
}

bool PreviewEngine::bandValue(int x, int y) const {
    switch (m_play) {
    case Play::Static:
    case Play::Once:
    case Play::Still:
        // Directly drawn kinds read the source shifted by m_offset; e.g. offset 4 puts source
        // column 0 at band column 4, and columns outside the source stay dark.
        return m_source.at(y, x - m_offset);
    case Play::Flash:
        return m_flashOn && m_source.at(y, x - m_offset);
    case Play::Scroll:
    case Play::ClockEffect:
        switch (m_window) {
        case W::Full:
            return frameAt(y, x);
        case W::From11:
            return frameAt(y, x + 11);
        case W::Shift4:
            // Shift4 moves the frame four columns right and leaves band columns 0..3 dark.
            return x >= 4 && frameAt(y, x - 4);
        }
        return false;
    default:
        return false;
    }
}

void PreviewEngine::drawEmptyCross() {
    m_frame.fill(0);
    for (int y = 0; y < kSignSize; ++y)
        for (int x = 0; x < kSignSize; ++x) {
            uint8_t cell = LedOff;
            if (isCorner(x, y)) {
                cell = LedCorner;
            } else if (isArm(x, y)) {
                // The top and bottom arms both map onto motif rows 0..15 and arm columns 0..15.
                const int ay = y < 16 ? y : y - 32;
                const int ax = x - 16;
                const bool motifBit = (kCrossMotif[size_t(ay)] >> (15 - ax)) & 1;
                const bool crossOn = CrossShown(m_item.showlab);
                // With the cross shown, a 0 motif bit is lit normally and a 1 bit is lit when
                // inverse; with the cross hidden, the whole arm is lit exactly when inverse.
                const bool lit = crossOn ? (motifBit == m_inverse) : m_inverse;
                cell = lit ? LedArm : LedOff;
            } else if (m_inverse) {
                cell = LedBand;
            }
            m_grid[size_t(y * kSignSize + x)] = cell;
        }
}

void PreviewEngine::drawBand() {
    for (int y = 0; y < kBandRows; ++y)
        for (int x = 0; x < kSignSize; ++x) {
            // Inverse flips every band cell, so lit content goes dark and the background lights.
            const bool lit = bandValue(x, y) != m_inverse;
            m_grid[size_t((kBandTop + y) * kSignSize + x)] = lit ? LedBand : LedOff;
        }
}

// Paints the grid at a 4-pixel LED pitch with each LED as a 3 x 3 square; LED (47, 47) lands at
// (189, 188) before scaling.
QImage renderSignImage(const LedGrid& grid, const PreviewColours& colours, int scale) {
    QImage image(kSignImageWidth * scale, kSignImageHeight * scale, QImage::Format_RGB32);
    image.fill(qRgb(0, 0, 0));
    QPainter p(&image);
    // Corner blocks white behind their LEDs.
    const QColor white(255, 255, 255);
    // Each corner block spans 16 LEDs (64 pixels); the right and bottom blocks run to the image
    // edges at 195 and 204.
    p.fillRect(0, 0, 64 * scale, 64 * scale, white);
    p.fillRect(128 * scale, 0, 67 * scale, 64 * scale, white);
    p.fillRect(0, 128 * scale, 64 * scale, 76 * scale, white);
    p.fillRect(128 * scale, 128 * scale, 67 * scale, 76 * scale, white);
    for (int y = 0; y < kSignSize; ++y)
        for (int x = 0; x < kSignSize; ++x)
            p.fillRect((4 * x + 1) * scale, 4 * y * scale, 3 * scale, 3 * scale,
                       QColor(ledColour(grid[size_t(y * kSignSize + x)], colours)));
    return image;
}

} // namespace cross
