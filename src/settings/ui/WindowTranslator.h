#pragma once

#include <QList>
#include <QPair>
#include <QString>

class QWidget;

namespace cross {

class IniDocument;

// Translates a window from section `Translations` by object names:
// W.Caption, W.C.Caption, W.C.Hint (W.C.hint for tool buttons) and
// W.C.Items.i (W.C.Columns.i for the column headers of a list view). A
// missing key shows the design text (what the control showed
// before its first translation, or what the program gave it since), never
// the previous language's.
void translateWindow(QWidget* window, const IniDocument& file);

// The texts of a window under the same keys, for the translators' template.
QList<QPair<QString, QString>> collectWindowTexts(QWidget* window);

} // namespace cross
