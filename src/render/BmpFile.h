#pragma once

#include <QImage>
#include <QString>

namespace cross {

// Writes a 4-bit (16-colour palette) Windows BMP of an RGB image in which
// every pixel is black or ink: non-black pixels become pure red (255, 0, 0).
// A direct writer: the text bitmaps are rewritten for ten models on every
// keystroke. Returns false when the file cannot be written.
bool saveInkBmp(const QImage& rgb32, const QString& path);
// The file bytes saveInkBmp writes.
QByteArray encodeInkBmp(const QImage& rgb32);
// Writes bytes over a file in place (no truncation unless it shrinks).
bool writeFileInPlace(const QString& path, const QByteArray& bytes);

} // namespace cross
