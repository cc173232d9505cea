/*
 * Records the sign preview offline by stepping a PreviewEngine on a virtual millisecond clock m_t
 * and passing each distinct picture to a sink. For items played from an animation file, a Player
 * steps through the loaded frames in place of the engine. run starts the first item, then
 * alternates one step with keep(), which compares the new grid, colours, visibility and frame with
 * the last one handed on. An item that asks for the next one moves to the following index,
 * wrapping to 0 after the last. The capture ends on the frame, tick or stillness limits, a stopped
 * timer, or a sink that returns false.
 */
#include "render/PreviewCapture.h"

#include "render/AnimationStepping.h"
#include "render/RenderModels.h"
#include "render/TextBitmapFiles.h"

#include <optional>

namespace cross {

// Non-text items and items without a dirstr get a null image without touching the disk.
QImage loadLd0Bitmap(const PreviewItem& item) {
    if (!IsTextType(item.nameint) || item.dirstr.isEmpty())
        return QImage();
    return readTextBitmapImage(modelBitmapPath(item.dirstr, u"LD0"));
}

namespace {

// The animation player of the item being played: its frames and timer.
struct Player {
    QList<QImage> frames;
    AnimKind kind = AnimKind::Animation;
    AnimState state;
    int intervalMs = 0;
    // A null image stands for no frame; state.current is expected to index frames whenever there
    // are some.
    QImage picture() const { return frames.isEmpty() ? QImage() : frames[state.current]; }
};

class Capture {
  public:
    Capture(const QList<PreviewItem>& items, const CaptureOptions& o, const Ld0Loader& ld0,
            const AnimationLoader& animation, const FrameSink& sink)
        : m_items(items), m_o(o), m_ld0(ld0), m_animation(animation), m_sink(sink) {}

    CaptureSummary run(int first) {
        startItem(first);
        // The opening picture is always handed on, because keep() records unconditionally while no
        // frame has been made yet.
        if (!keep())
            return finish(RecordEnd::Stopped);
        for (qint64 ticks = 0; ticks < m_o.maxTicks; ++ticks) {
            if (m_summary.frames >= m_o.maxFrames)
                return finish(RecordEnd::FrameLimit);
            // Stillness is measured in sign time: with maxStillMs 180000, a picture last changed
            // at 10000 ends the capture once a step has left m_t above 190000.
            if (m_t - m_lastChange > m_o.maxStillMs)
                return finish(RecordEnd::Still);
            std::optional<bool> next =
                m_engine.timer() == PreviewTimer::AnimationPlayer ? playerTick() : engineTick();
            // No timer left to step, in the engine or the player, means the picture can never
            // change again.
            if (!next)
                return finish(RecordEnd::Still);
            if (*next && m_o.stopAtItemEnd)
                return finish(RecordEnd::ItemEnded);
            // The index wraps: with 3 items, the item after index 2 is index 0.
            if (*next)
                startItem((m_current + 1) % int(m_items.size()));
            if (!keep())
                return finish(RecordEnd::Stopped);
        }
        // Reaching maxFrames on the last permitted tick still reports FrameLimit rather than
        // TickLimit.
        return finish(m_summary.frames >= m_o.maxFrames ? RecordEnd::FrameLimit
                                                        : RecordEnd::TickLimit);
    }

  private:
    void startItem(int index) {
        m_current = index;
        m_itemStart = m_t;
        const PreviewItem& item = m_items[index];
        const bool inverse = IsInverse(item.fontbold);
        // The engine's clock is the capture's start time plus the virtual time, so clock items
        // show the time they would at that moment of playback.
        m_engine.start(item, m_o.now.addMSecs(m_t), m_o.playAll, inverse, m_ld0(item));
        // The player is reset first, so it stays empty, with a null picture, for items the engine
        // draws and whenever no animation loader was given.
        m_player = Player{};
        if (m_engine.timer() == PreviewTimer::AnimationPlayer && m_animation) {
            m_player.frames = m_animation(item, index);
            m_player.kind = animKindOf(item);
            m_player.state = animStartState(item, int(m_player.frames.size()), m_o.playAll);
            m_player.intervalMs = animStartInterval(item);
        }
    }

