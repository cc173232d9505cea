#pragma once

#include "programs/ProgramModel.h"
#include "render/AnimationCatalog.h"

#include <QString>
#include <array>
#include <functional>

namespace cross {

class ItemDateWindow;

// What the editor shows for an item.
enum EditorKind : int {
    AnimationEditor = 0,
    TimeEditor = 1,
    DateEditor = 2,
    TemperatureEditor = 3,
    FreeTextEditor = 4,
    TwoLineTextEditor = 5,
};
int EditorTypeFromNameint(int nameint);

// Which option panels an editor type offers. `effects`: -1 all entry
// effects, 0 no effect list, otherwise the first `effects` entries.
struct EditorPanels {
    int effects;
    bool speed;
    bool pause;
    bool staticOption;
    bool crossOption; // also "Inverser" and the two colour boxes
    bool colourOption;
    bool sizeButtons;
};
inline constexpr std::array<EditorPanels, 6> kEditorPanels{{
    // effects speed  pause  static cross  colour size
    {0, true, true, true, false, true, false},   // animation
    {-1, true, true, false, true, false, true},  // time
    {0, true, true, true, true, false, true},    // date
    {-1, true, true, false, true, false, true},  // temperature
    {4, true, false, false, true, false, false}, // free text
    {2, true, true, false, true, false, false},  // two-line text
}};

// Two-line text input: digits, A..Z, a..z and space, 8 per line.
inline constexpr int kTwoLineChars = 8;
QString FilterTwoLineInput(const QString& typed);
// Text typed straight into the two-line memo: a line break goes after the
// eighth character of the first line; two lines of 8 at most.
QString TwoLineMemoText(const QString& typed);
QString JoinTwoLines(const QString& first, const QString& second);
std::array<QString, 2> SplitTwoLines(const QString& datastring);

// The cursor of the two line fields: field 0 is the first line, 1 the
// second. After a key (a character typed, Enter, an arrow, or the second
// line emptied) the cursor moves between the lines as the editor does.
struct TwoLineCursor {
    int field = 0;
    int column = 0;
    bool operator==(const TwoLineCursor&) const = default;
};
enum class TwoLineKey { Character, Enter, Right, Left, Down, Up, Emptied };
TwoLineCursor MoveTwoLineCursor(const QString& first, const QString& second, TwoLineCursor at,
                                TwoLineKey key);

// The item editor's rules as operations on the program model. Every option
// writes the current item of the selected program at once. An option the
// item's type does not offer (or that is disabled in its state) is refused:
// the function returns false and nothing changes.
class ItemEditor {
  public:
    explicit ItemEditor(ProgramModel& model) : m(model) {}

    int EditorType = AnimationEditor;
    // Number of entry effects (settings `mode` / `count`).
    int effectCount = 18;
    // The animation catalog of the run and the `LanguageIndex` it is looked
    // up with: animation positions and colour versions are checked against it.
    AnimationCatalog catalog;
    int languageIndex = 0;
    // Called after a text item's text, size or style changed, to re-render
    // its bitmaps.
    std::function<void(int index)> renderText;

    // Type buttons: drop a pending item, add a new one as pending. A time
    // item starts with the medium size pressed.
    bool prepareItem(int nameint);
    // An animation chosen in the list (1-based catalog position): replaces
    // the pending item when the position lies in the catalog and the program
    // holds fewer animations than `limit`. An empty name takes the catalog's.
    bool chooseAnimation(int position, const QString& name, int limit);
    void dropPending();
    // "OK": the pending item becomes a committed one, unless the program is
    // full.
    bool commit();
    // A click in a program's list: selects the program and the item.
    bool selectItem(ProgramKind kind, int index);

    bool setEffectPosition(int position);
    bool setSpeedPosition(int position); // 1..5
    bool setPausePosition(int position); // 1..5
    bool setStatic(bool on);
    bool setCross(bool shown);
    bool setInverse(bool on);
    // Offered only for an animation with a colour version (`ColorFlags`).
    bool setColourOption(bool yes);
    bool colourOptionOffered() const;
    bool setTextColour(int entry);  // 0 green, 1 white
    bool setCrossColour(int entry); // 0 green, 1 white
    // Free-text size box: position 0..3, -1 for no position.
    bool setSizeBoxPosition(int position);
    bool setSizeClass(SizeClass size);
    bool setBold(bool on);
    bool setItalic(bool on);
    bool setUnderline(bool on);
    // Refused when longer than a program file holds (kMaxItemText): the
    // window says so and keeps the text it had.
    bool setFreeText(const QString& text);
    bool setTwoLines(const QString& first, const QString& second);
    // Check marks: duty items always stay checked.
    bool setChecked(int index, bool checked);

    // Date window "OK" for item `index`: stores the window and puts its
    // prefix in front of the caption.
    void applyDateWindow(int index, const ItemDateWindow& window);
    // Ctrl-click: copies the window of `from` to `to` with its prefix.
    bool copyDateWindow(int from, int to);
    // "Cancle": removes the window of `index` and its caption prefix.
    bool removeDateWindow(int index);

    const EditorPanels& panels() const { return kEditorPanels[size_t(EditorType)]; }

  private:
    ProgramItem* current();
    const ProgramItem* current() const;
    // The current item when its option panels are usable: a text item
    // without text yet shows them greyed and disabled.
    ProgramItem* optionsItem();
    void textChanged();

    ProgramModel& m;
};

// The animation limit of a program from the settings file (`AniTotal`,
// `SpeAniTotal`).
int AnimationLimit(ProgramKind kind);
// The number of entry effects from the settings file (`mode` / `count`).
int EffectCount();

} // namespace cross
