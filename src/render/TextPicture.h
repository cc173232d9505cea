#pragma once

#include "render/RenderModels.h"
#include "render/TextItemBitmap.h"

#include <QByteArray>
#include <QString>

namespace cross {

// Everything the picture of a single-line text for one model depends on.
// Models with the same drawing parameters (LD0, GB0 and CF0; LD1, GB1 and
// FP0; at some sizes HD2 and HD4) get the same picture.
struct TextPictureKey {
    int points = -1; // drawing size, 0 for the default height
    int height = 0;
    int screenWidth = 0;
    VerticalPlacement placement{};
    bool hd = false;
    bool outline = false;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int limit = 0; // the text width limit
    QString text;
    bool operator==(const TextPictureKey&) const = default;
};

struct TextPicture {
    TextBitmapOutcome outcome = TextBitmapOutcome::Skipped; // Written or CutEditorText
    int drawnWidth = 0;
    int fitLength = 0; // CutEditorText: the text length that fits
    QByteArray bmp;    // Written: the bitmap file's bytes
};

// The picture of `key`. The pictures of one text are drawn once and shared
// by the models that draw alike; the text is shaped once per font, measured
// and drawn from the same glyphs, and only the part the sign can show is
// measured and drawn, so any text costs about what 1080 pixels of it do.
TextPicture textPicture(const TextPictureKey& key);

} // namespace cross
