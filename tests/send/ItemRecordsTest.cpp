// The item records of a program upload, built from the program model.
#include "send/ItemRecords.h"
#include "link/FrameCodec.h"
#include "support/TempDataFolder.h"
#include "support/TestPrograms.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace cross;
using crosstest::TestProgram;

namespace {

// Serial of an LD0 display, used wherever the model makes no difference.
const QByteArray kLd = QByteArrayLiteral("LD010-0006");

// Catalogue numbers 1 to 29 and 125 colour flags, all zero but one.
RecordContext context(int languageIndex = 0, bool fp = false) {
    RecordContext c;
    for (int n = 1; n <= 29; ++n)
        c.catalog.numbers << n;
    c.catalog.colorFlags = QList<int>(125, 0);
    c.catalog.colorFlags[87] = 1; // animation 17 in English (88)
    c.languageIndex = languageIndex;
    c.fpAddressed = fp;
    return c;
}

struct CodeCase {
    const char* name;
    int nameint;
    int languageIndex;
    bool fp;
    int code;
};

// Language index 0 keeps the number and the other indexes map some numbers: English turns 17 into
// 88 and 11 into 85, Italian turns 6 into 81, and Dutch turns 29 into 125. English 12 is expected
// unchanged. With an FP display addressed, the number itself is sent.
TEST(ItemRecords, AnimationCodesFollowTheLanguageUnlessAnFpDisplayIsAddressed) {
    const CodeCase cases[] = {
        {"French keeps the code", 17, 0, false, 17},
        {"English 17", 17, 2, false, 88},
        {"English 11", 11, 2, false, 85},
        {"Italian 6", 6, 1, false, 81},
        {"Dutch 29", 29, 3, false, 125},
        {"English 12 stays", 12, 2, false, 12},
        {"FP takes the position", 17, 2, true, 17},
    };
    for (const CodeCase& c : cases)
        EXPECT_EQ(AnimationCode(c.nameint, context(c.languageIndex, c.fp)), c.code) << c.name;
    // 30 is not among the catalogue numbers 1 to 29, so no code results.
    EXPECT_FALSE(AnimationCode(30, context()));
}

TEST(ItemRecords, ColourByteComesFromTheCatalogAndTheWhiteText) {
    crosstest::TempDataFolder dir;
    TestProgram p;
    const int a = p.addAnimation(17);
    uint8_t number = 0;
    // Resets `number` before each build, because BuildItemRecords moves it on.
    const auto colourOf = [&](const RecordContext& c) {
        number = 0;
        const ItemRecords r = BuildItemRecords(p.model, a, kLd, c, &number);
        EXPECT_TRUE(r.ok()) << r.error.toStdString();
        return r.records.value(0).colour;
    };
    EXPECT_EQ(colourOf(context(2)), 0x00); // normal colours: "0"
    p.item(a).dirstr = QStringLiteral("1");
    EXPECT_EQ(colourOf(context(2)), 0x01);
    EXPECT_EQ(colourOf(context(2, true)), 0x01); // through the catalog for FP as well
    EXPECT_EQ(colourOf(context(0)), 0x00);       // French: entry 17 of the list
    p.item(a).dirstr = QStringLiteral("0");
    p.item(a).InfoColor = 0x01;
    // The test expects 0x80 when InfoColor is set and dirstr is "0".
    EXPECT_EQ(colourOf(context(2)), 0x80);
}

TEST(ItemRecords, AnimationOutsideTheCatalogCannotBeSent) {
    crosstest::TempDataFolder dir;
    TestProgram p;
    const int a = p.addAnimation(29);
    RecordContext c = context();
    // Only numbers 1 to 10 are kept, so animation 29 is missing and the error names item 1.
    c.catalog.numbers = c.catalog.numbers.mid(0, 10);
    uint8_t number = 0;
    const ItemRecords r = BuildItemRecords(p.model, a, kLd, c, &number);
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.error.contains("item 1")) << r.error.toStdString();
}

// A text of 10 screens: 8 parts 0xF6 under item k, 2 parts 0xF7 under k+1,
// part bytes (10 x 16 + i) mod 256, effect 3 sent as 0xFF in both fields.
TEST(ItemRecords, LongTextIsCutIntoTwoGroupsOfParts) {
    crosstest::TempDataFolder dir;
    TestProgram p;
    p.add(DateType);
    const int text = p.addText(10);
    p.item(text).inmodeint = 3;
    p.item(text).outmodeint = 1;
    // Starts at 1 as if item 1 were already numbered, so the text's parts go under 2 and 3 and
    // `number` ends at 3.
    uint8_t number = 1;
    const ItemRecords r = BuildItemRecords(p.model, text, kLd, context(), &number);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    ASSERT_EQ(r.records.size(), 10);
    for (int i = 0; i < 10; ++i) {
        const ProgramRecord& rec = r.records[i];
        EXPECT_EQ(rec.type, i < 8 ? RecordType::FirstEightParts : RecordType::FurtherParts) << i;
        EXPECT_EQ(rec.item, i < 8 ? 2 : 3) << i;
        EXPECT_EQ(rec.part, 0xA0 + i) << i;
        EXPECT_EQ(rec.entry, 0xFF);
        EXPECT_EQ(rec.exit, 0xFF);
        // Each part of a text for an LD0 display carries 96 bytes.
        EXPECT_EQ(rec.data.size(), 96);
    }
    // Separate screens give different part data, not one screen repeated.
    EXPECT_NE(r.records[0].data, r.records[1].data);
    EXPECT_EQ(number, 3); // the next item is numbered 4
}

// The bitmap of the display's model, with its part size.
TEST(ItemRecords, TextBitmapFollowsTheSerialsModel) {
    crosstest::TempDataFolder dir;
    TestProgram p;
    const int text = p.addText(2);
    p.item(text).inmodeint = 4;
    const QString dirstr = p.item(text).dirstr;
    struct Case {
        QByteArray serial;
        const char* model;
        int size;
    };
    // The serial's first three characters choose the model: HD1 parts carry 216 bytes, and the
    // GB3, BC0 and FP0 serials use the LD1, LD0 and FP0 bitmaps of 96 bytes.
    for (const Case& c : {Case{"HD112-3456", "HD1", 216}, Case{"GB312-3456", "LD1", 96},
                          Case{"BC012-3456", "LD0", 96}, Case{"FP012-3456", "FP0", 96}}) {
        uint8_t number = 0;
        const ItemRecords r = BuildItemRecords(p.model, text, c.serial, context(), &number);
        ASSERT_TRUE(r.ok()) << r.error.toStdString();
        ASSERT_EQ(r.records.size(), 2) << c.serial.constData();
        EXPECT_EQ(r.records[0].type, RecordType::BitmapParts);
        EXPECT_EQ(r.records[0].entry, 0xFE);
        EXPECT_EQ(r.records[1].data.size(), c.size) << c.serial.constData();
        // Remove that model's bitmap: the item can no longer be sent to it.
        const QString path = dirstr.chopped(4) + "_" + c.model + ".bmp";
        ASSERT_TRUE(QFile::remove(path));
        number = 0;
        const ItemRecords missing = BuildItemRecords(p.model, text, c.serial, context(), &number);
        EXPECT_FALSE(missing.ok());
        EXPECT_TRUE(missing.error.contains(QString(c.model) + ".bmp"))
            << missing.error.toStdString();
    }
}

} // namespace
