/*
 * Tests of ItemEditor working on a ProgramModel. prepareItem adds a pending item, and commit makes
 * it count as committed. Each option setter writes the encoded fields of the current item. A
 * setter returns false when its control would be disabled for that item, or when the value is
 * refused. Free functions map a nameint to an editor type, filter and split two-line text, and
 * move its cursor. Saving refuses text longer than a program file holds.
 */
#include "programs/ItemEditor.h"
#include "programs/ProgramFile.h"
#include "programs/ProgramFileFormat.h"
#include "render/RenderModels.h"
#include "render/TextBitmapFiles.h"
#include "schedules/ItemDateWindow.h"
#include "support/TempDataFolder.h"

#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

using namespace cross;

namespace {

// m is declared before editor, so the model exists when the editor is built on it.
struct EditorFixture : ::testing::Test {
    crosstest::TempDataFolder dir;
    ProgramModel m;
    ItemEditor editor{m};

    // Every test starts in normal mode with the animation catalog a new installation has.
    void SetUp() override {
        m.DutyMode = ProgramKind::Normal;
        // The catalog a new installation starts with.
        editor.catalog = CurrentAnimationCatalog(std::nullopt, false);
    }
    // Adds and commits an item; returns its index.
    int add(int nameint) {
        // EXPECT rather than ASSERT lets the helper still return the index that the commit left in
        // CurrentItem.
        EXPECT_TRUE(editor.prepareItem(nameint));
        EXPECT_TRUE(editor.commit());
        return m.CurrentItem;
    }
};

} // namespace

// A second prepare replaces the pending item instead of adding one. A second commit with nothing
// pending returns false. Selecting item 0 while a date is pending drops it and switches the editor
// to the time editor.
TEST_F(EditorFixture, PendingItemIsReplacedDroppedAndCommitted) {
    ASSERT_TRUE(editor.prepareItem(TimeType));
    ASSERT_TRUE(editor.prepareItem(TimeType));
    EXPECT_EQ(m.itemCount(), 1);
    EXPECT_EQ(m.selected().committed(), 0);
    EXPECT_TRUE(m.selected().pending);
    ASSERT_TRUE(editor.commit());
    EXPECT_FALSE(editor.commit());
    EXPECT_EQ(m.selected().committed(), 1);

    // Clicking an item while one is pending drops the pending one.
    ASSERT_TRUE(editor.prepareItem(DateType));
    EXPECT_EQ(m.itemCount(), 2);
    ASSERT_TRUE(editor.selectItem(ProgramKind::Normal, 0));
    EXPECT_EQ(m.itemCount(), 1);
    EXPECT_EQ(editor.editorType(), TimeEditor);
}

// Fifteen animations fill the normal limit and the sixteenth is refused. A free-text item can
// still be prepared, so the limit counts animations only.
TEST_F(EditorFixture, AnimationLimitLeavesOtherTypesFree) {
    for (int i = 1; i <= 15; ++i) {
        ASSERT_TRUE(editor.chooseAnimation(i, QString(), AnimationLimit(ProgramKind::Normal)));
        ASSERT_TRUE(editor.commit());
    }
    EXPECT_FALSE(editor.chooseAnimation(16, QString(), AnimationLimit(ProgramKind::Normal)));
    EXPECT_EQ(m.itemCount(), 15);
    EXPECT_TRUE(editor.prepareItem(FreeTextType));
    m.DutyMode = ProgramKind::Duty;
    EXPECT_EQ(AnimationLimit(ProgramKind::Duty), 2);
}

// Six items fill a duty program. The seventh is refused and the count stays 6.
TEST_F(EditorFixture, FullProgramKeepsItemPending) {
    m.DutyMode = ProgramKind::Duty;
    for (int i = 0; i < 6; ++i)
        add(DateType);
    EXPECT_FALSE(editor.prepareItem(TimeType));
    EXPECT_EQ(m.itemCount(), 6);
}

