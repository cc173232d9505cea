#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class QWidget;

namespace cross {

class IniDocument;

// Translates a window from section `Translations` by object names:
// W.Caption, W.C.Caption, W.C.Hint (W.C.hint for tool buttons) and
// W.C.Items.i (W.C.Columns.i for the column headers of a list view). A
// missing key shows the design text (what the control showed
// before its first translation, or what the program gave it since), never
// the previous language's. Afterwards every menu of the window has its
// mnemonics (see below).
void translateWindow(QWidget* window, const IniDocument& file);

// Gives each entry of the window's menu bar and menus that has none a
// mnemonic ("&Tools"): the first letter, preferably one starting a word, that
// no other entry of the same menu uses. A caption that brings its own "&"
// keeps it, so a translator can choose.
void giveMenusMnemonics(QWidget* window);
// The same over a list of captions; returns them with their mnemonics.
QStringList withMnemonics(const QStringList& captions);

// The texts of a window under the same keys, for the translators' template.
QList<QPair<QString, QString>> collectWindowTexts(QWidget* window);

} // namespace cross
