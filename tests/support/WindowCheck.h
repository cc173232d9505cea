#pragma once

#include "settings/ui/WindowTranslator.h"

#include <QSize>
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <memory>

class QWidget;

namespace crosstest {

// What a user would see as broken in a shown window: a label or button
// narrower than its text, or two visible controls of the same parent that
// overlap. One line per problem, empty when the window looks right.
QStringList layoutProblems(QWidget* window);

// Renders a shown window to "<name>.png" in $CROSSDESK_SCREENSHOTS when that
// is set (to look at), and returns the picture's size in any case.
QSize renderWindow(QWidget* window, const QString& name);

// A window built on its own with demonstration data, and its name.
struct DemoWindow {
    const char* name;
    std::unique_ptr<QWidget> (*make)();
};
// Shows each one, expects no layout problem and renders it; then the same
// in each shipped translation ("<name>_<language>").
void expectDemosLookRight(std::initializer_list<DemoWindow> demos);

// The caption of a button, check box, menu entry or label as the user reads
// it, without the "&" that marks its Alt+letter key.
template <typename Control> QString shownText(const Control* control) {
    return cross::withoutMnemonic(control->text());
}

// Clicks the item `text` of the open picker (the active popup). False when
// no popup is open or it has no such item.
bool pickFromPopup(const QString& text);

} // namespace crosstest
