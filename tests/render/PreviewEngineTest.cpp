// The sign preview driven tick by tick on a virtual clock.
#include "render/PreviewEngine.h"
#include "render/ClockFonts.h"
#include "render/PreviewCapture.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace cross;

namespace {

// At 09:41 the clock text is "09:41", five characters.
const QDateTime kNow(QDate(2024, 6, 21), QTime(9, 41));

// The grid is flat, kSignSize cells per row, and the band begins at row kBandTop; only LedBand
// counts as lit.
bool bandLit(const PreviewEngine& e, int x, int y) {
    return e.grid()[size_t((kBandTop + y) * kSignSize + x)] == LedBand;
}

// Lit band columns (min, max), rows (min, max); {-1,-1,-1,-1} when dark.
std::array<int, 4> litBox(const PreviewEngine& e) {
    // The minimums start at 99, above any column, and the maximums at -1, so the first lit cell
    // sets all four; box[1] still at -1 means nothing was lit.
    std::array<int, 4> box{99, -1, 99, -1};
    for (int y = 0; y < kBandRows; ++y)
        for (int x = 0; x < kSignSize; ++x)
            if (bandLit(e, x, y)) {
                box[0] = std::min(box[0], x);
                box[1] = std::max(box[1], x);
                box[2] = std::min(box[2], y);
                box[3] = std::max(box[3], y);
            }
    if (box[1] < 0)
        return {-1, -1, -1, -1};
    return box;
}

// Every pixel is red, so each band cell the text covers lights.
QImage solidText(int width) { // a bitmap lit in every pixel
    QImage img(width, 16, QImage::Format_RGB32);
    img.fill(qRgb(255, 0, 0));
    return img;
}

// Speed 1, stoptime 1 and showlab 0 (cross option off); the size code defaults to 32.
PreviewItem item(int kind, int mode, int size = 32) {
    PreviewItem it;
    it.nameint = kind;
    it.inmodeint = mode;
    it.showlab_1 = size;
    it.inspeed = 1;
    it.stoptime = 1;
    it.showlab = 0;
    return it;
}

// Ticks until the pause starts; -1 when it does not within `limit`.
int ticksToPause(PreviewEngine& e, QDateTime& t, int limit = 1000) {
    for (int i = 1; i <= limit; ++i) {
        // Virtual time moves on by the engine's current interval before each tick, so the running
        // timer is always due.
        t = t.addMSecs(e.intervalMs());
        if (e.tick(t).pauseStarted)
            return i;
    }
    return -1;
}

} // namespace

TEST(PreviewEngine, ScrollingTextRestartsAfterWidthPlus48AndKeepsEdgeColumnsDark) {
    for (int mode : {3, 4}) {
        PreviewEngine e;
        e.start(item(FreeTextType, mode), kNow, true, false, solidText(48));
        // Scrolling text runs the ShowText timer at 19 ms.
        EXPECT_EQ(e.timer(), PreviewTimer::ShowText);
        EXPECT_EQ(e.intervalMs(), 19);
        QDateTime t = kNow;
        int ticks = 0;
        bool proView = false;
        while (!proView && ticks < 200) {
            t = t.addMSecs(19);
            proView = e.tick(t).proView;
            ++ticks;
            const int edge = mode == 3 ? 46 : 0; // 46, 47 or 0, 1 never lit
            EXPECT_FALSE(bandLit(e, edge, 5) || bandLit(e, edge + 1, 5))
                << mode << " tick " << ticks;
        }
        // 48 columns of text plus 48 give a 96-column run; the 49th tick reports proView, and the
        // position is back to 0.
        EXPECT_EQ(ticks, 49) << mode;
        EXPECT_EQ(e.position(), 0);
    }
}

TEST(PreviewEngine, ClockAtSize32InMode1ShowsTheTimeInColumns4To43Rows4To11) {
    PreviewEngine e;
    e.start(item(TimeType, 1), kNow, false, false);
    // 5 characters x 8 columns = 40, centred on the 48-column band at (48 - 40) / 2 = 4, which
    // gives columns 4 to 43.
    EXPECT_EQ(e.source().width, 40);
    EXPECT_EQ(litBox(e)[0], 4);
    EXPECT_LE(litBox(e)[1], 43);
    EXPECT_GE(litBox(e)[2], 4);
    EXPECT_LE(litBox(e)[3], 11);
    // "0" of "09:41" drawn from the 8x8 font at columns 4..11.
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
            EXPECT_EQ(bandLit(e, 4 + c, 4 + r), bool(ClockFont8x8[1][size_t(r)] & (0x80 >> c)));
}