    // One step of the LED grid's timer: whether the next item is due, or
    // nothing when no timer runs any more.
    std::optional<bool> engineTick() {
        if (m_engine.timer() == PreviewTimer::None)
            return std::nullopt;
        // An interval of 0 or less still advances by 1 ms, so the virtual clock always moves and
        // stillness can be detected.
        m_t += std::max(1, m_engine.intervalMs());
        return m_engine.tick(m_o.now.addMSecs(m_t)).proView;
    }

    // One step of the animation player (Anim_tmr, or the flashplay pause).
    std::optional<bool> playerTick() {
        if (m_player.frames.isEmpty()) {
            // Nothing to play: the hidden grid stays for the item's pause.
            if (!m_o.playAll)
                return std::nullopt;
            // This sets m_t rather than adding to it: a stoptime of 3 puts the next item 6000 ms
            // after this one started.
            m_t = m_itemStart + std::max(1, m_items[m_current].stoptime * 2000);
            return true;
        }
        const AnimStepResult r = animTick(m_player.kind, m_player.state);
        if (r.intervalMs > 0)
            m_player.intervalMs = r.intervalMs;
        switch (r.action) {
        case AnimAction::NextItem:
            return true;
        case AnimAction::StopTimer:
            return std::nullopt;
        case AnimAction::Pause:
            // flashplay's single tick moves one frame on and restarts Anim_tmr.
            m_t += r.pauseMs;
            // The pause and the frame step happen in a single tick here, where the window runs
            // them on the separate flashplay timer.
            applyAnimAction(m_player.state, AnimAction::Forward);
            return false;
        case AnimAction::Forward:
        case AnimAction::RewindLoop:
            // Frames advance at the latest interval animTick reported, with a floor of 1 ms.
            m_t += std::max(1, m_player.intervalMs);
            applyAnimAction(m_player.state, r.action);
            return false;
        }
        return false;
    }

    // Hands on the current picture when it differs from the last one.
    bool keep() {
        const QImage picture = m_player.picture();
        // Pictures are compared by cacheKey, so only the same image or a shared copy of it counts
        // as unchanged, and no pixels are compared.
        if (m_summary.frames > 0 && m_last.grid == m_engine.grid() &&
            m_last.gridVisible == m_engine.ledGridVisible() &&
            m_last.colours.band == m_engine.colours().band &&
            m_last.colours.arm == m_engine.colours().arm &&
            m_last.picture.cacheKey() == picture.cacheKey())
            return true;
        m_last = CapturedFrame{m_engine.grid(), m_engine.colours(),        m_t,
                               m_current,       m_engine.ledGridVisible(), picture};
        // Only a frame that is handed on resets the stillness clock.
        m_lastChange = m_t;
        ++m_summary.frames;
        // The sink's answer becomes keep()'s answer; false makes run end as Stopped.
        return m_sink(m_last);
    }

    CaptureSummary finish(RecordEnd end) {
        m_summary.end = end;
        return m_summary;
    }

    // These refer to the caller's objects, which must outlive the Capture; capturePreview meets
    // this by running it as a temporary.
    const QList<PreviewItem>& m_items;
    const CaptureOptions& m_o;
    const Ld0Loader& m_ld0;
    const AnimationLoader& m_animation;
    const FrameSink& m_sink;
    PreviewEngine m_engine;
    Player m_player;
    CapturedFrame m_last;
    CaptureSummary m_summary;
    int m_current = 0;
    qint64 m_t = 0;
    qint64 m_itemStart = 0;
    qint64 m_lastChange = 0;
};

} // namespace

CaptureSummary capturePreview(const QList<PreviewItem>& items, int first,
                              const CaptureOptions& options, const Ld0Loader& loadLd0,
                              const AnimationLoader& loadAnimation, const FrameSink& sink) {
    // Invalid input makes no frame and reports Still without ever calling the sink.
    if (items.isEmpty() || first < 0 || first >= items.size() || options.maxFrames <= 0)
        return CaptureSummary{0, RecordEnd::Still};
    return Capture(items, options, loadLd0, loadAnimation, sink).run(first);
}

QList<CapturedFrame> capturePreview(const QList<PreviewItem>& items, int first,
                                    const CaptureOptions& options, const Ld0Loader& loadLd0,
                                    const AnimationLoader& loadAnimation) {
    QList<CapturedFrame> frames;
    // This sink never refuses, so only the limits or stillness end the capture.
    capturePreview(items, first, options, loadLd0, loadAnimation, [&](const CapturedFrame& f) {
        frames.append(f);
        return true;
    });
    return frames;
}

} // namespace cross
