/*
 * Records distinct sign pictures by driving one PreviewEngine with a virtual millisecond clock in
 * place of a real timer. Each loop step either advances t by the engine's interval and ticks, or,
 * for items played from animation files, jumps t to the end of the item's pause. A frame is
 * appended only when its grid, visibility or colours differ from the last one kept. A proView
 * result moves to the next item, wrapping to the first, unless stopAtItemEnd ends the recording.
 */
#include "render/PreviewRecorder.h"

#include "render/RenderModels.h"

namespace cross {

// Non-text items and items without a picture path give a null image, which sourceFromImage turns
// into an empty source.
QImage loadLd0Bitmap(const PreviewItem& item) {
    if (!IsTextType(item.nameint) || item.dirstr.isEmpty())
        return QImage();
    return QImage(modelBitmapPath(item.dirstr, u"LD0"));
}

QList<RecordedFrame> recordPreview(const QList<PreviewItem>& items, int first,
                                   const RecordOptions& options, const Ld0Loader& loadLd0) {
    QList<RecordedFrame> frames;
    if (items.isEmpty() || first < 0 || first >= items.size())
        return frames;
    PreviewEngine engine;
    int current = first;
    qint64 t = 0;
    qint64 itemStart = 0;
    const auto startItem = [&](int index) {
        current = index;
        itemStart = t;
        const PreviewItem& item = items[index];
        engine.start(item, options.now.addMSecs(t), options.playAll, IsInverse(item.fontbold),
                     loadLd0(item));
    };
    const auto keep = [&]() {
        if (!frames.isEmpty() && frames.last().grid == engine.grid() &&
            frames.last().gridVisible == engine.ledGridVisible() &&
            frames.last().colours.band == engine.colours().band &&
            frames.last().colours.arm == engine.colours().arm)
            return;
        frames.append(
            RecordedFrame{engine.grid(), engine.colours(), t, current, engine.ledGridVisible()});
    };
    startItem(first);
    keep();
    for (qint64 ticks = 0; ticks < options.maxTicks && frames.size() < options.maxFrames; ++ticks) {
        bool next = false;
        if (engine.timer() == PreviewTimer::AnimationPlayer) {
            // The animation players run meanwhile; the grid stays hidden.
            if (!options.playAll)
                break;
            // Jumps to the item's start plus its pause, e.g. 10000 ms with stoptime 5; the 1 ms
            // floor keeps time moving.
            t = itemStart + std::max(1, items[current].stoptime * 2000);
            next = true;
        } else if (engine.timer() == PreviewTimer::None) {
            break; // nothing will change any more
        } else {
            t += std::max(1, engine.intervalMs());
            const PreviewTick tick = engine.tick(options.now.addMSecs(t));
            next = tick.proView;
            if (!next)
                keep();
        }
        if (next && options.stopAtItemEnd)
            break;
        if (next) {
            startItem((current + 1) % int(items.size()));
            keep();
        }
    }
    return frames;
}

} // namespace cross
