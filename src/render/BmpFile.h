#pragma once

#include <QImage>
#include <QString>

namespace cross {

// A 4-bit (16-colour palette) Windows BMP of an RGB image in which every
// pixel is black or ink: non-black pixels become pure red (255, 0, 0). A
// direct encoder: the text bitmaps are drawn for ten models on every
// keystroke. With a `width`, of the image's first `width` columns only.
QByteArray encodeInkBmp(const QImage& rgb32, int width = -1);

// Writes an image as a whole file in `format` ("BMP", "PNG"): complete, or
// the old file left as it was. The reason when it fails, empty on success.
QString writeImageFile(const QImage& image, const QString& path, const char* format);

} // namespace cross
