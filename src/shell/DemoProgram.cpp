#include "shell/DemoProgram.h"

#include "programs/ItemEditor.h"
#include "shell/AppState.h"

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

void add(AppState& state, const DemoItem& d) {
    ItemEditor& ed = state.editor();
    if (d.nameint == 0) {
        if (state.catalog().names.isEmpty())
            return;
        ed.chooseAnimation(1, state.catalog().names.first(), 1000);
    } else {
        ed.prepareItem(d.nameint);
    }
    const QString text = QString::fromUtf8(d.text ? d.text : "");
    if (d.nameint == FreeTextType)
        ed.setFreeText(text);
    if (d.nameint == TwoLineTextType) {
        const QStringList lines = text.split(QLatin1Char('\n'));
        ed.setTwoLines(lines.value(0), lines.value(1));
    }
    if (d.effectPosition >= 0)
        ed.setEffectPosition(d.effectPosition);
    ed.commit();
}

} // namespace

void LoadDemoProgram(AppState& state) {
    ItemEditor& ed = state.editor();
    ed.selectItem(ProgramKind::Duty, -1);
    for (const DemoItem& d : kDutyDemo)
        add(state, d);
    ed.selectItem(ProgramKind::Normal, -1);
    for (const DemoItem& d : kNormalDemo)
        add(state, d);
    ed.selectItem(ProgramKind::Normal, 0);
}

} // namespace cross
