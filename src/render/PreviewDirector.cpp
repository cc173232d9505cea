/*
 * Drives the window's preview: PreviewDirector decides for each item whether the LED-grid engine
 * or the GIF player shows it, and records in m_interval which of the four clocks should run and
 * how fast. start, playInfoFile and stop clear every interval before choosing new ones. tick
 * routes each clock's firing to tickEngine, tickAnimation or tickFlash, which may change the
 * intervals again. Each call returns a PreviewUpdate naming what the window must repaint.
 */
#include "render/PreviewDirector.h"

namespace cross {

PreviewDirector::PreviewDirector() {
    // Starting through stop() leaves a blank item and an engine already started, so the getters
    // work before any item is chosen.
    stop();
}

QString PreviewDirector::itemFile(const PreviewItem& item, bool editorChange) const {
    const bool still = item.Check_BB != 0;
    // For animation items nameint doubles as a 1-based index into the catalog's numbers: 5 reads
    // numbers[4], and a value past the end gives no file.
    if (IsAnimationCode(item.nameint)) {
        const int p = item.nameint;
        if (p > m_files.catalog.numbers.size())
            return QString();
        return AnimationFilePath(still, m_files.catalog.numbers[p - 1], item.dirstr,
                                 m_files.language, m_files.languageAni);
    }
    if (item.nameint == TemperatureType)
        return temperatureAnimationFile(item.showlab_1, still, item.inmodeint, item.InfoColor,
                                        IsInverse(item.fontbold));
    // Date and time items play a file only after an editor change; when they are selected, the LED
    // grid shows them.
    if (!editorChange)
        return QString();
    if (item.nameint == DateType)
        return dateAnimationFile(item.showlab_1, still, item.inmodeint);
    if (item.nameint == TimeType)
        return timeAnimationFile(item.showlab_1, still, item.inmodeint);
    return QString();
}

PreviewUpdate PreviewDirector::start(const PreviewItem& item, const QDateTime& now,
                                     const QImage& ld0) {
    stopTimers();
    m_item = item;
    m_filePlaying = false;
    m_player.Rewind();
    m_loops = 0;
    // Any of the low four bits of showlab turns the cross arms on.
    m_armsOn = (item.showlab & 0x0F) != 0;
    if (m_armsOn)
        m_arms.setMovie(crossArmFile(item.InfoColor, IsInverse(item.fontbold)));
    m_engine.start(item, now, m_playAll, IsInverse(item.fontbold), ld0);
    switch (m_engine.timer()) {
    case PreviewTimer::AnimationPlayer:
        // The engine picks the timer; for animation-file items the director plays the file instead
        // of starting an engine clock.
        return runFile(item, itemFile(item, false));
    case PreviewTimer::TimeDraw:
        set(PreviewClock::tmrtimeDraw, m_engine.intervalMs());
        break;
    case PreviewTimer::ShowText:
        set(PreviewClock::tmrShowText, m_engine.intervalMs());
        break;
    case PreviewTimer::None:
        break;
    }
    // Every start flags both the grid and the players for repainting.
    return {true, true, false};
}

PreviewUpdate PreviewDirector::playInfoFile(const PreviewItem& item) {
    stopTimers();
    m_item = item;
    m_loops = 0;
    // With the engine stopped, the file is the only thing that moves.
    m_engine.stop();
    return runFile(item, itemFile(item, true));
}

PreviewUpdate PreviewDirector::runFile(const PreviewItem& item, const QString& file) {
    m_filePlaying = true;
    // A file that does not load keeps the previous one playing.
    if (!file.isEmpty())
        m_player.setMovie(file);
    m_player.Rewind();
    m_kind = animKindOf(item);
    // The pause length is taken once from the loaded movie's frame count; tickAnimation rebuilds
    // the rest of the state from the player on each tick.
    m_pauseSteps = animStartState(item, m_player.TotalFrames(), m_playAll).stoptime;
    m_animInterval = animStartInterval(item);
    set(PreviewClock::Anim_tmr, m_animInterval);
    return {true, true, false};
}

PreviewUpdate PreviewDirector::stop() {
    stopTimers();
    m_filePlaying = false;
    m_armsOn = false;
    PreviewItem blank;
    blank.nameint = 0; // no kind: the empty cross
    blank.showlab = 0;
    m_item = blank;
    m_engine.start(blank, QDateTime(), false, false);
    return {true, true, false};
}

PreviewUpdate PreviewDirector::setInverse(bool on) {
    m_engine.setInverse(on);
    // The 16 bit of the stored item's fontbold carries the inverse choice, which keeps it in step
    // with the engine.
    if (on)
        m_item.fontbold |= 16;
    else
        m_item.fontbold &= ~16;
    if (m_armsOn)
        m_arms.setMovie(crossArmFile(m_item.InfoColor, on));
    // The players need a repaint only when there are arms whose movie was just swapped.
    return {true, m_armsOn, false};
}

void PreviewDirector::setPlayAll(bool on) {
    m_playAll = on;
    m_engine.setAutoAdvance(on);
}

PreviewUpdate PreviewDirector::tick(PreviewClock clock, const QDateTime& now) {
    // A tick from a clock whose interval is already 0 is ignored, so a timer event that was queued
    // before stopping has no effect.
    if (interval(clock) == 0)
        return {};
    switch (clock) {
    case PreviewClock::tmrtimeDraw:
    case PreviewClock::tmrShowText:
        return tickEngine(clock, now);
    case PreviewClock::Anim_tmr:
        return tickAnimation();
    case PreviewClock::flashplay:
        return tickFlash();
    }
    return {};
}

PreviewUpdate PreviewDirector::tickEngine(PreviewClock clock, const QDateTime& now) {
    const LedGrid before = m_engine.grid();
    const PreviewTick t = m_engine.tick(now);
    // When the engine has nothing left to animate, this clock stops as well.
    if (m_engine.timer() == PreviewTimer::None)
        set(clock, 0);
    PreviewUpdate u;
    u.grid = m_engine.grid() != before;
    u.nextItem = t.proView;
    return u;
}

PreviewUpdate PreviewDirector::tickAnimation() {
    // animTick works on a fresh AnimState built from the player and the counters kept here; only
    // m_loops and the player's frame carry over between ticks.
    AnimState s;
    s.frames = m_player.TotalFrames();
    s.current = m_player.CurrentFrame();
    s.loops = m_loops;
    s.inspeed = m_item.inspeed;
    s.stoptime = m_pauseSteps;
    s.playAll = m_playAll;
    const AnimStepResult r = animTick(m_kind, s);
    // A positive interval from animTick replaces the running one; 0 keeps the current one.
    if (r.intervalMs > 0)
        set(PreviewClock::Anim_tmr, r.intervalMs);
    PreviewUpdate u;
    switch (r.action) {
    case AnimAction::Forward:
        m_player.Forward();
        u.players = true;
        break;
    case AnimAction::RewindLoop:
        m_player.Rewind();
        ++m_loops;
        u.players = true;
        break;
    case AnimAction::Pause:
        set(PreviewClock::Anim_tmr, 0);
        set(PreviewClock::flashplay, r.pauseMs);
        break;
    case AnimAction::NextItem:
        set(PreviewClock::Anim_tmr, 0);
        u.nextItem = true;
        break;
    case AnimAction::StopTimer:
        set(PreviewClock::Anim_tmr, 0);
        break;
    }
    return u;
}

PreviewUpdate PreviewDirector::tickFlash() {
    set(PreviewClock::flashplay, 0);
    m_player.Forward();
    set(PreviewClock::Anim_tmr, m_animInterval);
    return {false, true, false};
}

} // namespace cross
