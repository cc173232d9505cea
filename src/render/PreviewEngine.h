#pragma once

#include "render/PreviewItem.h"

#include <QDateTime>
#include <QImage>
#include <QRgb>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

namespace cross {

// The sign imitation: 48 x 48 LED positions, the four 16 x 16 corners are
// not part of the sign.
inline constexpr int kSignSize = 48;
// The sign's picture on screen: 48 LEDs at a 4-pixel pitch with a margin, in
// logical pixels. Previews and recorded animations share this size.
inline constexpr int kSignImageWidth = 195;
inline constexpr int kSignImageHeight = 204;
inline constexpr int kBandTop = 16;
inline constexpr int kBandRows = 16;

enum LedCell : uint8_t { LedOff = 0, LedBand = 1, LedArm = 2, LedCorner = 3 };
using LedGrid = std::array<uint8_t, kSignSize * kSignSize>; // index y * 48 + x

struct PreviewColours {
    QRgb band;
    QRgb arm;
};
// Bit 0 of InfoColor: white band, else green; bit 1 the same for the arms.
PreviewColours previewColours(int infoColor);
QRgb ledColour(uint8_t cell, const PreviewColours& colours);

// The cross motif of each arm, two bytes per row, bit 7 of the first byte is
// arm column 0; a 0 bit is lit in the arm colour.
inline constexpr std::array<uint16_t, 16> kCrossMotif{
    0xF00F, 0xF00F, 0xF3CF, 0xF3CF, 0x03C0, 0x03C0, 0x3FFC, 0x3FFC,
    0x3FFC, 0x3FFC, 0x03C0, 0x03C0, 0xF3CF, 0xF3CF, 0xF00F, 0xF00F};

// How each step of an effect moves the picture in the band frame. Types 0
// and 1 serve text and clock; the others only the clock.
enum class BandEffect : int {
    ScrollLeft = 0,         // content moves left two columns a step
    ScrollRight = 1,        // content moves right, entering end first
    SlideDown = 2,          // rows move down; the source enters from the top
    SlideUp = 3,            // rows move up; the source enters from the bottom
    CloseIn = 4,            // both halves move towards the centre from the edges
    Unfold = 5,             // both halves move out from the centre
    DiagonalDownLeft = 6,   // one row down and one column left a step
    DiagonalUpLeft = 7,     // one row up and one column left
    DiagonalDownRight = 8,  // one row down and one column right
    DiagonalUpRight = 9,    // one row up and one column right
    CharacterDropDown = 11, // one 8-column character window at a time, from the top
    CharacterRiseUp = 12,   // the same from the bottom, right to left
    UncoverCells = 13,      // each 8-column cell uncovered from its right edge
    UncoverFromRight = 14,  // the band uncovered from its right edge
};

// Most effects tick every `inspeed` x 19 ms (the clock table has the rest).
inline constexpr int kTickFactorMs = 19;

// The element being played.
struct LedStruct {
    int style = 0; // the BandEffect; -1 for the still clock of mode 16
    QString Fontname = QStringLiteral("Arial");
    int ismid = 0;
    int x = 0; // first column of the one-character window (types 11, 12)
    int y = 0; // last column of that window
};

// 16 rows of on/off values, `width` columns.
struct PreviewSource {
    int width = 0;
    std::vector<uint8_t> cells; // row-major, 16 x width
    bool at(int row, int col) const {
        return row >= 0 && row < kBandRows && col >= 0 && col < width &&
               cells[size_t(row * width + col)];
    }
};

// A text bitmap as frame source: on where red >= 160.
PreviewSource sourceFromImage(const QImage& image);
// A clock or date text in the pixel font chosen by the size code.
PreviewSource sourceFromClockText(const QString& text, int sizeCode);
QString clockText(const QDateTime& now);                // "HH:nn"
QString dateText(const QDateTime& now, bool shortDate); // "DD/MM" or "DD/MM/YYYY"

enum class PreviewTimer { None, TimeDraw, ShowText, AnimationPlayer };

struct PreviewTick {
    bool pauseStarted = false;
    bool proView = false; // the item ended with auto-advance on: select the next item
    bool ended = false;   // the effect ran to its end (and restarts without auto-advance)
};

// The deterministic preview: started with an item and a time, then driven
// tick by tick by whatever timer `timer()` names, every `intervalMs()`.
class PreviewEngine {
  public:
    // `ld0` is the item's "LD0" bitmap (text items only).
    void start(const PreviewItem& item, const QDateTime& now, bool autoAdvance, bool inverse,
               const QImage& ld0 = QImage());
    PreviewTick tick(const QDateTime& now);
    // Stops the effect; a later tick shows the empty cross.
    void stop();

