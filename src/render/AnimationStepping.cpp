#include "render/AnimationStepping.h"

namespace cross {

namespace {
constexpr int kSoloLoopLimitInfo = 500;
}

int animationInterval(int inspeed) {
    return (inspeed + 1) * 15;
}
int infoAnimationInterval(int inspeed) {
    return inspeed * 5 + 10;
}

int animationLoopLimit(int stoptime, int frames, int inspeed, bool playAll) {
    const int perLoop = frames * (inspeed + 1) * 15;
    if (perLoop <= 0)
        return 1; // nothing loaded: one empty loop ends the preview
    return (playAll ? stoptime * 2000 : stoptime * 300000) / perLoop + 1;
}

int flashLoopLimit(int stoptime, int inspeed) {
    return stoptime * 2000 / (inspeed * 105 + 210) + 1;
}

int middleFrame(int frames, bool playAll) {
    if (playAll)
        return frames % 2 == 0 ? 0 : frames / 2;
    return (frames + 1) / 2;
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
