#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <optional>

namespace cross {

// A pixel is a lit LED when its red component is 160 or more.
inline constexpr int kLitRed = 160;

// The LED bytes of a text bitmap: the screen count (width div 3 x height),
// then vertical strips of 8 columns, one byte per row, bit 7 leftmost.
// nullopt (with `error` naming the file) when the file cannot be read.
std::optional<QByteArray> BitmapToLedData(const QString& path, QString* error);
QByteArray ledDataOf(const QImage& image);

} // namespace cross
