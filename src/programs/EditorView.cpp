#include "programs/EditorView.h"

#include "programs/ItemEditor.h"
#include "render/PreviewEngine.h"

namespace cross {

namespace {

// Free-text size box entry of a font size; -1 for none.
int sizeBoxPosition(uint32_t fontsize) {
    switch (fontsize) {
    case 9:
        return 0;
    case 12:
        return 1;
    case 16:
        return 2;
    case 17:
        return 3;
    default:
        return -1;
    }
}

// The small, medium and large size buttons by size code.
int sizeButtonOf(int showlab_1) {
    return showlab_1 == 32 ? 0 : showlab_1 == 48 ? 1 : showlab_1 == 64 ? 2 : -1;
}

// What `memo1` shows for a date, time or temperature item.
QString sampleOf(int type, const ProgramItem& it, const QDateTime& now) {
    switch (type) {
    case DateEditor:
        return dateText(now, it.Check_BB != 0);
    case TimeEditor:
        return QStringLiteral("12:30");
    case TemperatureEditor:
        return QStringLiteral("25°C ");
    default:
        return {};
    }
}

void showText(EditorView& v, int type, const ProgramItem& it) {
    QString shown = it.datastring;
    shown.remove(QLatin1Char('\r'));
    // A new two-line item holds one blank: the fields show nothing.
    if (type == TwoLineTextEditor && shown.trimmed().isEmpty())
        shown.clear();
    v.text = shown;
    if (type == FreeTextEditor) {
        v.fontFamily = QStringLiteral("Arial");
        v.fontPointSize = it.fontsize == 17 ? 16 : std::max<int>(int(it.fontsize), 8);
        v.bold = IsBold(it.fontbold);
        v.italic = it.fontItalic != 0;
        v.underline = it.fontunderline != 0;
    } else {
        v.fontFamily = QStringLiteral("Monospace");
    }
    v.sizeBoxPosition = sizeBoxPosition(it.fontsize);
    const auto lines = SplitTwoLines(it.datastring);
    v.firstLine = lines[0] == QLatin1String(" ") ? QString() : lines[0];
    v.secondLine = lines[1];
}

} // namespace

EditorView EditorViewOf(const ItemEditor& editor, const QStringList& effectNames,
                        const QDateTime& now) {
    EditorView v;
    const ProgramModel& m = editor.model();
    const bool programOpen = m.DutyMode.has_value();
    for (bool& b : v.typeButtons)
        b = programOpen;
    v.editing = programOpen;

    const int type = editor.editorType();
    const EditorPanels& p = editor.panels();
    const ProgramItem* it = editor.current();
    v.animationPage = type == AnimationEditor;
    v.animationNames = editor.catalog.names;
    v.sampleShown = type == TimeEditor || type == DateEditor || type == TemperatureEditor;
    v.hintShown = type == FreeTextEditor;
    v.textShown = type == FreeTextEditor || type == TwoLineTextEditor;
    v.twoLinesShown = type == TwoLineTextEditor;
    v.sizeButtonsShown = p.sizeButtons;
    v.styleShown = type == FreeTextEditor;
    v.sizeBoxEntries = editor.sizeBoxHasFourth() ? 4 : 3;
    v.coloursShown = p.crossOption;
    const int offered = p.effects < 0 ? editor.effectCount : p.effects;
    for (int i = 0; i < offered; ++i)
        v.effects << effectNames.value(i, QStringLiteral("Arrivée %1").arg(i + 1));
    v.speedShown = p.speed;
    v.pauseShown = p.pause;
    v.staticShown = p.staticOption;
    v.crossShown = p.crossOption;
    v.colourShown = p.colourOption;
    if (!it) {
        // A new or emptied program: typing a text or choosing an animation
        // prepares the first item.
        v.animationListEnabled = programOpen && type == AnimationEditor;
        v.textEnabled = programOpen && type == FreeTextEditor;
        if (v.textEnabled)
            v.fontFamily = QStringLiteral("Arial");
        return v;
    }

    v.highlightedType = type;
    v.okEnabled = m.selected().pending;
    v.animationListEnabled = true;
    v.textEnabled = true;
    v.styleEnabled = true;
    const bool usable = editor.optionsUsable();
    v.optionsEnabled = usable;

    const int position = PositionFromEffectCode(it->inmodeint);
    v.effectPosition = position < offered ? position : -1;
    // A large clock or temperature only scrolls.
    const bool largeClock =
        (type == TimeEditor || type == TemperatureEditor) && it->showlab_1 == 64;
    v.effectsEnabled = usable && !largeClock;
    v.speed = Speedchange(0, it->inspeed);
    v.pause = Speedchange(1, it->stoptime);
    // The speed bar rests for a static item and for a free text that enters
    // with effect 1.
    const bool still = p.staticOption && it->Check_BB == 1;
    const bool enteringText = type == FreeTextEditor && it->inmodeint == 1;
    v.speedEnabled = usable && !still && !enteringText;
    v.staticOn = it->Check_BB == 1;
    v.crossOn = CrossShown(it->showlab);
    v.inverseOn = IsInverse(it->fontbold);
    v.colourYes = it->dirstr == QLatin1String("0");
    v.colourEnabled = usable && type == AnimationEditor && editor.colourOptionOffered();
    if (type == AnimationEditor && it->nameint - 1 < v.animationNames.size())
        v.animationRow = it->nameint - 1;
    v.textColour = WhiteText(it->InfoColor) ? 1 : 0;
    v.crossColour = WhiteCross(it->InfoColor) ? 1 : 0;
    v.sampleText = sampleOf(type, *it, now);
    v.sizeButton = sizeButtonOf(it->showlab_1);
    if (v.textShown)
        showText(v, type, *it);
    // The cut applies while the item still holds the start of what was typed.
    const QString& typed = editor.typedBeyondSign();
    if (type == FreeTextEditor && typed.size() > v.text.size() && typed.startsWith(v.text)) {
        v.typedText = typed;
        v.textCut = true;
    }
    return v;
}

} // namespace cross
