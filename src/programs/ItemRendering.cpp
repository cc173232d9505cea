/*
 * Converts program items into the preview's item form and drives text rendering for one item of a
 * model. RenderProgramText builds the text the renderer expects and renders it. When the item's
 * Font5x7 is zero, it then writes back the text and style flags the renderer settled on.
 * previewItemsFromProgramFile loads a file into a fresh model and maps each of its items through
 * ToPreviewItem.
 */
#include "programs/ItemRendering.h"

#include "programs/ItemEditor.h"
#include "programs/ProgramFile.h"
#include "programs/ProgramModel.h"

namespace cross {

PreviewItem ToPreviewItem(const ProgramItem& item) {
    PreviewItem p;
    p.nameint = item.nameint;
    p.inmodeint = item.inmodeint;
    p.inspeed = item.inspeed;
    p.stoptime = item.stoptime;
    p.showlab_1 = item.showlab_1;
    p.Check_BB = item.Check_BB;
    p.Font5x7 = item.Font5x7;
    p.InfoColor = item.InfoColor;
    p.showlab = item.showlab;
    p.dirstr = item.dirstr;
    p.datastring = item.datastring;
    // fontsize is converted with int() because the preview field is an int.
    p.fontsize = int(item.fontsize);
    p.fontbold = item.fontbold;
    p.fontItalic = item.fontItalic;
    p.fontunderline = item.fontunderline;
    return p;
}

TextRenderRun RenderProgramText(ProgramModel& model, int index, int textWidthLimit,
                                BitmapWriting writing) {
    ProgramItem& item = model.item(index);
    PreviewItem p = ToPreviewItem(item);
    // The renderer takes the two lines of a two-line item as one text with a
    // line break.
    QString text = item.datastring;
    // A nonzero Font5x7 marks the two-line form: the stored datastring is split by SplitTwoLines
    // and rejoined with a newline for the renderer.
    if (item.Font5x7 != 0) {
        const auto lines = SplitTwoLines(item.datastring);
        text = lines[0] + QLatin1Char('\n') + lines[1];
    }
    const TextStyle style{IsBold(item.fontbold), item.fontItalic != 0, item.fontunderline != 0};
    TextRenderRun run = renderTextItem(p, text, style, textWidthLimit, writing);
    // Only when Font5x7 is zero are the rendered text and the style fields copied back. The style
    // fields are read from p after the call, so any change renderTextItem makes to them reaches
    // the item. A two-line item keeps its stored datastring rather than the newline-joined text
    // the renderer saw.
    if (item.Font5x7 == 0) {
        item.datastring = run.text;
        item.fontbold = p.fontbold;
        item.fontItalic = p.fontItalic;
        item.fontunderline = p.fontunderline;
    }
    return run;
}

std::optional<ProgramFileItems> previewItemsFromProgramFile(const QString& path, ProgramKind kind,
                                                            const QString& bitmapFolder,
                                                            QString* error) {
    ProgramModel model;
    model.DutyMode = kind;
    OpenOptions options;
    options.bitmapFolder = bitmapFolder;
    // On failure the loader's error goes to *error only when the pointer is non-null, and nullopt
    // is returned.
    const LoadResult loaded = OpenNewDATA(model, path, options);
    if (!loaded.loaded) {
        if (error)
            *error = loaded.error;
        return std::nullopt;
    }
    ProgramFileItems read;
    for (int i = 0; i < model.itemCount(); ++i)
        read.items << ToPreviewItem(model.item(i));
    // bitmapError is passed on even though loading succeeded, so the items come back together with
    // any bitmap problem.
    read.bitmapError = loaded.bitmapError;
    return read;
}

} // namespace cross
