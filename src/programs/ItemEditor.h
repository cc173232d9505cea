#pragma once

#include "programs/ProgramModel.h"
#include "render/AnimationCatalog.h"

#include <QString>
#include <array>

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
// The information type a type button adds; 0 for the animation button
// (its item is the animation chosen).
int NameintOfEditorType(int editorType);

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

// The options of an item the editing area offers, each written by
// `ItemEditor::setOption` with one value: a list or track-bar position, a
// yes (1) or no (0), a colour entry, or a size button.
enum class ItemOption {
    Effect,        // `lst2` position
    Speed,         // `inTb` 1..5
    Pause,         // `stoptb` 1..5
    Static,        // `rg1`
    Cross,         // `rg2`
    Inverse,       // `cxrdgrp1`
    ColourVersion, // `cxrdgrp2`
    TextColour,    // `img3` entry
    CrossColour,   // `img7` entry
    SizeBox,       // `cbb1` position, -1 none
    Size,          // the size buttons: 0 small, 1 medium, 2 large
    Bold,          // "B"
    Italic,        // "/"
    Underline,     // "U"
};

// How the preview follows an accepted edit.
enum class PreviewChange {
    Restart,  // the item's preview starts again
    InfoFile, // a date or time item plays its animation file
    Inverse,  // the inverse cross, without a restart
};
PreviewChange PreviewChangeOf(ItemOption option, int editorType);

// The item editor's rules as operations on the program model. Every option
// writes the current item of the selected program at once. An option the
// item's type does not offer (or that is disabled in its state) is refused:
// the function returns false and nothing changes. What the editing area
// shows is derived from the current item (EditorView.h).
class ItemEditor {
  public:
    explicit ItemEditor(ProgramModel& model) : m(model) {}

    const ProgramModel& model() const { return m; }

    // Number of entry effects (settings `mode` / `count`).
    int effectCount = 18;
    // The animation catalog of the run and the `LanguageIndex` it is looked
    // up with: animation positions and colour versions are checked against it.
    AnimationCatalog catalog;
    int languageIndex = 0;
    // Text items render their ten bitmaps at every change of their text,
    // size or style, no wider than this; 0 renders nothing (the rules alone).
    int textWidthLimit = 0;

    // `EditorType`: the type of the current item, pending or committed; the
    // type last asked for while there is none.
    int editorType() const;
    const ProgramItem* current() const;

    // Type buttons: drop a pending item, add a new one as pending. A time
    // item starts with the medium size pressed.
    bool prepareItem(int nameint);
    // An animation chosen in the list (1-based catalog position): replaces
    // the pending item when the position lies in the catalog and the program
    // holds fewer animations than `limit`. An empty name takes the catalog's.
    bool chooseAnimation(int position, const QString& name, int limit);
    void dropPending();
    // The editor shows a type without an item (a new program, a program
    // emptied): the first text typed or animation chosen prepares one.
    void showType(int editorType);
    // "OK": the pending item becomes a committed one, unless the program is
    // full or its text bitmaps cannot be written (`bitmapError` says why;
    // the item stays pending).
    bool commit(QString* bitmapError = nullptr);
    // A click in a program's list: selects the program and the item.
    bool selectItem(ProgramKind kind, int index);

    // One option of the current item (see ItemOption).
    bool setOption(ItemOption option, int value);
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
    // The free text as last typed when the sign could not show all of it
    // (the item keeps what fits); empty when nothing was cut.
    const QString& typedBeyondSign() const { return m_typedBeyondSign; }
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

    const EditorPanels& panels() const { return kEditorPanels[size_t(editorType())]; }
    // The free-text size box has its fourth entry, which the first free
    // text of the run adds.
    bool sizeBoxHasFourth() const { return m_sizeBoxFourth; }
    // The options are usable: a text item without text yet shows them greyed.
    bool optionsUsable() const;

  private:
    ProgramItem* editable();
    // The current item when its option panels are usable.
    ProgramItem* optionsItem();
    void textChanged();

    ProgramModel& m;
    int m_emptyType = AnimationEditor;
    bool m_sizeBoxFourth = false;
    QString m_typedBeyondSign;
};

// The animation limit of a program from the settings file (`AniTotal`,
// `SpeAniTotal`).
int AnimationLimit(ProgramKind kind);
// The number of entry effects from the settings file (`mode` / `count`).
int EffectCount();

} // namespace cross
