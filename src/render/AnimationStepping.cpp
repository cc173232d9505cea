/*
 * Computes the timing and frame stepping of preview animations. An item is classed into a kind and
 * given a start state and a first timer interval. On each timer tick, animTick decides from the
 * state what to do, and the caller applies Forward or RewindLoop through applyAnimAction. animTick
 * only reads the state, so frames move and loops are counted only when applyAnimAction is called
 * after it.
 */
#include "render/AnimationStepping.h"

namespace cross {

namespace {
// An info animation played alone stops after this many loops; in play-all it moves on after one.
constexpr int kSoloLoopLimitInfo = 500;
}

int animationInterval(int inspeed) {
    // Example: inspeed 3 gives (3 + 1) x 15 = 60 ms a frame.
    return (inspeed + 1) * 15;
}
int infoAnimationInterval(int inspeed) {
    // Example: inspeed 3 gives 3 x 5 + 10 = 25 ms a frame.
    return inspeed * 5 + 10;
}

int animationLoopLimit(int stoptime, int frames, int inspeed, bool playAll) {
    // One loop's duration in ms. Example: stoptime 5, 20 frames, inspeed 3 gives 1200 ms, so
    // play-all loops 10000 / 1200 + 1 = 9 times and a lone item 1500000 / 1200 + 1 = 1251 times.
    const int perLoop = frames * (inspeed + 1) * 15;
    if (perLoop <= 0)
        return 1; // nothing loaded: one empty loop ends the preview
    return (playAll ? stoptime * 2000 : stoptime * 300000) / perLoop + 1;
}

int flashLoopLimit(int stoptime, int inspeed) {
    // The divisor is twice the flash interval that animTick sets. Example: stoptime 5, inspeed 3
    // gives 10000 / 525 + 1 = 20 loops.
    return stoptime * 2000 / (inspeed * 105 + 210) + 1;
}

int middleFrame(int frames, bool playAll) {
    // Example with 7 frames: play-all pauses on frame 3, a lone item on frame 4; with 8 frames
    // play-all pauses on frame 0.
    if (playAll)
        return frames % 2 == 0 ? 0 : frames / 2;
    return (frames + 1) / 2;
}

AnimKind animKindOf(const PreviewItem& item) {
    if (IsAnimationCode(item.nameint))
        return AnimKind::Animation;
    const bool timeOrTemperature = item.nameint == TimeType || item.nameint == TemperatureType;
    // Time and temperature items of font size 16 never flash, even in entry mode 2.
    const bool flashing = item.inmodeint == 2 && (item.nameint == TwoLineTextType ||
                                                  (timeOrTemperature && item.fontsize != 16));
    return flashing ? AnimKind::TwoStepFlash : AnimKind::InfoAnimation;
}

AnimState animStartState(const PreviewItem& item, int frames, bool playAll) {
    AnimState s;
    s.frames = frames;
    s.inspeed = item.inspeed;
    s.playAll = playAll;
    s.stoptime = item.stoptime;
    // Only moving time and temperature files of sizes 32 and 48 pause.
    const bool pauses = (item.nameint == TimeType || item.nameint == TemperatureType) &&
                        item.Check_BB == 0 && (item.showlab_1 == 32 || item.showlab_1 == 48);
    if (animKindOf(item) == AnimKind::InfoAnimation && !pauses)
        s.stoptime = 0;
    return s;
}

int animStartInterval(const PreviewItem& item) {
    return animKindOf(item) == AnimKind::Animation ? animationInterval(item.inspeed)
                                                   : infoAnimationInterval(item.inspeed);
}

AnimStepResult animTick(AnimKind kind, const AnimState& s) {
    const auto step = [&]() -> AnimStepResult {
        // Nothing loaded counts as one empty loop per tick, so play-all moves
        // on past an item whose file is missing.
        if (s.current >= s.frames - 1)
            return {AnimAction::RewindLoop};
        return {AnimAction::Forward};
    };
    switch (kind) {
    case AnimKind::Animation: {
        const int limit = animationLoopLimit(s.stoptime, s.frames, s.inspeed, s.playAll);
        if (s.loops >= limit)
            return {s.playAll ? AnimAction::NextItem : AnimAction::StopTimer};
        break;
    }
    case AnimKind::TwoStepFlash: {
        const int limit = flashLoopLimit(s.stoptime, s.inspeed);
        // Example: inspeed 3 gives 525 / 2 = 262 ms a step.
        const int interval = (s.inspeed * 105 + 210) / 2;
        if (s.loops >= limit)
            return {s.playAll ? AnimAction::NextItem : AnimAction::StopTimer, 0, interval};
        AnimStepResult r = step();
        r.intervalMs = interval;
        return r;
    }
    case AnimKind::InfoAnimation:
        if (s.playAll && s.loops >= 1)
            return {AnimAction::NextItem};
        if (!s.playAll && s.loops >= kSoloLoopLimitInfo)
            return {AnimAction::StopTimer};
        break;
    }
    // Catalog animations start without a pause: their stoptime only sets how
    // long they loop.
    if (kind != AnimKind::Animation && s.stoptime > 0 && s.frames > 0 &&
        s.current == middleFrame(s.frames, s.playAll))
        return {AnimAction::Pause, s.stoptime * 2000};
    return step();
}

void applyAnimAction(AnimState& s, AnimAction action) {
    if (action == AnimAction::Forward && s.frames > 0)
        s.current = (s.current + 1) % s.frames;
    else if (action == AnimAction::RewindLoop) {
        s.current = 0;
        ++s.loops;
    }
}

} // namespace cross
