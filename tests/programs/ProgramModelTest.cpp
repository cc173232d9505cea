/*
 * Tests pin down the code tables that turn effect positions, speeds, pauses and serials into sign
 * values, and the program model's rules for adding, moving and deleting items. Each model test
 * first creates a TempDataFolder, so text items write their bitmaps under its "bitmaps" folder.
 * The shared threeItems fixture gives a date item a date window through ItemDateWindow, which
 * reads and writes the model's dates table. The tests then check that captions, check marks and
 * that table follow items across moves, deletions and clearing, while other per-slot fields stay
 * put.
 */
#include "programs/ProgramModel.h"
#include "programs/AnimationData.h"
#include "programs/ProgramCodes.h"
#include "render/RenderModels.h"
#include "schedules/ItemDateWindow.h"
#include "support/TempDataFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <functional>
#include <gtest/gtest.h>

using namespace cross;

// Positions 0 to 15 map to code position+1, but 16 and 17 both give 18, so code 17 is never
// produced and going back from 18 yields 16.
TEST(ProgramCodes, EffectPositionsAndCodes) {
    const struct {
        int position;
        int code;
    } forward[] = {{0, 1}, {3, 4}, {15, 16}, {16, 18}, {17, 18}};
    for (const auto& c : forward)
        EXPECT_EQ(EffectCodeFromPosition(c.position), c.code) << c.position;
    const struct {
        int code;
        int position;
    } back[] = {{1, 0}, {16, 15}, {18, 16}};
    for (const auto& c : back)
        EXPECT_EQ(PositionFromEffectCode(c.code), c.position) << c.code;
}

TEST(ProgramCodes, SpeedAndPausePositions) {
    for (int p = 1; p <= 5; ++p) {
        // For each position p from 1 to 5, the speed (mode 0) or pause (mode 1) stored at table
        // index p-1 must map back to p.
        EXPECT_EQ(Speedchange(0, kSpeedOfPosition[size_t(p - 1)]), p);
        EXPECT_EQ(Speedchange(1, kPauseOfPosition[size_t(p - 1)]), p);
    }
    EXPECT_EQ(Speedchange(0, 4), 3); // a damaged value shows in the middle
}

