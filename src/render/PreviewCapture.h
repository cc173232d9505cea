#pragma once

#include "render/PreviewEngine.h"

#include <QImage>
#include <QList>
#include <functional>

namespace cross {

// One distinct picture of the sign and when it appears.
struct CapturedFrame {
    LedGrid grid;
    PreviewColours colours;
    qint64 atMs = 0; // since the capture started
    int item = 0;    // index of the item being played
    bool gridVisible = true;
    // The animation player's frame, shown over the whole cross while the
    // grid is hidden; null when the grid is shown or no file is playing.
    QImage picture;
};

struct CaptureOptions {
    QDateTime now;              // the clock at the start
    int maxFrames = 100;        // distinct frames to make
    qint64 maxTicks = 20000;    // hard bound on engine and player steps
    qint64 maxStillMs = 180000; // sign time without a change after which the picture is still
    bool playAll = false;       // auto-advance through the items
    bool stopAtItemEnd = false; // end the capture when the first item asks for the next
};

// Why a capture ended.
enum class RecordEnd {
    FrameLimit, // maxFrames frames were made
    ItemEnded,  // stopAtItemEnd, and the first item asked for the next
    Still,      // nothing will change any more (a static item, a stopped timer)
    TickLimit,  // maxTicks steps made fewer frames than asked
    Stopped,    // the frame sink asked to stop
};

struct CaptureSummary {
    int frames = 0;
    RecordEnd end = RecordEnd::FrameLimit;
};

using Ld0Loader = std::function<QImage(const PreviewItem&)>;
// The frames of the animation file item `index` plays; empty when there is
// none.
using AnimationLoader = std::function<QList<QImage>(const PreviewItem&, int index)>;
// Receives each distinct frame as it is made; returns false to stop.
using FrameSink = std::function<bool(const CapturedFrame&)>;

// Steps the engine with a virtual clock (each tick advances it by the
// timer's interval) and hands on every frame that differs from the last
// one, so a long capture needs no more memory than a short one. Items
// played from animation files step through the loader's frames with the
// player's timer rules; without frames their hidden grid stays for the
// pause and then, with play-all, the next item starts.
CaptureSummary capturePreview(const QList<PreviewItem>& items, int first,
                              const CaptureOptions& options, const Ld0Loader& loadLd0,
                              const AnimationLoader& loadAnimation, const FrameSink& sink);

// The same, keeping every frame (short captures: samples, tests).
QList<CapturedFrame> capturePreview(const QList<PreviewItem>& items, int first,
                                    const CaptureOptions& options, const Ld0Loader& loadLd0,
                                    const AnimationLoader& loadAnimation = {});

// The "LD0" bitmap of a text item, from beside its dirstr.
QImage loadLd0Bitmap(const PreviewItem& item);

} // namespace cross
