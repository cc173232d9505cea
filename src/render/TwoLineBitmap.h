#pragma once

#include "render/PreviewItem.h"

#include <QByteArray>
#include <QString>

namespace cross {

struct TwoLineBitmapResult {
    bool ok = false;
    QString file;
    QString error;
};

// Two-line pixel-font text for one model: one screen, lines centred by their
// own length, glyph pixels pure red. A text of three or more lines loses its
// last line (once); lines beyond 8 characters are cut to 8.
TwoLineBitmapResult DrawTwoLineBitmap(PreviewItem& item, const QString& editorText,
                                      QStringView model);
// The same without writing: `bmp` gets the bytes for `result.file`.
TwoLineBitmapResult drawTwoLineBitmap(PreviewItem& item, const QString& editorText,
                                      QStringView model, QByteArray* bmp);

// The padded line as drawn: cut to 8 characters, then (9 - length) div 2
// leading spaces when shorter than 8.
QString centredLine(const QString& line);

} // namespace cross