// Every nameint from 1 to 42 that is checked maps to the animation editor; 138 and above name the
// other editors one by one.
TEST(EditorTypes, FromNameint) {
    const struct {
        int nameint;
        int editor;
    } cases[] = {{1, AnimationEditor},    {42, AnimationEditor},    {138, DateEditor},
                 {139, TimeEditor},       {140, TemperatureEditor}, {141, FreeTextEditor},
                 {146, TwoLineTextEditor}};
    for (const auto& c : cases)
        EXPECT_EQ(EditorTypeFromNameint(c.nameint), c.editor) << c.nameint;
}

// Effect positions 16 and 17 write the entry and exit effect codes, and 18 is refused. The low
// nibble of showlab holds the cross colour: 1 when the cross is turned on, 2 after the cross
// colour box picks 1.
TEST_F(EditorFixture, OptionControlsWriteTheirFields) {
    const int t = add(TimeType);
    ASSERT_TRUE(editor.setEffectPosition(16));
    EXPECT_EQ(m.item(t).inmodeint, 18);
    ASSERT_TRUE(editor.setEffectPosition(17));
    EXPECT_EQ(m.item(t).outmodeint, 18);
    EXPECT_FALSE(editor.setEffectPosition(18));
    ASSERT_TRUE(editor.setSpeedPosition(5));
    ASSERT_TRUE(editor.setPausePosition(4));
    EXPECT_EQ(m.item(t).inspeed, 1);
    EXPECT_EQ(m.item(t).stoptime, 7);
    EXPECT_FALSE(editor.setStatic(true)); // time items offer no "Static"

    // Cross: green, then white through the cross colour box.
    ASSERT_TRUE(editor.setCross(true));
    EXPECT_EQ(m.item(t).showlab & 0x0F, 1);
    ASSERT_TRUE(editor.setCrossColour(1));
    EXPECT_EQ(m.item(t).InfoColor, 2);
    EXPECT_EQ(m.item(t).showlab & 0x0F, 2);
    ASSERT_TRUE(editor.setTextColour(1));
    EXPECT_EQ(m.item(t).InfoColor, 3);
    ASSERT_TRUE(editor.setInverse(true));
    EXPECT_EQ(m.item(t).fontbold, 16);
    ASSERT_TRUE(editor.setCross(false));
    EXPECT_EQ(m.item(t).showlab & 0x0F, 0);

    // Large size: its size codes, and the effect list is disabled.
    ASSERT_TRUE(editor.setSizeClass(SizeClass::Large));
    // The large size clears the cross nibble and disables the effect list.
    EXPECT_EQ(m.item(t).showlab, 0x40);
    EXPECT_EQ(m.item(t).showlab_1, 64);
    EXPECT_EQ(m.item(t).fontsize, 16u);
    EXPECT_FALSE(editor.setEffectPosition(2));

    // A temperature item set to large gets entry effect 3. Set back to small, it gets showlab 0x21
    // and size code 32.
    const int temp = add(TemperatureType);
    ASSERT_TRUE(editor.setSizeClass(SizeClass::Large));
    EXPECT_EQ(m.item(temp).inmodeint, 3);
    ASSERT_TRUE(editor.setSizeClass(SizeClass::Small));
    EXPECT_EQ(m.item(temp).showlab, 0x21);
    EXPECT_EQ(m.item(temp).showlab_1, 32);
}

