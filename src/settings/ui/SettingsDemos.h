#pragma once

#include <QWidget>
#include <memory>

namespace cross {

// The settings windows with demonstration data, for screenshots.

// The Port window over three known displays (in a temporary folder), a
// link that is never used and two serial devices for manual mode.
std::unique_ptr<QWidget> DemoSetform();
// The language chooser over the installed translation files.
std::unique_ptr<QWidget> DemoLanguageForm();

} // namespace cross