// Families are chosen by serial prefix, not by the leading letters alone: GB2 and GB3 fall into
// family 2 with LD bitmap models, and BC into family 3 with LD0. An unknown prefix such as XY
// gives family 3 and keeps its first three characters as the model.
TEST(ProgramCodes, FamiliesAndBitmapModels) {
    const struct {
        const char* serial;
        int family;
        const char* model;
    } cases[] = {
        {"FP010-0001", 0, "FP0"}, {"FP310-0001", 0, "FP3"}, {"GB010-0001", 1, "GB0"},
        {"GB110-0001", 1, "GB1"}, {"LD010-0006", 2, "LD0"}, {"GB210-0001", 2, "LD0"},
        {"GB310-0001", 2, "LD1"}, {"HD410-0001", 2, "HD4"}, {"CF010-0001", 2, "CF0"},
        {"BC010-0001", 3, "LD0"}, {"XY010-0001", 3, "XY0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FamilyOfSerial(QString::fromLatin1(c.serial)), c.family) << c.serial;
        EXPECT_EQ(BitmapModelOfSerial(QString::fromLatin1(c.serial)), QLatin1String(c.model))
            << c.serial;
    }
    // The model name is inserted with an underscore just before the ".bmp" extension.
    EXPECT_EQ(modelBitmapPath(QStringLiteral("/d/Texte.0_3.bmp"), u"LD0"),
              QStringLiteral("/d/Texte.0_3_LD0.bmp"));
}

// Defaults depend on both item type and program kind; for example showlab_1 is 48 for a duty
// temperature or date item, 96 for a normal free text and 0 otherwise.
TEST(ProgramModel, NewItemDefaultsPerType) {
    crosstest::TempDataFolder dir;
    struct Case {
        int duty;
        int code;
        uint8_t in, out, speed, pause, outspeed, showlab, showlab_1;
        QString datastring;
        QString caption;
    };
    const Case cases[] = {
        {0, 3, 0, 0, 3, 5, 5, 0, 0, "Animation 3", "1:Animation 3"},
        {0, DateType, 3, 0, 3, 5, 1, 1, 0, "Date", "1:Date"},
        {0, TimeType, 1, 1, 3, 5, 5, 1, 0, "Heure", "1:Heure"},
        {1, TemperatureType, 1, 1, 3, 5, 5, 1, 48, "Temperature", "1:Temperature"},
        {1, DateType, 3, 0, 3, 5, 1, 1, 48, "Date", "1:Date"},
        {0, FreeTextType, 3, 3, 3, 5, 5, 1, 96, "", "1:Texte.0_0"},
        {1, TwoLineTextType, 1, 1, 3, 5, 5, 1, 0, " ", "1:Text2_0_0"},
    };
    for (const Case& c : cases) {
        ProgramModel m;
        m.DutyMode = c.duty ? ProgramKind::Duty : ProgramKind::Normal;
        // CurrentFamily is copied into each new item's GBHDarray.
        m.CurrentFamily = 2;
        ASSERT_TRUE(m.AddItem(c.code));
        const ProgramItem& it = m.item(0);
        const std::string what = std::to_string(c.code) + "/" + std::to_string(c.duty);
        EXPECT_EQ(it.inmodeint, c.in) << what;
        EXPECT_EQ(it.outmodeint, c.out) << what;
        EXPECT_EQ(it.inspeed, c.speed) << what;
        EXPECT_EQ(it.stoptime, c.pause) << what;
        EXPECT_EQ(it.outspeed, c.outspeed) << what;
        EXPECT_EQ(it.showlab, c.showlab) << what;
        EXPECT_EQ(it.showlab_1, c.showlab_1) << what;
        EXPECT_EQ(it.datastring, c.datastring) << what;
        EXPECT_EQ(it.GBHDarray, 2) << what;
        // The caption is the one-based slot number, a colon and either the datastring or, for text
        // items, the bitmap file's base name.
        EXPECT_EQ(m.entry(0).caption, c.caption) << what;
        EXPECT_TRUE(m.entry(0).checked);
        EXPECT_EQ(m.CurrentItem, 0);
    }
}

TEST(ProgramModel, TextItemsGetNumberedBlackBitmaps) {
    crosstest::TempDataFolder dir;
    ProgramModel m;
    m.DutyMode = ProgramKind::Normal;
    ASSERT_TRUE(m.AddItem(TimeType));
    ASSERT_TRUE(m.AddItem(FreeTextType));
    ASSERT_TRUE(m.AddItem(FreeTextType));
    // The counter holds the last number used: the two text bitmaps got suffixes 0 and 1, while the
    // time item used none.
    EXPECT_EQ(m.BitmapCounter, 1);
    // In the program's own folder of the data folder's "bitmaps".
    const QString folder = m.selected().bitmapFolder;
    EXPECT_TRUE(folder.startsWith(dir.path("bitmaps/"))) << folder.toStdString();
    // Bitmap names carry the slot index first, then the counter value.
    EXPECT_EQ(m.item(1).dirstr, QDir(folder).filePath("Texte.1_0.bmp"));
    EXPECT_EQ(m.item(2).dirstr, QDir(folder).filePath("Texte.2_1.bmp"));
    EXPECT_EQ(m.item(1).fontsize, 9u);
    EXPECT_EQ(m.item(1).english_arabe, 1);
    const QImage image(m.item(2).dirstr);
    ASSERT_FALSE(image.isNull());
    // A new text bitmap is 48 by 16 and black; only the RGB part of the pixel is compared.
    EXPECT_EQ(image.size(), QSize(48, 16));
    EXPECT_EQ(image.pixel(10, 10) & 0xFFFFFF, 0u);

    m.DutyMode = ProgramKind::Duty;
    ASSERT_TRUE(m.AddItem(TwoLineTextType));
    // The counter keeps running across programs, so the duty program's first two-line text gets
    // number 2 in slot 0.
    EXPECT_EQ(QFileInfo(m.item(0).dirstr).fileName(), "Text2_0_2.bmp");
    EXPECT_NE(m.selected().bitmapFolder, folder); // each program has its own
    EXPECT_EQ(m.item(0).Font5x7, 1);
}

TEST(ProgramModel, ItemLimits) {
    crosstest::TempDataFolder dir;
    ProgramModel m;
    // AddItem fails until DutyMode names a program.
    EXPECT_FALSE(m.AddItem(TimeType)); // no program selected yet
    m.DutyMode = ProgramKind::Normal;
    for (int i = 0; i < kMaxNormalItems; ++i)
        ASSERT_TRUE(m.AddItem(TimeType));
    EXPECT_FALSE(m.AddItem(DateType));
    // After kMaxNormalItems successful adds the model reports 44 items.
    EXPECT_EQ(m.itemCount(), 44);
    EXPECT_EQ(m.item(kExchangeSlot).nameint, 0); // the exchange slot stays free
    m.DutyMode = ProgramKind::Duty;
    for (int i = 0; i < kMaxDutyItems; ++i)
        ASSERT_TRUE(m.AddItem(DateType));
    EXPECT_FALSE(m.AddItem(DateType));
    // Codes without an item type are refused as well as items past the limit.
    EXPECT_FALSE(m.AddItem(137)); // unused code
}

namespace {

// Builds an animation, a date and an unchecked time item; the animation also receives an explicit
// name.
ProgramModel threeItems() {
    ProgramModel m;
    m.DutyMode = ProgramKind::Normal;
    m.AddItem(5, QStringLiteral("Anim five"));
    m.AddItem(DateType);
    m.AddItem(TimeType);
    m.entry(2).checked = false;
    // Item 1 (the date) has a date window.
    ItemDateWindow w = ItemDateWindow::show(m.dates, 1, QDate(2021, 12, 1));
    w.clickStartDay(QDate(2021, 12, 25));
    w.clickEndDay(QDate(2022, 1, 2));
    w.SetTime(ItemDateWindow::EH, 18);
    // accept writes the window into m.dates and returns the text put before the item's caption.
    m.setCaptionPrefix(1, w.accept(&m.dates, 1));
    return m;
}

} // namespace

TEST(ProgramModel, MovingKeepsNumbersAndCarriesWindowAndCheckMark) {
    crosstest::TempDataFolder dir;
    ProgramModel m = threeItems();
    ASSERT_EQ(m.entry(1).caption, QStringLiteral("25/12 To 2/1  2:Date"));
    const QByteArray window = m.dates.Tanswer[1];

    EXPECT_FALSE(m.MoveUp(0));
    EXPECT_FALSE(m.MoveDown(2));
    // MoveUp on the first slot and MoveDown on the last are refused before this valid move.
    ASSERT_TRUE(m.MoveDown(1));
    EXPECT_EQ(m.item(2).nameint, DateType);
    EXPECT_EQ(m.item(1).nameint, TimeType);
    // Caption numbers follow the slot, while the date prefix, check mark and Tanswer bytes travel
    // with the item, and the vacated slot's flag is cleared.
    EXPECT_EQ(m.entry(1).caption, QStringLiteral("2:Heure"));
    EXPECT_EQ(m.entry(2).caption, QStringLiteral("25/12 To 2/1  3:Date"));
    EXPECT_FALSE(m.entry(1).checked);
    EXPECT_TRUE(m.entry(2).checked);
    EXPECT_EQ(m.dates.Tanswer[2], window);
    EXPECT_EQ(m.dates.flag[1], 0);
    // The selection follows the moved item to its new slot.
    EXPECT_EQ(m.CurrentItem, 2);

    ASSERT_TRUE(m.MoveUp(2));
    EXPECT_EQ(m.entry(1).caption, QStringLiteral("25/12 To 2/1  2:Date"));
    EXPECT_EQ(m.dates.Tanswer[1], window);
}

TEST(ProgramModel, DeletingRenumbersAndMovesWindows) {
    crosstest::TempDataFolder dir;
    ProgramModel m = threeItems();
    // Deleting slot 0 shifts the later items up one slot, carrying their windows and check marks.
    ASSERT_TRUE(m.DeleteItem(0));
    ASSERT_EQ(m.itemCount(), 2);
    EXPECT_EQ(m.entry(0).caption, QStringLiteral("25/12 To 2/1  1:Date"));
    EXPECT_EQ(m.entry(1).caption, QStringLiteral("2:Heure"));
    EXPECT_FALSE(m.entry(1).checked);
    EXPECT_EQ(m.dates.flag[0], 1);
    EXPECT_EQ(m.dates.flag[1], 0);
    EXPECT_EQ(m.CurrentItem, 0);
    // The freed slot has no window left to hand to a new item.
    ASSERT_TRUE(m.DeleteItem(0));
    EXPECT_EQ(m.dates.flag[0], 0);
    EXPECT_EQ(m.dates.flag[1], 0);
    EXPECT_EQ(m.CurrentItem, 0);
    ASSERT_TRUE(m.DeleteItem(0));
    // Deleting the last item leaves no selection, and a further delete fails.
    EXPECT_EQ(m.CurrentItem, -1);
    EXPECT_FALSE(m.DeleteItem(0));
}

TEST(ProgramModel, DeletingLeavesMarkerAndFamilyInTheirSlots) {
    crosstest::TempDataFolder dir;
    ProgramModel m = threeItems();
    for (int s = 0; s < 3; ++s) {
        m.item(s).english_arabe = uint8_t(10 + s);
        m.item(s).GBHDarray = s;
    }
    // english_arabe and GBHDarray belong to the slot, so after the shift slot 0 still holds 10 and
    // 0.
    ASSERT_TRUE(m.DeleteItem(0));
    EXPECT_EQ(m.item(0).nameint, DateType);
    EXPECT_EQ(m.item(1).nameint, TimeType);
    EXPECT_EQ(m.item(0).english_arabe, 10);
    EXPECT_EQ(m.item(0).GBHDarray, 0);
    EXPECT_EQ(m.item(1).english_arabe, 11);
    EXPECT_EQ(m.item(1).GBHDarray, 1);
}

// The date window offers a slot's stored dates again only after "Cancle";
// a new item, a slot freed by deletion and a new program open on today.
TEST(ProgramModel, DateWindowOpensOnTodayUnlessRemovedWithCancle) {
    crosstest::TempDataFolder dir;
    // Today is far after the stored window, so a start date of christmas shows that stored dates
    // were offered.
    const QDate today(2030, 6, 1);
    const QDate christmas(2021, 12, 25);
    const struct {
        const char* what;
        std::function<int(ProgramModel&)> act; // returns the slot the window is shown for
        QDate opensOn;
    } cases[] = {
        {"Cancle",
         [](ProgramModel& m) {
             RemoveDateWindow(&m.dates, 1);
             return 1;
         },
         christmas},
        {"new item in a freed slot",
         [](ProgramModel& m) {
             m.DeleteItem(2);
             m.DeleteItem(1);
             m.AddItem(TimeType);
             return 1;
         },
         today},
        {"window moved down with its item",
         [](ProgramModel& m) {
             m.DeleteItem(0);
             return 0;
         },
         christmas},
        {"removed, then deleted",
         [](ProgramModel& m) {
             RemoveDateWindow(&m.dates, 1);
             m.DeleteItem(2);
             m.DeleteItem(1);
             return 1;
         },
         today},
        {"new program",
         [](ProgramModel& m) {
             m.DeleteAllItems();
             m.AddItem(TimeType);
             m.AddItem(DateType);
             return 1;
         },
         today},
    };
    for (const auto& c : cases) {
        ProgramModel m = threeItems();
        const int slot = c.act(m);
        // Each case starts from a fresh fixture and opens the window for the slot its action
        // returns.
        const ItemDateWindow w = ItemDateWindow::show(m.dates, slot, today);
        EXPECT_EQ(w.startDate(), c.opensOn) << c.what;
        // A window opening on today shows end hour 23, while one reusing stored dates shows the
        // stored 18.
        EXPECT_EQ(w.time(ItemDateWindow::EH), c.opensOn == today ? 23 : 18) << c.what;
    }
    // Deleting keeps the packed bytes behind flag 0, as the sign receives them.
    ProgramModel m = threeItems();
    m.DeleteItem(2);
    m.DeleteItem(1);
    EXPECT_EQ(m.dates.flag[1], 0);
    // The flag is cleared, but the first packed byte written for slot 1 is left in place.
    EXPECT_EQ(m.dates.date_time[1][0], 0x21);
}

TEST(ProgramModel, DeleteAllResetsWindows) {
    crosstest::TempDataFolder dir;
    for (bool dutyButton : {false, true}) {
        ProgramModel m = threeItems();
        m.dates.flag[20] = 1;
        // With the duty button, flag 20 survives the reset; without it, that flag is cleared too.
        m.DeleteAllItems(dutyButton);
        EXPECT_EQ(m.itemCount(), 0);
        EXPECT_EQ(m.dates.flag[1], 0);
        EXPECT_EQ(m.dates.Tanswer[1].at(0), 0);
        // Only flags and Tanswer are reset; the packed date_time bytes are kept.
        EXPECT_EQ(m.dates.date_time[1][0], 0x21); // the bytes stay
        EXPECT_EQ(m.dates.flag[20], dutyButton ? 1 : 0);
    }
}

TEST(ProgramModel, DutyAndNormalShareDateWindowSlots) {
    crosstest::TempDataFolder dir;
    ProgramModel m = threeItems();
    m.DutyMode = ProgramKind::Duty;
    m.AddItem(TimeType);
    m.AddItem(DateType);
    // The duty program's date item lands in slot 1 and finds the normal program's window flag
    // there, since both kinds use the same dates table.
    EXPECT_EQ(m.dates.flag[1], 1);
}

TEST(AnimationData, AllAnimations) {
    // The first three animations come back numbered 1 to 3, with speed 3 and pause 5, the same
    // values a new animation item receives.
    const TheAnimationData d = AllAnimationsData(3);
    EXPECT_EQ(d.total, 3);
    EXPECT_EQ(d.nameint[2], 3);
    EXPECT_EQ(d.inspeed[0], 3);
    EXPECT_EQ(d.stoptime[0], 5);
}
