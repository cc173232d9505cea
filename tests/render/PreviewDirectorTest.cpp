// The preview as the main window drives it: which timer runs at which
// interval, what a tick changes, and when play-all moves on.
#include "render/PreviewDirector.h"
#include "render/AnimationCatalog.h"
#include "support/SampleAssets.h"
#include "support/TempDataFolder.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace cross;

namespace {

// Every test starts its items at this fixed moment and passes it or an offset from it to tick(),
// so any pause is measured from here.
const QDateTime kStart(QDate(2024, 3, 1), QTime(10, 0));

// Counts the cells over the whole engine grid that hold LedBand; arm and corner cells are not
// counted, so 0 means the band is dark.
int litBand(const PreviewDirector& d) {
    int lit = 0;
    for (uint8_t cell : d.engine().grid())
        lit += cell == LedBand ? 1 : 0;
    return lit;
}

// Ticks Anim_tmr until play-all asks for the next item; the number of ticks.
int ticksUntilNext(PreviewDirector& d, int bound = 1000) {
    // Counts from 1 and passes the same kStart on every tick; -1 means `bound` ticks went by
    // without nextItem.
    for (int i = 1; i <= bound; ++i)
        if (d.tick(PreviewClock::Anim_tmr, kStart).nextItem)
            return i;
    return -1;
}

// SetUp stops a test when the sample assets folder is empty; `data` gives each test a temporary
// data folder, and `d` is a fresh director for each test.
struct DirectorTest : ::testing::Test {
    void SetUp() override { ASSERT_FALSE(crosstest::SampleAssetsFolder().isEmpty()); }
    crosstest::TempDataFolder data;
    PreviewDirector d;
};

} // namespace

TEST_F(DirectorTest, StaticTextRunsTimeDrawAndMovesOnAfterItsPause) {
    // A black 48x16 bitmap with one red run on row 8, columns 10 to 19, so exactly 10 band cells
    // should light.
    QImage ld0(48, 16, QImage::Format_RGB32);
    ld0.fill(Qt::black);
    for (int x = 10; x < 20; ++x)
        ld0.setPixel(x, 8, qRgb(255, 0, 0));
    PreviewItem text;
    text.inmodeint = 1;
    text.inspeed = 3;
    text.stoptime = 1;
    // With play-all on, the end of the item's pause is reported as nextItem.
    d.setPlayAll(true);
    const PreviewUpdate u = d.start(text, kStart, ld0);
    EXPECT_TRUE(u.grid);
    // Static text (mode 1) runs only tmrtimeDraw; the text and animation timers stay stopped.
    EXPECT_EQ(d.interval(PreviewClock::tmrtimeDraw), 57);
    EXPECT_EQ(d.interval(PreviewClock::tmrShowText), 0);
    EXPECT_EQ(d.interval(PreviewClock::Anim_tmr), 0);
    EXPECT_TRUE(d.gridVisible());
    EXPECT_EQ(litBand(d), 10);
    // A timer that is not running changes nothing.
    EXPECT_FALSE(d.tick(PreviewClock::Anim_tmr, kStart).players);
    EXPECT_FALSE(d.tick(PreviewClock::tmrtimeDraw, kStart.addMSecs(1000)).nextItem);
    // With stoptime 1 the pause has not ended 1000 ms after start, but it has by 2000 ms.
    EXPECT_TRUE(d.tick(PreviewClock::tmrtimeDraw, kStart.addMSecs(2000)).nextItem);

    // Stopping leaves the empty cross and no timer.
    d.stop();
    // Checks every clock index from 0 to kPreviewClocks - 1.
    for (int c = 0; c < kPreviewClocks; ++c)
        EXPECT_EQ(d.interval(PreviewClock(c)), 0);
    EXPECT_EQ(litBand(d), 0);
}