// An animation item refuses the effect and cross controls. Its colour option writes the animation
// number or "0" into dirstr. Static makes the speed bar refuse changes. A date item accepts static
// but has no colour option.
TEST_F(EditorFixture, AnimationAndDateOptions) {
    ASSERT_TRUE(editor.chooseAnimation(6, QString(), 15));
    ASSERT_TRUE(editor.commit());
    const int a = m.CurrentItem;
    EXPECT_EQ(m.item(a).datastring, QStringLiteral("Animation 6"));
    EXPECT_FALSE(editor.setEffectPosition(0));
    EXPECT_FALSE(editor.setCross(true));
    ASSERT_TRUE(editor.setColourOption(false));
    EXPECT_EQ(m.item(a).dirstr, QStringLiteral("6"));
    ASSERT_TRUE(editor.setColourOption(true));
    EXPECT_EQ(m.item(a).dirstr, QStringLiteral("0"));
    ASSERT_TRUE(editor.setStatic(true));
    EXPECT_FALSE(editor.setSpeedPosition(1)); // the speed bar is disabled while static
    EXPECT_EQ(m.item(a).Check_BB, 1);

    const int d = add(DateType);
    ASSERT_TRUE(editor.setStatic(true));
    EXPECT_EQ(m.item(d).Check_BB, 1);
    EXPECT_FALSE(editor.setColourOption(false));
}

// Numbers outside the catalog, 30 and 136, are refused without adding an item.
TEST_F(EditorFixture, AnimationsAndColourVersionsComeFromTheCatalog) {
    // The shipped start-up catalog: animations 1..29, a colour version for
    // every third; the colour option follows ColorFlags by language.
    ASSERT_EQ(editor.catalog.numbers.size(), 29);
    EXPECT_FALSE(editor.chooseAnimation(30, QString(), 15));
    EXPECT_FALSE(editor.chooseAnimation(136, QString(), 15));
    EXPECT_EQ(m.itemCount(), 0);

    ASSERT_TRUE(editor.chooseAnimation(7, QString(), 15));
    EXPECT_FALSE(editor.colourOptionOffered());
    EXPECT_FALSE(editor.setColourOption(false));
    EXPECT_FALSE(editor.setColourOption(true));
    EXPECT_EQ(m.item(m.CurrentItem).dirstr, QStringLiteral("0"));

    ASSERT_TRUE(editor.chooseAnimation(21, QString(), 15));
    EXPECT_TRUE(editor.colourOptionOffered());
    editor.languageIndex = 2; // English looks up code 21 as 100
    EXPECT_TRUE(editor.colourOptionOffered());
    // Cutting colorFlags to its first 99 entries takes away the flag that English looks up, so the
    // option disappears.
    editor.catalog.colorFlags = editor.catalog.colorFlags.mid(0, 99);
    EXPECT_FALSE(editor.colourOptionOffered());
}

// The time button presses the medium size: what the sign and the preview's
// 8 x 16 clock font follow.
TEST_F(EditorFixture, NewTimeItemHasTheMediumSize) {
    // A time item starts with the medium size and the cross shown in both kinds of program, with
    // size code 48 and font size 12.
    for (ProgramKind kind : {ProgramKind::Normal, ProgramKind::Duty}) {
        m.DutyMode = kind;
        const int t = add(TimeType);
        EXPECT_EQ(SizeClassOf(m.item(t).showlab), int(SizeClass::Medium));
        EXPECT_TRUE(CrossShown(m.item(t).showlab));
        EXPECT_EQ(m.item(t).showlab_1, 48);
        EXPECT_EQ(m.item(t).fontsize, 12u);
    }
    // A date keeps its defaults.
    const int d = add(DateType);
    EXPECT_EQ(m.item(d).showlab, 1);
}

// A program file holds 200 characters of text: the editor takes no more, so
// the saved text and its bitmaps always describe the same thing.
TEST_F(EditorFixture, FreeTextHoldsWhatTheFileHolds) {
    // Text of exactly kMaxItemText characters is accepted. One character more is refused and
    // leaves the earlier text in place.
    const int t = add(FreeTextType);
    ASSERT_TRUE(editor.setFreeText(QString(kMaxItemText, QLatin1Char('a'))));
    EXPECT_FALSE(editor.setFreeText(QString(kMaxItemText + 1, QLatin1Char('b'))));
    EXPECT_EQ(m.item(t).datastring, QString(kMaxItemText, QLatin1Char('a')));
    // A line break typed is no character of the text.
    EXPECT_TRUE(editor.setFreeText(QString(kMaxItemText, QLatin1Char('c')) + QLatin1Char('\n')));

    // Whatever put a longer text into the model, saving refuses it.
    m.item(t).datastring = QString(kMaxItemText + 1, QLatin1Char('d'));
    // The error counts items from 1, and the refused save leaves no file behind.
    const SaveResult saved = SaveNewDATA(m, dir.path("long.db"), {});
    EXPECT_FALSE(saved.ok);
    EXPECT_TRUE(saved.error.contains(QLatin1String("item 1"))) << saved.error.toStdString();
    EXPECT_FALSE(QFile::exists(dir.path("long.db")));
}

