/*
 * Helpers for the send tests. TestProgram couples a ProgramModel with an ItemEditor over it and
 * fills the editor's catalog with the numbers 1 to 29, so items are prepared and committed through
 * the editor. WriteTextBitmaps draws the per-model bitmaps a free text reads, and CommandPlan asks
 * the planner for a send of the given kind.
 */
#include "support/TestPrograms.h"

#include "render/RenderModels.h"
#include "send/PlanBuilder.h"
#include "settings/SettingsKeys.h"

#include <QImage>
#include <gtest/gtest.h>

namespace crosstest {

using namespace cross;

TestProgram::TestProgram(ProgramKind kind) {
    model.DutyMode = kind;
    model.CurrentFamily = 2;
    for (int n = 1; n <= 29; ++n)
        editor.catalog.numbers << n;
}

int TestProgram::add(int nameint) {
    EXPECT_TRUE(editor.prepareItem(nameint));
    EXPECT_TRUE(editor.commit());
    // The index returned is the model's last one, which holds the new item when the commit appends
    // it.
    return model.itemCount() - 1;
}

int TestProgram::addAnimation(int position) {
    EXPECT_TRUE(editor.chooseAnimation(position, QString(), kMaxNormalItems));
    EXPECT_TRUE(editor.commit());
    return model.itemCount() - 1;
}

int TestProgram::addText(int screens) {
    const int index = add(FreeTextType);
    // The bitmaps are written after the commit, into the folder named by the committed item's
    // dirstr.
    WriteTextBitmaps(model.item(index).dirstr, screens);
    return index;
}

void WriteTextBitmaps(const QString& dirstr, int screens) {
    for (const ModelGeometry& g : kModelGeometry) {
        // One image per model geometry, as wide as screens times that model's screen width.
        QImage image(g.screenWidth * screens, g.height, QImage::Format_RGB888);
        image.fill(Qt::black);
        // A diagonal per 8 columns, shifted by the screen: no two parts alike.
        for (int x = 0; x < image.width(); ++x)
            for (int y = 0; y < g.height; ++y)
                if (x % 8 == (y + x / g.screenWidth) % 8)
                    image.setPixel(x, y, qRgb(255, 0, 0));
        EXPECT_TRUE(image.save(modelBitmapPath(dirstr, qs(g.model)), "BMP"));
    }
}

cross::SendPlan CommandPlan(cross::SendKind kind, cross::ProgramKind program,
                            const cross::SendDatabase& send) {
    cross::PlanInputs in;
    in.kind = kind;
    in.program = program;
    // PlanInputs holds a pointer to send, so send must outlive this call.
    in.send = &send;
    return cross::PlanSend(in);
}

} // namespace crosstest
