#pragma once

#include <QImage>
#include <QList>
#include <QString>

namespace cross {

struct GifFrame {
    QImage image;
    int delayMs = 100;
};

// Writes an animated GIF that loops forever. Frames are drawn with at most
// 256 colours (preview pictures use a handful); all frames share the first
// frame's size. Returns false with `error` set when the file cannot be written.
bool writeAnimatedGif(const QString& path, const QList<GifFrame>& frames, QString* error);

} // namespace cross
