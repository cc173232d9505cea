// A text of any length is cut to what the sign shows before it is drawn;
// the result is the one the editor's character-by-character cut gives.
#include "render/RenderModels.h"
#include "render/TextItemBitmap.h"
#include "support/TempDataFolder.h"

#include <QFile>
#include <QFontMetrics>
#include <gtest/gtest.h>

using namespace cross;
using crosstest::TempDataFolder;

namespace {

// Whether `text` fits every model that cuts the editor's text under `limit`
// (the HD models under 1080, the others under 720).
bool fitsEditorModels(const QString& text, int limit, int fontsize) {
    for (const QString& model : renderModelNames()) {
        if ((limit == 720) == isHdModel(model))
            continue;
        const QFontMetrics fm(renderFont(drawingSizeOf(*geometryOf(model), fontsize), {}));
        if (fm.horizontalAdvance(text) >= limit)
            return false;
    }
    return true;
}

} // namespace

TEST(LongText, CutToTheLongestTextEveryModelShowsWhateverTheInputLength) {
    TempDataFolder dir;
    const QString words = QStringLiteral("Pharmacie de garde, ouverte jour et nuit. ");
    const QString huge = words.repeated(100000 / int(words.size()) + 1).left(100000);
    for (const int limit : {1080, 720}) {
        PreviewItem item;
        item.dirstr = dir.path(QStringLiteral("Long_%1.bmp").arg(limit));
        const TextRenderRun run = renderTextItem(item, huge, {}, limit);
        ASSERT_TRUE(run.error.isEmpty()) << run.error.toStdString();
        ASSERT_EQ(run.files.size(), 10);
        // The longest prefix that fits: one more character would not.
        EXPECT_TRUE(huge.startsWith(run.text));
        EXPECT_TRUE(fitsEditorModels(run.text, limit, item.fontsize)) << limit;
        EXPECT_FALSE(fitsEditorModels(huge.left(run.text.size() + 1), limit, item.fontsize))
            << limit;
        EXPECT_EQ(item.datastring, run.text);

        // The same pictures as for a text just longer than what is kept.
        PreviewItem shorter;
        shorter.dirstr = dir.path(QStringLiteral("Short_%1.bmp").arg(limit));
        const TextRenderRun reference =
            renderTextItem(shorter, huge.left(run.text.size() + 3), {}, limit);
        EXPECT_EQ(reference.text, run.text);
        for (qsizetype i = 0; i < run.files.size(); ++i) {
            QFile a(run.files[i]), b(reference.files[i]);
            ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
            EXPECT_EQ(a.readAll(), b.readAll()) << run.files[i].toStdString();
        }
    }
}
