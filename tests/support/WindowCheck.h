#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

class QWidget;

namespace crosstest {

// What a user would see as broken in a shown window: a label or button
// narrower than its text, or two visible controls of the same parent that
// overlap. One line per problem, empty when the window looks right.
QStringList layoutProblems(QWidget* window);

// Renders a shown window to "<name>.png" in $CROSSDESK_SCREENSHOTS when that
// is set (to look at), and returns the picture's size in any case.
QSize renderWindow(QWidget* window, const QString& name);

// Clicks the item `text` of the open picker (the active popup). False when
// no popup is open or it has no such item.
bool pickFromPopup(const QString& text);

} // namespace crosstest