TEST_F(EditorFixture, FreeTextOptions) {
    // With a width limit set, a free-text item renders its bitmaps when its text is set.
    editor.textWidthLimit = 1080; // the text renders its bitmaps
    const int t = add(FreeTextType);
    // Without text the option panels are disabled.
    EXPECT_FALSE(editor.setEffectPosition(1));
    EXPECT_FALSE(editor.setSpeedPosition(2));
    EXPECT_FALSE(editor.setCross(false));
    EXPECT_FALSE(editor.setInverse(true));
    EXPECT_FALSE(editor.setTextColour(1));
    // Before any text, the item keeps its defaults: effect 3, speed 3, showlab 1, no bold and
    // colour 0.
    EXPECT_EQ(m.item(t).inmodeint, 3);
    EXPECT_EQ(m.item(t).inspeed, 3);
    EXPECT_EQ(m.item(t).showlab, 1);
    EXPECT_EQ(m.item(t).fontbold, 0);
    EXPECT_EQ(m.item(t).InfoColor, 0);
    ASSERT_TRUE(editor.setFreeText(QStringLiteral("Ouvert")));
    EXPECT_FALSE(editor.setPausePosition(2));  // no pause for free text
    EXPECT_FALSE(editor.setEffectPosition(4)); // first four effects only
    const struct {
        int position;
        uint8_t code;
        uint32_t size;
    } sizes[] = {{0, 96, 9}, {1, 128, 12}, {2, 144, 16}, {3, 160, 17}, {-1, 80, 8}};
    for (const auto& s : sizes) {
        ASSERT_TRUE(editor.setSizeBoxPosition(s.position));
        EXPECT_EQ(m.item(t).showlab_1, s.code);
        EXPECT_EQ(m.item(t).fontsize, s.size);
    }
    ASSERT_TRUE(editor.setInverse(true));
    ASSERT_TRUE(editor.setBold(true));
    // Bold adds 1 on top of the 16 that inverse set, and turning bold off leaves 16.
    EXPECT_EQ(m.item(t).fontbold, 17);
    ASSERT_TRUE(editor.setBold(false));
    EXPECT_EQ(m.item(t).fontbold, 16);
    ASSERT_TRUE(editor.setFreeText(QStringLiteral("Pharma\ncie")));
    // The typed line break is removed before the text is stored.
    EXPECT_EQ(m.item(t).datastring, QStringLiteral("Pharmacie"));
    ASSERT_TRUE(editor.setEffectPosition(0));
    EXPECT_FALSE(editor.setSpeedPosition(2)); // speed disabled with effect 1
    // Setting the text wrote a bitmap under the item's dirstr, which the file name for "LD0"
    // finds.
    EXPECT_GT(readTextBitmapImage(modelBitmapPath(m.item(t).dirstr, u"LD0")).width(), 0);
}