TEST(PreviewEngine, EveryClockEffectBringsTheTimeToColumns4To43AtItsPausePoint) {
    // The mode 1 clock is the reference picture that every moving effect must match at its pause.
    PreviewEngine still;
    still.start(item(TimeType, 1), kNow, false, false);
    struct Case {
        int mode;
        int pauseTicks;
    };
    // Mode 4 (scroll right) pauses at position 44, two columns further right.
    for (const Case c : {Case{3, 21}, Case{5, 16}, Case{6, 16}, Case{7, 24}, Case{8, 20},
                         Case{9, 16}, Case{10, 16}, Case{11, 16}, Case{12, 16}, Case{13, 80},
                         Case{14, 80}, Case{15, 8}, Case{18, 48}}) {
        PreviewEngine e;
        e.start(item(TimeType, c.mode), kNow, true, false);
        QDateTime t = kNow;
        EXPECT_EQ(ticksToPause(e, t), c.pauseTicks) << "mode " << c.mode;
        EXPECT_EQ(e.phase(), 1);
        // At the pause every effect has the same grid as the still clock.
        EXPECT_EQ(e.grid(), still.grid()) << "mode " << c.mode;
        // It moves out after the pause and asks for the next item.
        bool proView = false;
        // Up to 2000 ticks for the effect to leave and report proView.
        for (int i = 0; i < 2000 && !proView; ++i) {
            t = t.addMSecs(e.intervalMs());
            proView = e.tick(t).proView;
        }
        EXPECT_TRUE(proView) << "mode " << c.mode;
        EXPECT_EQ(litBox(e)[0] == -1, c.mode != 15) << "mode " << c.mode; // 15 ends fully uncovered
    }
}

TEST(PreviewEngine, ClockModesTimingAndBigSizeScrolls) {
    PreviewEngine e;
    e.start(item(TimeType, 3), kNow, false, false);
    QDateTime t = kNow;
    ASSERT_EQ(ticksToPause(e, t), 21);
    // Mode 3 pauses at position 42; mode 4 pauses at 44.
    EXPECT_EQ(e.position(), 42);
    // No movement before the pause (2000 ms) has elapsed.
    const LedGrid before = e.grid();
    // 1999 ms is one millisecond short of the 2000 ms pause, so nothing moves yet.
    t = t.addMSecs(1999);
    e.tick(t);
    EXPECT_EQ(e.grid(), before);
    int moreTicks = 0;
    bool ended = false;
    while (!ended && moreTicks < 100) {
        t = t.addMSecs(19);
        ended = e.tick(t).ended;
        ++moreTicks;
    }
    EXPECT_TRUE(ended);
    // After the pause the position grows by 2 a tick from 42: 42 + 2 x 23 = 88 on tick 24.
    EXPECT_EQ(42 + 2 * (moreTicks - 1), 88); // position exceeded W + 48 = 88 on the last tick

    // At size 64 the clock source is 80 columns wide, more than the 48-column band, so every mode
    // from 1 to 18 scrolls under ShowText.
    for (int mode = 1; mode <= 18; ++mode) {
        PreviewEngine big;
        big.start(item(TimeType, mode, 64), kNow, false, false);
        EXPECT_EQ(big.timer(), PreviewTimer::ShowText) << mode;
        EXPECT_EQ(big.source().width, 80);
    }
    PreviewEngine m16;
    m16.start(item(TimeType, 16), kNow, true, false);
    // Mode 16 sets the LED style to -1 and pauses after 17 ticks.
    EXPECT_EQ(m16.led().style, -1);
    t = kNow;
    EXPECT_EQ(ticksToPause(m16, t), 17);
}

TEST(PreviewEngine, DatesShortStaticAndFullScrolling) {
    PreviewItem shortDate = item(DateType, 3, 64);
    // Check_BB 1 gives the short date; here it is static, so no timer runs.
    shortDate.Check_BB = 1;
    PreviewEngine e;
    e.start(shortDate, kNow, true, false);
    EXPECT_EQ(e.timer(), PreviewTimer::None);
    EXPECT_EQ(e.source().width, 40); // 8x16 font for "21/06"
    EXPECT_EQ(litBox(e)[0], 4);
    // Without a timer, even a tick 60 s later does not ask for the next item.
    EXPECT_EQ(e.tick(kNow.addSecs(60)).proView, false);
    // The 8x16 font sits one row down: row 0 stays dark.
    EXPECT_EQ(litBox(e)[2], 3);

    PreviewEngine full;
    full.start(item(DateType, 1, 32), kNow, false, false);
    EXPECT_EQ(full.timer(), PreviewTimer::ShowText);
    // Ten characters x 8 columns = 80.
    EXPECT_EQ(full.source().width, 80); // "21/06/2024"
    EXPECT_EQ(dateText(kNow, false), QStringLiteral("21/06/2024"));
}

