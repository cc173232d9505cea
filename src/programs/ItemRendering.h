#pragma once

#include "programs/ProgramKind.h"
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
// length limit follows `run.text` when the text had to be cut.
TextRenderRun RenderProgramText(ProgramModel& model, int index, int textWidthLimit);

// The items of a program file, read as the normal or duty program, as the
// preview sees them. Opening a file writes its text bitmaps into the data
// folder, so text items preview from their stored bitmaps.
std::optional<QList<PreviewItem>> previewItemsFromProgramFile(const QString& path, ProgramKind kind,
                                                              QString* error);

} // namespace cross