    const LedGrid& grid() const { return m_grid; }
    PreviewColours colours() const { return m_colours; }
    PreviewTimer timer() const { return m_timer; }
    int intervalMs() const { return m_interval; }
    bool ledGridVisible() const { return m_gridVisible; }
    int position() const { return m_position; }
    int phase() const { return m_phase; }
    int pauseMs() const { return m_pauseMs; }
    const LedStruct& led() const { return m_led; }
    const PreviewSource& source() const { return m_source; }
    void setAutoAdvance(bool on) { m_autoAdvance = on; }
    void setInverse(bool on);

    // Effect rows of the clock: what each entry mode does.
    enum class Window { Full, From11, Shift4 };
    enum class EndRule { Exceeds, Reaches };
    struct ClockMode {
        int mode;
        BandEffect effect;
        int step;
        int intervalFactor; // interval = inspeed x factor
        int pausePoint;
        EndRule endRule;
        int endValue;    // -1: W + 48
        int sourceWidth; // -1: the real source width
        Window window;
    };

  private:
    enum class Play { Dark, Static, Flash, Scroll, ClockEffect, Still, Once, Animation };

    void drawEmptyCross();
    void drawBand();
    bool bandValue(int x, int y) const;
    // One step of an effect at position p, one function per kind of motion.
    void compose(BandEffect effect, int p);
    void scroll(bool left, int p);
    void enterRows(bool down, int dx, int column, int p);
    void centre(bool closeIn, int p);
    void characterWindow(bool drop, int p);
    void uncoverCells(int p);
    void uncoverFromRight(int p);
    // The picture moves dy rows and dx columns; what leaves is lost.
    void shiftFrame(int dy, int dx);
    // Frame row `row` cleared, then source row `sourceRow` (none when out of
    // range) drawn from column `column`.
    void putSourceRow(int row, int sourceRow, int column);
    void endOfEffect(PreviewTick& t);
    bool pauseElapsed(const QDateTime& now) const;

    uint8_t& frame(int row, int col) { return m_frame[size_t(row * kFrameCols + col)]; }
    uint8_t frameAt(int row, int col) const {
        return (row >= 0 && row < kFrameRows && col >= 0 && col < kFrameCols)
                   ? m_frame[size_t(row * kFrameCols + col)]
                   : 0;
    }

    static constexpr int kFrameRows = 48;
    static constexpr int kFrameCols = 64;

    PreviewItem m_item;
    PreviewSource m_source;
    std::array<uint8_t, kFrameRows * kFrameCols> m_frame{};
    LedGrid m_grid{};
    PreviewColours m_colours{};
    LedStruct m_led;
    Play m_play = Play::Dark;
    PreviewTimer m_timer = PreviewTimer::None;
    const ClockMode* m_mode = nullptr;
    Window m_window = Window::Full;
    int m_interval = 0;
    int m_position = 0;
    int m_phase = 0;
    int m_pauseMs = 0;
    int m_W = 0;       // source width as the effect counts it
    int m_offset = 0;  // first band column of a directly drawn source
    int m_counter = 0; // mode 16
    bool m_flashOn = false;
    bool m_autoAdvance = false;
    bool m_inverse = false;
    bool m_gridVisible = true;
    bool m_stopped = false;
    QDateTime m_pauseStart;
};

// The clock's entry modes with their effect rows; nullptr for modes without one.
const PreviewEngine::ClockMode* clockModeOf(int mode);

// The sign picture: LED (x, y) is a 3 x 3 square at (4x + 1, 4y) on a
// 195 x 204 image, scaled by `scale`.
QImage renderSignImage(const LedGrid& grid, const PreviewColours& colours, int scale = 1);

} // namespace cross
