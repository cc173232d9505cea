#pragma once

#include "render/PreviewEngine.h"

#include <QList>
#include <functional>

namespace cross {

// One distinct picture of the sign and when it appears.
struct RecordedFrame {
    LedGrid grid;
    PreviewColours colours;
    qint64 atMs = 0; // since the recording started
    int item = 0;    // index of the item being played
    bool gridVisible = true;
};

struct RecordOptions {
    QDateTime now;              // the clock at the start
    int maxFrames = 100;        // distinct frames to keep
    qint64 maxTicks = 20000;    // hard bound on engine steps
    bool playAll = false;       // auto-advance through the items
    bool stopAtItemEnd = false; // end the recording when the first item asks for the next
};

using Ld0Loader = std::function<QImage(const PreviewItem&)>;

// Steps the engine with a virtual clock (each tick advances it by the
// timer's interval) and keeps every frame that differs from the last one.
// Items played from animation files show a hidden grid for their pause
// length and then, with play-all, move on.
QList<RecordedFrame> recordPreview(const QList<PreviewItem>& items, int first,
                                   const RecordOptions& options, const Ld0Loader& loadLd0);

// The "LD0" bitmap of a text item, from beside its dirstr.
QImage loadLd0Bitmap(const PreviewItem& item);

} // namespace cross
