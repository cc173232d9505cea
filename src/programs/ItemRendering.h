#pragma once

#include "common/ProgramKind.h"
#include "render/PainBmp.h"
#include "render/PreviewItem.h"

#include <QList>
#include <QString>
#include <optional>

namespace cross {

struct ProgramItem;
class ProgramModel;

// What rendering and the preview read of a program item.
PreviewItem ToPreviewItem(const ProgramItem& item);

// Renders the ten model bitmaps of text item `index` of the selected program
// from its text and font fields, as the editor does on every change, and
// keeps the fields the renderer records (text, style, size). The editor's
// length limit follows `run.text` when the text had to be cut. The editor
// holds the bitmaps until they are needed (BitmapWriting::WhenNeeded).
TextRenderRun RenderProgramText(ProgramModel& model, int index, int textWidthLimit,
                                BitmapWriting writing = BitmapWriting::Now);

// The items of a program file, read as the normal or duty program, as the
// preview sees them. The text bitmaps the file carries are restored into
// `bitmapFolder`, so text items preview from them; `bitmapError` gets the
// first that could not be (the items are there all the same).
struct ProgramFileItems {
    QList<PreviewItem> items;
    QString bitmapError;
};
std::optional<ProgramFileItems> previewItemsFromProgramFile(const QString& path, ProgramKind kind,
                                                            const QString& bitmapFolder,
                                                            QString* error);

} // namespace cross
