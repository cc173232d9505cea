/*
 * Builds a demo through Desk's public commands, as a user would. For each table entry it chooses
 * the type, fills in any text, sets any effect position and commits the item. The duty program is
 * filled first and the normal one after, so the normal program ends up selected, on its first
 * item.
 */
#include "shell/DemoProgram.h"

#include "programs/ItemEditor.h"
#include "shell/Desk.h"

namespace cross {

namespace {

struct DemoItem {
    int nameint; // 0: the first catalog animation
    const char* text;
    int effectPosition; // -1: the type's default
};

constexpr DemoItem kNormalDemo[] = {
    {FreeTextType, "OUVERT", 0},              // static
    {FreeTextType, "Pharmacie du Centre", 2}, // scrolls
    {TimeType, nullptr, 12},                  // drops in
    {DateType, nullptr, -1},
    {TemperatureType, nullptr, -1},
    {0, nullptr, -1},
    {TwoLineTextType, "GARDE\n24H", -1},
};
constexpr DemoItem kDutyDemo[] = {
    {FreeTextType, "Pharmacie de garde", 2},
    {TimeType, nullptr, 2},
};

void add(Desk& desk, const DemoItem& d) {
    // Entries with nameint 0 go through the animation editor, for which Desk chooses catalog row
    // 0.
    desk.chooseType(d.nameint == 0 ? AnimationEditor : EditorTypeFromNameint(d.nameint));
    // If choosing the type left no pending item, the entry is skipped without a commit.
    if (!desk.model().selected().pending)
        return; // no animation in the catalog
    const QString text = QString::fromUtf8(d.text ? d.text : "");
    if (d.nameint == FreeTextType)
        desk.setFreeText(text);
    if (d.nameint == TwoLineTextType) {
        const QStringList lines = text.split(QLatin1Char('\n'));
        // "GARDE\n24H" gives "GARDE" and "24H"; value() yields an empty string for a second line
        // that is not there.
        desk.setTwoLines(lines.value(0), lines.value(1));
    }
    if (d.effectPosition >= 0)
        desk.setOption(ItemOption::Effect, d.effectPosition);
    desk.commitItem();
}

} // namespace

void LoadDemoProgram(Desk& desk) {
    desk.selectItem(ProgramKind::Duty, -1);
    for (const DemoItem& d : kDutyDemo)
        add(desk, d);
    desk.selectItem(ProgramKind::Normal, -1);
    for (const DemoItem& d : kNormalDemo)
        add(desk, d);
    desk.selectItem(ProgramKind::Normal, 0);
}

} // namespace cross
