#pragma once

#include "render/PreviewItem.h"

#include <QFont>
#include <QString>
#include <QStringList>

namespace cross {

// The editor's font style for single-line text.
struct TextStyle {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool operator==(const TextStyle&) const = default;
};

enum class TextBitmapOutcome {
    Written,       // the model's bitmap was written
    Skipped,       // the item kind is never rendered this way
    CutEditorText, // too wide for this model under the limit: the editor cuts the text
    Failed,        // the file could not be written
};

struct TextBitmapResult {
    TextBitmapOutcome outcome = TextBitmapOutcome::Skipped;
    QString file;
    QString error;
    int drawnWidth = 0; // pixel width of the text drawn
    int fitLength = 0;  // CutEditorText: the longest length that fits this model
};

// Renders the single-line text of `item` for one model and writes
// modelBitmapPath(item.dirstr, model). Records the style into the item's font
// fields and the text into datastring; outline size forces `style.bold`.
TextBitmapResult DrawTextItemBitmap(PreviewItem& item, const QString& editorText, TextStyle& style,
                                    QStringView model, int textWidthLimit);

// The font used for a model's drawing size (points; 0 = default height).
QFont renderFont(int drawingPoints, const TextStyle& style);
// Pixel height used for drawing size 0.
inline constexpr int kDefaultFontPixels = 16;

// What the editor does on each text change: render all ten models; when a
// model asks for the text to be cut, cut it to what fits and start over.
// Only the part the sign can show is measured and drawn, so any text takes
// about as long as one of 1080 pixels. The ten files are written at once, or
// held until they are needed (TextBitmapFiles.h): the editor's way, since
// writing them costs more than drawing them.
struct TextRenderRun {
    QString text; // the text after any cuts
    QStringList files;
    QString error; // empty on success
};
enum class BitmapWriting { Now, WhenNeeded };
TextRenderRun renderTextItem(PreviewItem& item, const QString& editorText, TextStyle style,
                             int textWidthLimit, BitmapWriting writing = BitmapWriting::Now);

// Whether "Arial" resolves to a family with Arial's metrics; `resolved` gets
// the family name. Logs a warning when it does not.
bool checkRenderFont(QString* resolved = nullptr);

} // namespace cross
