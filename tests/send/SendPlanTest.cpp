// A send as one value: kept by the history and read back unchanged, refused
// whole when damaged, and narrowed to fewer displays without changing a
// record.
#include "send/SendPlan.h"
#include "send/ItemRecords.h"
#include "send/SendPlanCodec.h"

#include <QCborArray>
#include <QCborMap>
#include <QCborValue>
#include <gtest/gtest.h>

using namespace cross;

namespace {

// A full send of a duty program to two synchronised displays: an
// animation, a text whose LD0 bitmap could not be read and an item the
// catalog lacks.
SendPlan samplePlan() {
    SendPlan plan;
    plan.program = ProgramKind::Duty;
    plan.displays = {"LD010-0006", "LD010-0007", "HD112-3456"};
    plan.syncMaster = "LD010-0006";
    plan.brightness = QByteArray::fromHex("DE33");
    plan.timeness = "2098122418002098122608";
    plan.values.SpecialTimeSnapshot = "24-12-2098";
    plan.values.brightness = {3, 2, ProgramKind::Duty};
    PlannedItem animation;
    animation.name = "item 1 (Croix)";
    animation.fields.dateWindow = QByteArray(15, '\0');
    animation.fields.colour = 0x81;
    animation.type = 5;
    PlannedItem text;
    text.name = "item 2 (Bonjour)";
    text.text = true;
    text.fields.dateWindow = QByteArray::fromHex("012112252201020830190000000000");
    text.fields.entry = 3;
    text.ledData.insert("HD1", QByteArray(1, char(1)) + QByteArray(216, char(0xF0)));
    text.ledErrors.insert("LD0", "item 2 (Bonjour): cannot read the bitmap");
    PlannedItem missing;
    missing.name = "item 3 (Animation 40)";
    missing.fields.dateWindow = QByteArray(15, '\0');
    missing.error = "item 3: animation 40 is not in the animation catalog";
    plan.items = {animation, text, missing};
    return plan;
}

TEST(SendPlan, TheHistoryReadsBackTheValueItKept) {
    const SendPlan plan = samplePlan();
    QString error;
    const auto back = DecodeSendPlan(EncodeSendPlan(plan), &error);
    ASSERT_TRUE(back) << error.toStdString();
    EXPECT_EQ(*back, plan);
}

TEST(SendPlan, DamagedOrForeignPlansAreRefusedWhole) {
    QCborMap newer = QCborValue::fromCbor(EncodeSendPlan(samplePlan())).toMap();
    newer.insert(QStringLiteral("format"), 2);
    QCborMap noItems = QCborValue::fromCbor(EncodeSendPlan(samplePlan())).toMap();
    noItems.remove(QStringLiteral("items"));
    QCborMap badDisplay = QCborValue::fromCbor(EncodeSendPlan(samplePlan())).toMap();
    badDisplay.insert(QStringLiteral("displays"), QCborArray{7});
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"nothing", QByteArray()},
        {"cut short", EncodeSendPlan(samplePlan()).left(100)},
        {"not a map", QCborValue(42).toCbor()},
        {"a newer format", QCborValue(newer).toCbor()},
        {"no items", QCborValue(noItems).toCbor()},
        {"a display that is no text", QCborValue(badDisplay).toCbor()},
    };
    for (const auto& c : cases) {
        QString error;
        EXPECT_FALSE(DecodeSendPlan(c.bytes, &error)) << c.name;
        EXPECT_FALSE(error.isEmpty()) << c.name;
    }
}

// Fewer displays: the plan's order, its master, its records.
TEST(SendPlan, FewerDisplaysKeepTheRecordsAndTheMaster) {
    const SendPlan plan = samplePlan();
    const SendPlan resend = plan.forDisplays({"HD112-3456", "LD010-0007", "GB010-0001"});
    EXPECT_EQ(resend.displays, (QStringList{"LD010-0007", "HD112-3456"}));
    EXPECT_EQ(resend.syncPayload(), QByteArray("LD010-0006"));
    EXPECT_EQ(resend.items, plan.items);
    uint8_t number = 99;
    const ItemRecords first = RecordsOfItem(resend.items[0], "LD010-0007", &number);
    ASSERT_EQ(first.records.size(), 1);
    EXPECT_EQ(first.records[0].item, 100);
    EXPECT_EQ(first.records[0].data, QByteArray(1, char(5)));
    // Each display's own bitmap, or why its model has none.
    const ItemRecords hd = RecordsOfItem(resend.items[1], "HD112-3456", &number);
    ASSERT_EQ(hd.records.size(), 1);
    EXPECT_EQ(hd.records[0].entry, 0xFF); // effect 3 goes as 0xFF
    EXPECT_EQ(hd.records[0].data.size(), 216);
    EXPECT_FALSE(RecordsOfItem(resend.items[1], "LD010-0007", &number).ok());
    EXPECT_FALSE(RecordsOfItem(resend.items[2], "HD112-3456", &number).ok());
}

} // namespace
