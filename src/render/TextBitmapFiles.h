#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <optional>

namespace cross {

// The files of a text item's ten model bitmaps. The item editor redraws them
// on every keystroke, and writing ten files costs more than drawing them, so
// the editor's drawings are held in memory and written when they are needed:
// when the item is committed, when the editor moves on to another item's
// text, or when a reader asks. Everything that reads text bitmaps (the
// preview, the send, saving a program) reads through readTextBitmap, so it
// sees the newest drawing whether or not it was written yet.
struct TextBitmapFile {
    QString path;
    QByteArray bytes;
};

// Writes a text bitmap now, whole (settings/WholeFile.h); a drawing held for
// the same file is dropped. False with the reason in `error` when it cannot.
bool writeTextBitmap(const TextBitmapFile& file, QString* error = nullptr);
// Holds the drawings of one item (replacing what was held for the same
// files); drawings held for other files are written first.
void holdTextBitmaps(QList<TextBitmapFile> files);
// Writes every held drawing, each whole. False when one could not be
// written; `error` says why for the first.
bool writeHeldTextBitmaps(QString* error = nullptr);
// The held drawing of `path`, if there is one.
std::optional<QByteArray> heldTextBitmap(const QString& path);
// The bytes of a text bitmap: the held drawing, else the file's content
// (empty when it cannot be read).
QByteArray readTextBitmap(const QString& path);
// A text bitmap as an image: the held drawing, else the file.
QImage readTextBitmapImage(const QString& path);
// The held drawing of `path` is dropped: its file is being replaced or
// removed by other means.
void forgetHeldTextBitmap(const QString& path);
void forgetHeldTextBitmaps();

} // namespace cross