TEST_F(DirectorTest, AnimationLoopsItsFileAndPlayAllMovesOnAtTheLoopLimit) {
    // Two file names; the asserts below show that nameint 1 loads a 12-frame file and nameint 2
    // loads nothing.
    d.setFiles({AnimationCatalog{{5, 99}, {}, {"five", "missing"}}, "FRANCAIS", ""});
    PreviewItem anim;
    anim.nameint = 1;
    anim.inspeed = 3;
    anim.stoptime = 1;
    anim.dirstr = "0";
    anim.showlab = 0;
    d.setPlayAll(true);
    d.start(anim, kStart, QImage());
    EXPECT_FALSE(d.gridVisible());
    EXPECT_FALSE(d.armsVisible());
    // Anim_tmr runs at 60 ms for inspeed 3, the value used in the loop-limit count below.
    EXPECT_EQ(d.interval(PreviewClock::Anim_tmr), 60);
    ASSERT_EQ(d.player().TotalFrames(), 12);
    // Loop limit 2000 div (12 x 60) + 1 = 3 runs of 12 frames, then the next item.
    EXPECT_EQ(ticksUntilNext(d), 37);
    // Moving on stops the animation timer.
    EXPECT_EQ(d.interval(PreviewClock::Anim_tmr), 0);

    // An animation without a file: a fresh director has nothing loaded and
    // moves on after one empty loop.
    PreviewDirector fresh;
    fresh.setFiles({AnimationCatalog{{5, 99}, {}, {"five", "missing"}}, "FRANCAIS", ""});
    fresh.setPlayAll(true);
    anim.nameint = 2;
    fresh.start(anim, kStart, QImage());
    EXPECT_EQ(fresh.player().TotalFrames(), 0);
    // With 0 frames the empty loop ends after one tick, and the second tick moves on.
    EXPECT_EQ(ticksUntilNext(fresh), 2);
}

TEST_F(DirectorTest, MovingTemperaturePausesOnItsMiddleFrameThroughFlashplay) {
    PreviewItem temp;
    temp.nameint = TemperatureType;
    temp.inmodeint = 3;
    temp.inspeed = 3;
    temp.stoptime = 1;
    temp.showlab_1 = 32;
    d.start(temp, kStart, QImage());
    EXPECT_EQ(d.interval(PreviewClock::Anim_tmr), 25);
    const int frames = d.player().TotalFrames();
    ASSERT_GT(frames, 1);
    int ticks = 0;
    // The cap of 100 ticks ends the loop if Anim_tmr never stops.
    while (d.interval(PreviewClock::Anim_tmr) > 0 && ticks < 100) {
        d.tick(PreviewClock::Anim_tmr, kStart);
        ++ticks;
    }
    // The pause falls on the middle frame: with 12 frames that is (12 + 1) / 2 = 6.
    EXPECT_EQ(d.player().CurrentFrame(), (frames + 1) / 2);
    // While paused, flashplay holds the frame for 2000 ms.
    EXPECT_EQ(d.interval(PreviewClock::flashplay), 2000);
    // The flashplay tick stops flashplay, restarts Anim_tmr at 25 ms and steps one frame on.
    EXPECT_TRUE(d.tick(PreviewClock::flashplay, kStart).players);
    EXPECT_EQ(d.interval(PreviewClock::flashplay), 0);
    EXPECT_EQ(d.interval(PreviewClock::Anim_tmr), 25);
    // The step wraps modulo frames: with 2 frames the middle is 1, and the next frame is (1 + 1) %
    // 2 = 0.
    EXPECT_EQ(d.player().CurrentFrame(), ((frames + 1) / 2 + 1) % frames);
}

TEST_F(DirectorTest, DateChangedInTheEditorPlaysItsFileWithTheArms) {
    PreviewItem date;
    date.nameint = DateType;
    date.inmodeint = 3;
    date.showlab_1 = 32;
    date.showlab = 1; // cross option on
    d.start(date, kStart, QImage());
    EXPECT_TRUE(d.gridVisible());
    EXPECT_EQ(d.interval(PreviewClock::tmrShowText), 57);
    bool changed = false;
    for (int i = 0; i < 10; ++i)
        changed = d.tick(PreviewClock::tmrShowText, kStart).grid || changed;
    EXPECT_TRUE(changed);
    EXPECT_GT(litBand(d), 0);

    // Replays the same item from its file: the grid is hidden, the arms are shown because showlab
    // is 1, tmrShowText stops and Anim_tmr runs.
    d.playInfoFile(date);
    EXPECT_FALSE(d.gridVisible());
    EXPECT_TRUE(d.armsVisible());
    EXPECT_EQ(d.interval(PreviewClock::tmrShowText), 0);
    EXPECT_EQ(d.interval(PreviewClock::Anim_tmr), 25);
    // The file is picked from size 32, false and mode 3; the arm player gets crossArmFile(0).
    EXPECT_EQ(d.player().Movie(), dateAnimationFile(32, false, 3));
    EXPECT_EQ(d.armPlayer().Movie(), crossArmFile(0));
}