TEST(PreviewEngine, StaticAndFlashingTextWithAndWithoutAutoAdvance) {
    for (bool autoAdvance : {false, true}) {
        PreviewEngine e;
        PreviewItem it = item(FreeTextType, 1);
        e.start(it, kNow, autoAdvance, false, solidText(48));
        EXPECT_TRUE(bandLit(e, 0, 0));
        // 1999 ms stays inside the 2000 ms pause; at 2000 ms, proView follows autoAdvance.
        EXPECT_FALSE(e.tick(kNow.addMSecs(1999)).proView);
        EXPECT_EQ(e.tick(kNow.addMSecs(2000)).proView, autoAdvance);
        EXPECT_TRUE(bandLit(e, 0, 0));

        PreviewEngine f;
        f.start(item(FreeTextType, 2), kNow, autoAdvance, false, solidText(48));
        bool seenDark = false, seenLit = false;
        for (int i = 1; i <= 4; ++i) {
            // Four ticks 19 ms apart must show the flashing cell both lit and dark.
            f.tick(kNow.addMSecs(19 * i));
            (bandLit(f, 10, 10) ? seenLit : seenDark) = true;
        }
        EXPECT_TRUE(seenDark && seenLit);
        // 2100 ms is past the pause, so the result follows autoAdvance.
        EXPECT_EQ(f.tick(kNow.addMSecs(2100)).proView, autoAdvance);
        f.stop();
        f.tick(kNow.addMSecs(2200));
        EXPECT_EQ(litBox(f)[0], -1); // a stopped timer's tick leaves the empty cross
    }
}

TEST(PreviewEngine, InverseColoursCrossMotifAndDarkCases) {
    PreviewItem it = item(FreeTextType, 1);
    QImage letters(48, 16, QImage::Format_RGB32);
    letters.fill(qRgb(0, 0, 0));
    letters.setPixel(5, 5, qRgb(255, 0, 0));
    PreviewEngine e;
    // The inverse flag is on: the letter pixel at (5, 5) goes dark while its neighbours light.
    e.start(it, kNow, false, true, letters);
    EXPECT_FALSE(bandLit(e, 5, 5)); // dark letter on a lit band
    EXPECT_TRUE(bandLit(e, 6, 5));
    // Cell 20 of row 0 is an arm cell, and cell 0 is a corner.
    EXPECT_EQ(e.grid()[size_t(0 * kSignSize + 20)],
              LedArm); // arms fully lit without the cross option
    EXPECT_EQ(e.grid()[0], LedCorner);

    it.showlab = 1;
    // InfoColor 1 gives a white band and green arms; showlab 1 draws the cross motif on the arms.
    it.InfoColor = 1;
    PreviewEngine c;
    c.start(it, kNow, false, false, letters);
    EXPECT_EQ(c.colours().band, qRgb(255, 255, 255));
    EXPECT_EQ(c.colours().arm, qRgb(0, 255, 0));
    // Motif row 0 is F0 0F: arm columns 0-3 dark, 4-11 lit, 12-15 dark.
    for (int ax = 0; ax < 16; ++ax) {
        const bool lit = ax >= 4 && ax < 12;
        // Checks the arm at the top (row 0) and at the bottom (row 47), columns 16 to 31.
        EXPECT_EQ(c.grid()[size_t(16 + ax)] == LedArm, lit) << ax;
        EXPECT_EQ(c.grid()[size_t(47 * kSignSize + 16 + ax)] == LedArm, lit) << ax;
    }

    PreviewItem twoLine = item(TwoLineTextType, 3);
    twoLine.Font5x7 = 1;
    PreviewEngine d;
    // A two-line item in the 5x7 font shows nothing in the engine and starts no timer.
    d.start(twoLine, kNow, true, false, solidText(48));
    EXPECT_EQ(litBox(d)[0], -1);
    EXPECT_EQ(d.timer(), PreviewTimer::None);

    PreviewEngine anim;
    // Kind 5 is played as an animation: the LED grid is hidden and the AnimationPlayer timer runs.
    anim.start(item(5, 0), kNow, true, false);
    EXPECT_FALSE(anim.ledGridVisible());
    EXPECT_EQ(anim.timer(), PreviewTimer::AnimationPlayer);
}

TEST(PreviewCapture, PlayAllMovesOnAndWrapsToTheFirstItem) {
    PreviewItem text = item(FreeTextType, 1); // static, pause 2000 ms
    PreviewItem clock = item(TimeType, 1);
    CaptureOptions o;
    o.now = kNow;
    o.playAll = true;
    o.maxFrames = 3;
    // Two items, starting at index 0; the loader gives a solid 48-wide bitmap to text kinds and an
    // empty image to the clock.
    const QList<CapturedFrame> frames =
        capturePreview({text, clock}, 0, o, [](const PreviewItem& i) {
            return IsTextType(i.nameint) ? solidText(48) : QImage();
        });
    ASSERT_EQ(frames.size(), 3);
    EXPECT_EQ(frames[0].item, 0);
    EXPECT_EQ(frames[1].item, 1);
    // 106 x 19 ms = 2014 ms, the first 19 ms tick at or past 2000 ms (105 x 19 = 1995 falls
    // short).
    EXPECT_EQ(frames[1].atMs, 2014); // first tick at or past the 2000 ms pause
    EXPECT_EQ(frames[2].item, 0);

    // Without play-all the static item never moves on, so only its first frame is captured.
    o.playAll = false; // a static item stays
    EXPECT_EQ(capturePreview({text, clock}, 0, o, [](const PreviewItem&) { return solidText(48); })
                  .size(),
              1);
}
