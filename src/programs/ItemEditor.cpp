/*
 * Applies the item editor's rules to a ProgramModel. Type buttons and the animation list append a
 * pending item to the selected program's table, and `commit` makes it a committed one;
 * `dropPending` removes it first whenever another item is prepared, a type is shown or an item is
 * selected, so the pending item is always the table's last entry. Option setters look up the
 * current item's panels in `kEditorPanels` and its state, then write its fields or refuse with
 * false. Text, size and style changes re-render the text bitmaps when `textWidthLimit` is
 * positive, and free helpers filter, join, split and move the cursor through two-line text.
 */
#include "programs/ItemEditor.h"

#include "programs/ItemRendering.h"
#include "programs/ProgramFileFormat.h"
#include "render/TextBitmapFiles.h"
#include "schedules/ItemDateWindow.h"
#include "settings/DataFolder.h"
#include "settings/IniFile.h"
#include "settings/SettingsKeys.h"

#include <algorithm>
#include <utility>

namespace cross {
namespace {

struct EditorTypeRow {
    int nameint;
    int editor;
};
// Only these five information types have their own editor; any other `nameint`, such as an
// animation code, maps to AnimationEditor.
inline constexpr std::array kEditorTypes{
    EditorTypeRow{DateType, DateEditor},
    EditorTypeRow{TimeType, TimeEditor},
    EditorTypeRow{TemperatureType, TemperatureEditor},
    EditorTypeRow{FreeTextType, FreeTextEditor},
    EditorTypeRow{TwoLineTextType, TwoLineTextEditor},
};

// One free-text size box entry: the value written to `showlab_1` and the font size written to
// `fontsize`.
struct SizeBoxRow {
    uint8_t showlab_1;
    uint32_t fontsize;
};
// Free-text size box positions 0..3; no position gives 80 / 8.
inline constexpr std::array kSizeBox{
    SizeBoxRow{96, 9},
    SizeBoxRow{128, 12},
    SizeBoxRow{144, 16},
    SizeBoxRow{160, 17},
};
// Written when the size box is set to -1, so the item still gets a defined size.
inline constexpr SizeBoxRow kNoSizeBoxPosition{80, 8};

// The size buttons: the class kept in `showlab`, the size code and the font size.
struct SizeClassRow {
    SizeClass size;
    uint8_t showlab_1;
    uint32_t fontsize;
};
// The order matters: `setOption(ItemOption::Size, v)` indexes this array, so 0 is small, 1 medium
// and 2 large.
inline constexpr std::array kSizeClasses{
    SizeClassRow{SizeClass::Small, 32, 9},
    SizeClassRow{SizeClass::Medium, 48, 12},
    SizeClassRow{SizeClass::Large, 64, 16},
};

// ASCII only: accented letters and punctuation are rejected.
bool twoLineChar(QChar c) {
    const char16_t u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == ' ';
}

} // namespace

// A linear search of kEditorTypes; for example FreeTextType gives FreeTextEditor, and any unlisted
// code falls through to AnimationEditor.
int EditorTypeFromNameint(int nameint) {
    for (const auto& row : kEditorTypes)
        if (row.nameint == nameint)
            return row.editor;
    return AnimationEditor;
}

// The reverse lookup, which gives 0 for AnimationEditor or any kind not in the table.
int NameintOfEditorType(int editorType) {
    for (const auto& row : kEditorTypes)
        if (row.editor == editorType)
            return row.nameint;
    return 0;
}

// Rejected characters are skipped, not counted, and once 8 are kept the rest are dropped. For
// example, "ab-cd efgh12" keeps "abcd efg".
QString FilterTwoLineInput(const QString& typed) {
    QString out;
    for (QChar c : typed)
        if (twoLineChar(c) && out.size() < kTwoLineChars)
            out.append(c);
    return out;
}

// Line breaks are normalised before filtering, and only the first two lines are used; any further
// lines are lost.
QString TwoLineMemoText(const QString& typed) {
    QString text = typed;
    text.remove(QLatin1Char('\r'));
    QStringList lines = text.split(QLatin1Char('\n'));
    // A single unbroken line over 8 characters is split at 8 raw characters, before filtering. For
    // example, "ABCDEFGHIJ" becomes "ABCDEFGH" and "IJ", joined as "ABCDEFGH\r\nIJ".
    if (lines.size() == 1 && lines[0].size() > kTwoLineChars)
        lines = {lines[0].left(kTwoLineChars), lines[0].mid(kTwoLineChars)};
    const QString first = FilterTwoLineInput(lines.value(0));
    if (lines.size() < 2)
        return first;
    return JoinTwoLines(first, FilterTwoLineInput(lines.value(1)));
}

// The stored form uses CR LF; SplitTwoLines and TwoLineMemoText strip the CR again.
QString JoinTwoLines(const QString& first, const QString& second) {
    return first + QStringLiteral("\r\n") + second;
}

// Splits at the first LF only, so any later line breaks stay in the second line; text without a
// break gives an empty second line.
std::array<QString, 2> SplitTwoLines(const QString& datastring) {
    QString text = datastring;
    text.remove(QLatin1Char('\r'));
    const qsizetype nl = text.indexOf(QLatin1Char('\n'));
    if (nl < 0)
        return {text, QString()};
    return {text.left(nl), text.mid(nl + 1)};
}

// In the first field, a character typed into a full line (8 or more) or Enter jumps to the start
// of the second, and Right does so at the end of the line. Down keeps the column when the second
// line is long enough, else it goes to column 0. In the second field, emptying it or pressing Left
// at column 0 returns to the end of the first line, and Up mirrors Down.
TwoLineCursor MoveTwoLineCursor(const QString& first, const QString& second, TwoLineCursor at,
                                TwoLineKey key) {
    const TwoLineCursor endOfFirst{0, int(first.size())};
    if (at.field == 0) {
        switch (key) {
        case TwoLineKey::Character:
            return first.size() >= kTwoLineChars ? TwoLineCursor{1, 0} : at;
        case TwoLineKey::Enter:
            return {1, 0};
        case TwoLineKey::Right:
            return at.column >= first.size() ? TwoLineCursor{1, 0} : at;
        case TwoLineKey::Down:
            return {1, at.column <= second.size() ? at.column : 0};
        default:
            return at;
        }
    }
    switch (key) {
    case TwoLineKey::Emptied:
        return second.isEmpty() ? endOfFirst : at;
    case TwoLineKey::Left:
        return at.column == 0 ? endOfFirst : at;
    case TwoLineKey::Up:
        return {0, at.column <= first.size() ? at.column : 0};
    default:
        return at;
    }
}

// Reloads the settings file on every call; a Duty program reads `SpeAniTotal`, any other reads
// `AniTotal`.
int AnimationLimit(ProgramKind kind) {
    const IniDocument doc = IniDocument::load(DataFolder::settingsFile());
    return settingInt(doc, kSystem, kind == ProgramKind::Duty ? "SpeAniTotal" : "AniTotal");
}

int EffectCount() {
    return settingInt(IniDocument::load(DataFolder::settingsFile()), kMode, "count");
}

// For time and date items, an effect or size change only switches the animation file they play; a
// static change does so only for date items, and every other edit restarts the preview.
PreviewChange PreviewChangeOf(ItemOption option, int editorType) {
    const bool clock = editorType == TimeEditor || editorType == DateEditor;
    switch (option) {
    case ItemOption::Effect:
    case ItemOption::Size:
        return clock ? PreviewChange::InfoFile : PreviewChange::Restart;
    case ItemOption::Static:
        return editorType == DateEditor ? PreviewChange::InfoFile : PreviewChange::Restart;
    case ItemOption::Inverse:
        return PreviewChange::Inverse;
    default:
        return PreviewChange::Restart;
    }
}

// With no current item, this gives the type last set by prepareItem, chooseAnimation or showType.
int ItemEditor::editorType() const {
    const ProgramItem* it = current();
    return it ? EditorTypeFromNameint(it->nameint) : m_emptyType;
}

// An animation item is always usable; a text item only once it holds text.
bool ItemEditor::optionsUsable() const {
    const ProgramItem* it = current();
    return it && !(IsTextType(it->nameint) && it->datastring.isEmpty());
}

// Every setter does its own checks, so this only dispatches. A Size value outside 0..2 is refused
// before setSizeClass runs.
bool ItemEditor::setOption(ItemOption option, int value) {
    switch (option) {
    case ItemOption::Effect:
        return setEffectPosition(value);
    case ItemOption::Speed:
        return setSpeedPosition(value);
    case ItemOption::Pause:
        return setPausePosition(value);
    case ItemOption::Static:
        return setStatic(value != 0);
    case ItemOption::Cross:
        return setCross(value != 0);
    case ItemOption::Inverse:
        return setInverse(value != 0);
    case ItemOption::ColourVersion:
        return setColourOption(value != 0);
    case ItemOption::TextColour:
        return setTextColour(value);
    case ItemOption::CrossColour:
        return setCrossColour(value);
    case ItemOption::SizeBox:
        return setSizeBoxPosition(value);
    case ItemOption::Size:
        return value >= 0 && value < int(kSizeClasses.size()) &&
               setSizeClass(kSizeClasses[size_t(value)].size);
    case ItemOption::Bold:
        return setBold(value != 0);
    case ItemOption::Italic:
        return setItalic(value != 0);
    case ItemOption::Underline:
        return setUnderline(value != 0);
    }
    // Reached only for a value outside the enum's members.
    return false;
}

// Null when no program is selected or CurrentItem is outside the table, for example -1 after the
// last item is dropped.
const ProgramItem* ItemEditor::current() const {
    if (!m.DutyMode || m.CurrentItem < 0 || m.CurrentItem >= m.itemCount())
        return nullptr;
    return &m.item(m.CurrentItem);
}

// `m` is held by non-const reference, so casting away const from current() writes into the model.
ProgramItem* ItemEditor::editable() {
    return const_cast<ProgramItem*>(std::as_const(*this).current());
}

ProgramItem* ItemEditor::optionsItem() {
    return optionsUsable() ? editable() : nullptr;
}

// Dereferences current() without a check; every caller reaches it only after editable() returned
// an item.
void ItemEditor::textChanged() {
    if (textWidthLimit > 0 && IsTextType(current()->nameint))
        RenderProgramText(m, m.CurrentItem, textWidthLimit, BitmapWriting::WhenNeeded);
}

// The pending item is dropped first, so AddItem appends after the committed entries. The shown
// type changes even when AddItem fails, and the fourth size box entry, once added, is never
// removed.
bool ItemEditor::prepareItem(int nameint) {
    dropPending();
    m_emptyType = EditorTypeFromNameint(nameint);
    m_sizeBoxFourth = m_sizeBoxFourth || nameint == FreeTextType;
    if (!m.AddItem(nameint))
        return false;
    m.selected().pending = true;
    if (nameint == TimeType)
        setSizeClass(SizeClass::Medium);
    return true;
}

// The position must lie within both LastAnimationType and the catalog. Because the check comes
// before dropPending, a refused choice leaves any pending item in place.
bool ItemEditor::chooseAnimation(int position, const QString& name, int limit) {
    const int positions = std::min<int>(LastAnimationType, int(catalog.numbers.size()));
    if (!m.DutyMode || position < 1 || position > positions || m.animationCount() >= limit)
        return false;
    dropPending();
    m_emptyType = AnimationEditor;
    // The catalog lookup is 0-based, hence position - 1.
    const QString shown = name.isEmpty() ? catalog.names.value(position - 1) : name;
    if (!m.AddItem(position, shown))
        return false;
    m.selected().pending = true;
    return true;
}

// Relies on the pending item being the table's last entry. After popping it, CurrentItem becomes
// the last remaining item, or -1 in an empty table.
void ItemEditor::dropPending() {
    if (!m.DutyMode)
        return;
    ProgramTable& table = m.selected();
    if (!table.pending)
        return;
    table.entries.pop_back();
    table.pending = false;
    m.CurrentItem = table.size() - 1;
}

// Unlike prepareItem, adds no item; only the type shown and the size box flag change.
void ItemEditor::showType(int editorType) {
    dropPending();
    m_emptyType = editorType;
    m_sizeBoxFourth = m_sizeBoxFourth || editorType == FreeTextEditor;
}

// Refused with no selected program, nothing pending, or a table whose committed items already
// reach MaxItems for its kind.
bool ItemEditor::commit(QString* bitmapError) {
    if (!m.DutyMode)
        return false;
    ProgramTable& table = m.selected();
    if (!table.pending || table.committed() >= MaxItems(*m.DutyMode))
        return false;
    // The text bitmaps drawn while typing are written with the item; an item
    // whose bitmaps cannot be written stays pending, nothing of it lost.
    if (!writeHeldTextBitmaps(bitmapError))
        return false;
    table.pending = false;
    // The just-committed item stays current.
    m.CurrentItem = table.size() - 1;
    return true;
}

// dropPending runs before DutyMode is reassigned, and DutyMode changes even when the index is then
// refused.
bool ItemEditor::selectItem(ProgramKind kind, int index) {
    dropPending();
    m.DutyMode = kind;
    if (index < 0 || index >= m.itemCount())
        return false;
    m.SelectItem(index);
    return true;
}

// `effects` -1 offers every entry effect and 0 offers none, so every position is refused. The free
// text's 4 allows positions 0..3. A time or temperature item at the large size (`showlab_1` 64)
// keeps its effect.
bool ItemEditor::setEffectPosition(int position) {
    ProgramItem* it = optionsItem();
    if (!it)
        return false;
    const int offered = panels().effects < 0 ? effectCount : panels().effects;
    if (position < 0 || position >= offered)
        return false;
    const bool largeClock =
        (editorType() == TimeEditor || editorType() == TemperatureEditor) && it->showlab_1 == 64;
    if (largeClock)
        return false;
    // Entry and exit always get the same effect code.
    it->inmodeint = it->outmodeint = uint8_t(EffectCodeFromPosition(position));
    return true;
}

// Positions 1..5 index kSpeedOfPosition. The speed is refused while a static item's panel is
// offered, or for a free text entering with code 1, matching the disabled bar.
bool ItemEditor::setSpeedPosition(int position) {
    ProgramItem* it = optionsItem();
    if (!it || !panels().speed || position < 1 || position > 5)
        return false;
    // The speed bar is disabled for static items and for a free text that
    // enters with effect 1.
    if (panels().staticOption && it->Check_BB == 1)
        return false;
    if (editorType() == FreeTextEditor && it->inmodeint == 1)
        return false;
    it->inspeed = kSpeedOfPosition[size_t(position - 1)];
    return true;
}

// Positions 1..5 index kPauseOfPosition; the free text offers no pause panel, so it is refused
// there.
bool ItemEditor::setPausePosition(int position) {
    ProgramItem* it = optionsItem();
    if (!it || !panels().pause || position < 1 || position > 5)
        return false;
    it->stoptime = kPauseOfPosition[size_t(position - 1)];
    return true;
}

bool ItemEditor::setStatic(bool on) {
    ProgramItem* it = optionsItem();
    if (!it || !panels().staticOption)
        return false;
    it->Check_BB = on ? 1 : 0;
    return true;
}

// The colour of a shown cross follows the white-cross bit of InfoColor.
bool ItemEditor::setCross(bool shown) {
    ProgramItem* it = optionsItem();
    if (!it || !panels().crossOption)
        return false;
    const CrossOption cross = !shown                      ? CrossOption::None
                              : WhiteCross(it->InfoColor) ? CrossOption::White
                                                          : CrossOption::Green;
    it->showlab = WithCrossOption(it->showlab, cross);
    return true;
}

// The inverse flag shares `fontbold` with the bold flag, so WithInverse must leave bold unchanged.
bool ItemEditor::setInverse(bool on) {
    ProgramItem* it = optionsItem();
    if (!it || !panels().crossOption)
        return false;
    it->fontbold = WithInverse(it->fontbold, on);
    return true;
}

// An animation's `nameint` is its 1-based catalog position; one beyond the catalog has no colour
// version.
bool ItemEditor::colourOptionOffered() const {
    const ProgramItem* it = current();
    if (!it || !IsAnimationCode(it->nameint) || it->nameint > catalog.numbers.size())
        return false;
    return colourChoiceOffered(catalog, catalog.numbers[it->nameint - 1], languageIndex);
}

// Yes stores "0" in `dirstr`; no stores the animation's own number.
bool ItemEditor::setColourOption(bool yes) {
    ProgramItem* it = optionsItem();
    if (!it || !panels().colourOption || !colourOptionOffered())
        return false;
    it->dirstr = yes ? QStringLiteral("0") : QString::number(it->nameint);
    return true;
}

bool ItemEditor::setTextColour(int entry) {
    ProgramItem* it = optionsItem();
    if (!it || !panels().crossOption || entry < 0 || entry > 1)
        return false;
    it->InfoColor = WithWhiteText(it->InfoColor, entry == 1);
    return true;
}

// After the colour bit changes, setCross is called again with the current shown state so `showlab`
// picks up the new colour. For example, a shown green cross set to entry 1 becomes White; a hidden
// cross stays None.
bool ItemEditor::setCrossColour(int entry) {
    ProgramItem* it = optionsItem();
    if (!it || !panels().crossOption || entry < 0 || entry > 1)
        return false;
    it->InfoColor = WithWhiteCross(it->InfoColor, entry == 1);
    return setCross(CrossShown(it->showlab));
}

// Uses editable(), not optionsItem(), so a free text without text yet can still be sized. For
// example, position 2 writes 144 and 16, and -1 writes 80 and 8.
bool ItemEditor::setSizeBoxPosition(int position) {
    ProgramItem* it = editable();
    if (!it || editorType() != FreeTextEditor || position < -1 || position > 3)
        return false;
    const SizeBoxRow row = position < 0 ? kNoSizeBoxPosition : kSizeBox[size_t(position)];
    it->showlab_1 = row.showlab_1;
    it->fontsize = row.fontsize;
    textChanged();
    return true;
}

bool ItemEditor::setSizeClass(SizeClass size) {
    ProgramItem* it = editable();
    // Any text type is offered the size classes even when its panels have no size buttons; 0
    // stands in when there is no item, so the null check below still refuses.
    const bool offered = panels().sizeButtons || IsTextType(it ? it->nameint : 0);
    if (!it || !offered)
        return false;
    const auto row = std::find_if(kSizeClasses.begin(), kSizeClasses.end(),
                                  [&](const SizeClassRow& r) { return r.size == size; });
    if (row == kSizeClasses.end())
        return false;
    it->showlab = WithSizeClass(it->showlab, size);
    it->showlab_1 = row->showlab_1;
    it->fontsize = row->fontsize;
    // A large temperature item gets entry effect 3, which setEffectPosition then keeps because it
    // refuses large clock items.
    if (size == SizeClass::Large && it->nameint == TemperatureType)
        it->inmodeint = 3;
    textChanged();
    return true;
}

bool ItemEditor::setBold(bool on) {
    ProgramItem* it = editable();
    if (!it || !IsTextType(it->nameint))
        return false;
    it->fontbold = WithBold(it->fontbold, on);
    textChanged();
    return true;
}

bool ItemEditor::setItalic(bool on) {
    ProgramItem* it = editable();
    if (!it || !IsTextType(it->nameint))
        return false;
    it->fontItalic = on ? 1 : 0;
    textChanged();
    return true;
}

bool ItemEditor::setUnderline(bool on) {
    ProgramItem* it = editable();
    if (!it || !IsTextType(it->nameint))
        return false;
    it->fontunderline = on ? 1 : 0;
    textChanged();
    return true;
}

// Line breaks are removed before the length check, so they do not count toward kMaxItemText.
bool ItemEditor::setFreeText(const QString& text) {
    ProgramItem* it = editable();
    if (!it || it->nameint != FreeTextType)
        return false;
    // Enter does not start a new line in the free-text memo.
    QString t = text;
    t.remove(QLatin1Char('\r'));
    t.remove(QLatin1Char('\n'));
    if (t.size() > kMaxItemText)
        return false;
    it->datastring = t;
    textChanged();
    // Rendering keeps what fits the sign; the editor keeps what was typed.
    m_typedBeyondSign = it->datastring.size() < t.size() ? t : QString();
    return true;
}

// Each line is filtered on its own, to at most 8 allowed characters.
bool ItemEditor::setTwoLines(const QString& first, const QString& second) {
    ProgramItem* it = editable();
    if (!it || it->nameint != TwoLineTextType)
        return false;
    it->datastring = JoinTwoLines(FilterTwoLineInput(first), FilterTwoLineInput(second));
    textChanged();
    return true;
}

// A Duty item can be checked but never unchecked.
bool ItemEditor::setChecked(int index, bool checked) {
    if (!m.DutyMode || index < 0 || index >= m.itemCount())
        return false;
    if (m.DutyMode == ProgramKind::Duty && !checked)
        return false;
    m.entry(index).checked = checked;
    return true;
}

// No bounds check here; `accept` stores the window in the dates table and returns the caption
// prefix.
void ItemEditor::applyDateWindow(int index, const ItemDateWindow& window) {
    m.setCaptionPrefix(index, window.accept(&m.dates, index));
}

// Only Normal programs carry date windows here. The prefix is copied from the caption of `from`,
// not recomputed.
bool ItemEditor::copyDateWindow(int from, int to) {
    if (m.DutyMode != ProgramKind::Normal || from < 0 || to < 0 || from >= m.itemCount() ||
        to >= m.itemCount() || from == to)
        return false;
    m.dates.copySlot(from, to);
    m.setCaptionPrefix(to, DateWindowPrefixOf(m.entry(from).caption));
    return true;
}

// Refused when the item has no window (flag 0).
bool ItemEditor::removeDateWindow(int index) {
    if (!m.DutyMode || index < 0 || index >= m.itemCount() || m.dates.flag[size_t(index)] == 0)
        return false;
    RemoveDateWindow(&m.dates, index);
    m.setCaptionPrefix(index, QString());
    return true;
}

} // namespace cross
