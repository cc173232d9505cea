#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

namespace cross {

class IniDocument;

// Translates a window from section `Translations` by object names:
// W.Caption, W.C.Caption, W.C.Hint (W.C.hint for tool buttons) and
// W.C.Items.i (W.C.Columns.i for the column headers of a list view). A
// missing key shows the design text (what the control showed
// before its first translation, or what the program gave it since), never
// the previous language's. Afterwards the window's menus and buttons have
// their mnemonics (see below).
void translateWindow(QWidget* window, const IniDocument& file);

// Gives a mnemonic ("&Tools") to each caption of the window that has none:
// the first letter, preferably one starting a word, that no other caption of
// the same group uses. One group is the menu bar's titles with the window's
// buttons, check boxes, radio buttons and labels that have a buddy (they
// share the Alt+letter keys); each menu is a group of its own. A titled group
// of radio buttons takes its key on its title, its choices none. Captions
// without a word (an icon's, "?", "+", a number) and hidden controls that
// only carry a text get none. A caption that brings its own "&" keeps it, so
// a translator can choose.
void giveMnemonics(QWidget* window);
// The same over a list of captions; returns them with their mnemonics.
QStringList withMnemonics(const QStringList& captions);
// The Alt+letter key of a caption (lower case): the character after its
// single "&"; none without one ("&&" shows an ampersand).
std::optional<QChar> mnemonicOf(const QString& caption);
// A caption as the user reads it, without the "&" of its mnemonic ("&&"
// shows one ampersand).
QString withoutMnemonic(const QString& caption);

// The texts of a window under the same keys, for the translators' template:
// as they read, without mnemonics.
QList<QPair<QString, QString>> collectWindowTexts(QWidget* window);

} // namespace cross
