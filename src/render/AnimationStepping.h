#pragma once

#include "render/PreviewItem.h"

namespace cross {

// How an item's animation is stepped by the `Anim_tmr` timer.
enum class AnimKind {
    Animation,     // catalog animation (kinds 1..136)
    TwoStepFlash,  // time/temperature in entry mode 2 (fontsize not 16), two-line text in mode 2
    InfoAnimation, // other date, time, temperature and two-line text items
};

struct AnimState {
    int frames = 0;  // frame count of the loaded file
    int current = 0; // current frame
    int loops = 0;   // loop counter
    int inspeed = 3;
    // Catalog animations and the two-step flash: sets the loop limit, they
    // never pause. Other date, time and temperature files: the pause at the
    // middle frame (0 = none; only moving time and temperature files of sizes
    // 32 and 48 have one).
    int stoptime = 5;
    bool playAll = false;
};

enum class AnimAction {
    Forward,    // one frame forward
    RewindLoop, // back to frame 0, one more loop counted
    Pause,      // stop Anim_tmr, start flashplay for pauseMs
    NextItem,   // ProView
    StopTimer,  // stop Anim_tmr
};

struct AnimStepResult {
    AnimAction action;
    int pauseMs = 0;    // for Pause
    int intervalMs = 0; // Anim_tmr interval from now on (0: unchanged)
};

// Anim_tmr interval when an animation item starts: (inspeed + 1) x 15 ms.
int animationInterval(int inspeed);
// Interval for date, time and temperature files: inspeed x 5 + 10 ms.
int infoAnimationInterval(int inspeed);
// Loop limits of catalog animations.
int animationLoopLimit(int stoptime, int frames, int inspeed, bool playAll);
// Loop limit of the two-step flash.
int flashLoopLimit(int stoptime, int inspeed);
// The frame on which the pause starts.
int middleFrame(int frames, bool playAll);

// How the preview steps an item played from an animation file (a catalog
// animation or a temperature item): its kind, the state at its start (frame
// 0, no loop) and the timer's first interval.
AnimKind animKindOf(const PreviewItem& item);
AnimState animStartState(const PreviewItem& item, int frames, bool playAll);
int animStartInterval(const PreviewItem& item);

// One Anim_tmr tick.
AnimStepResult animTick(AnimKind kind, const AnimState& s);
// Applies a Forward / RewindLoop action to the state.
void applyAnimAction(AnimState& s, AnimAction action);

} // namespace cross
