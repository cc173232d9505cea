#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace cross {

class ItemEditor;

// What the editing area (`Area_B`) shows for the current item of the
// selected program, pending or committed: which page, which controls are
// shown and usable, and the values they show. Every rule of the editor's
// panels is decided here once; the window only lays the answer out.
struct EditorView {
    // Whether the editor takes input at all: a program is being edited and
    // no exchange runs.
    bool editing = false;
    // Type buttons ("Animation" .. "2 lignes") usable (the two-line text's with the
    // others, so its items are not only those of program files); the
    // current item's type is the highlighted one (-1: none).
    bool typeButtons[6] = {};
    int highlightedType = -1;

    // The page of `pgc1`: the animation list `lst1` or the text page.
    bool animationPage = true;
    QStringList animationNames;
    int animationRow = -1;
    bool animationListEnabled = false;

    // The text page.
    bool sampleShown = false; // `memo1`: a date, time or temperature sample
    QString sampleText;
    bool hintShown = false; // `edt4`, the free text's hint
    bool textShown = false; // `Memo2`
    bool textEnabled = false;
    QString text;
    // A free text wider than the sign: the memo keeps what was typed, and
    // the hint says after which characters the sign stops (`text`, the part
    // of `typedText` the item holds).
    QString typedText;
    bool textCut = false;
    QString fontFamily;
    int fontPointSize = 9;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool twoLinesShown = false; // `edt5`, `edt6`
    QString firstLine;
    QString secondLine;
    bool sizeButtonsShown = false; // the small, medium and large size buttons
    int sizeButton = -1;
    bool styleShown = false; // the font size box and the bold, italic, underline buttons
    bool styleEnabled = false;
    int sizeBoxEntries = 3;
    int sizeBoxPosition = -1;
    bool coloursShown = false; // `img3`, `img7`
    int textColour = 0;
    int crossColour = 0;

    // The option panels.
    bool optionsEnabled = false; // a text item without text shows them greyed
    QStringList effects;         // `lst2`: the effects offered
    int effectPosition = -1;
    bool effectsEnabled = false;
    bool speedShown = false; // `inTb`
    bool speedEnabled = false;
    int speed = 3;
    bool pauseShown = false; // `stoptb`
    int pause = 3;
    bool staticShown = false; // `Pstatic`
    bool staticOn = false;
    bool crossShown = false; // `CrossOp` and `pnlInverSer`
    bool crossOn = false;
    bool inverseOn = false;
    bool colourShown = false; // `pnl20`
    bool colourEnabled = false;
    bool colourYes = true;

    bool okEnabled = false; // `OK`: a pending item can be committed
};

// The view of the editor's current item. `effectNames` are the entry
// effects of the settings; `now` gives the date sample.
EditorView EditorViewOf(const ItemEditor& editor, const QStringList& effectNames,
                        const QDateTime& now);

} // namespace cross