TEST(TwoLineText, InputRules) {
    // The filter drops characters that are not ASCII letters, digits or spaces, then keeps 8. The
    // memo text breaks the line after 8 characters and turns a typed line break into CR LF, which
    // SplitTwoLines splits on.
    EXPECT_EQ(FilterTwoLineInput(QStringLiteral("Ab 1-é!9xyzuvw")), QStringLiteral("Ab 19xyz"));
    EXPECT_EQ(TwoLineMemoText(QStringLiteral("ABCDEFGHIJ")), QStringLiteral("ABCDEFGH\r\nIJ"));
    EXPECT_EQ(TwoLineMemoText(QStringLiteral("AB\nCD")), QStringLiteral("AB\r\nCD"));
    const auto lines = SplitTwoLines(QStringLiteral("OUVERT\r\n24H"));
    EXPECT_EQ(lines[0], QStringLiteral("OUVERT"));
    EXPECT_EQ(lines[1], QStringLiteral("24H"));
}

TEST(TwoLineText, CursorMovesBetweenTheLines) {
    using K = TwoLineKey;
    const struct {
        QString first, second;
        TwoLineCursor at;
        K key;
        TwoLineCursor to;
    } cases[] = {
        {"ABCDEFG", "", {0, 7}, K::Character, {0, 7}},
        {"ABCDEFGH", "", {0, 8}, K::Character, {1, 0}}, // the eighth letter
        {"AB", "", {0, 1}, K::Enter, {1, 0}},
        {"AB", "", {0, 2}, K::Right, {1, 0}},
        {"AB", "", {0, 1}, K::Right, {0, 1}},
        {"ABCDE", "XYZ", {0, 2}, K::Down, {1, 2}},
        {"ABCDE", "X", {0, 4}, K::Down, {1, 0}}, // second line shorter
        {"ABCDE", "", {1, 0}, K::Emptied, {0, 5}},
        {"ABCDE", "X", {1, 0}, K::Left, {0, 5}},
        {"ABCDE", "XY", {1, 1}, K::Left, {1, 1}},
        {"AB", "WXYZ", {1, 3}, K::Up, {0, 0}}, // first line shorter
        {"ABCD", "WXYZ", {1, 3}, K::Up, {0, 3}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MoveTwoLineCursor(c.first, c.second, c.at, c.key), c.to)
            << c.first.toStdString() << "/" << c.second.toStdString() << " key " << int(c.key);
}

TEST_F(EditorFixture, DutyItemsStayChecked) {
    m.DutyMode = ProgramKind::Duty;
    add(TimeType);
    // In duty mode, unchecking is refused and the entry stays checked. Back in normal mode, the
    // same entry 0 can be unchecked, so the current mode decides the rule.
    EXPECT_FALSE(editor.setChecked(0, false));
    EXPECT_TRUE(m.entry(0).checked);
    m.DutyMode = ProgramKind::Normal;
    add(TimeType);
    EXPECT_TRUE(editor.setChecked(0, false));
    EXPECT_FALSE(m.entry(0).checked);
}

TEST_F(EditorFixture, DateWindowCopyAndRemoval) {
    for (int i = 0; i < 12; ++i)
        add(TimeType);
    // Twelve time items, so index 11 shows as "12:" in its caption.
    ItemDateWindow w = ItemDateWindow::show(m.dates, 11, QDate(2021, 12, 1));
    w.clickStartDay(QDate(2021, 12, 25));
    w.clickEndDay(QDate(2022, 1, 2));
    editor.applyDateWindow(11, w);
    EXPECT_EQ(m.entry(11).caption, QStringLiteral("25/12 To 2/1  12:Heure"));

    // The copy gives slot 3 the same bytes and prefix and keeps its own number, 4. Removing the
    // window restores the bare caption and clears the flag. A second removal finds nothing and
    // returns false.
    ASSERT_TRUE(editor.copyDateWindow(11, 3));
    EXPECT_EQ(m.entry(3).caption, QStringLiteral("25/12 To 2/1  4:Heure"));
    EXPECT_EQ(m.dates.Tanswer[3], m.dates.Tanswer[11]);

    ASSERT_TRUE(editor.removeDateWindow(11));
    EXPECT_EQ(m.entry(11).caption, QStringLiteral("12:Heure"));
    EXPECT_EQ(m.dates.flag[11], 0);
    EXPECT_FALSE(editor.removeDateWindow(11));
}
