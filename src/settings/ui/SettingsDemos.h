#pragma once

#include <QWidget>
#include <memory>

namespace cross {

// The settings windows with demonstration data, for screenshots.

// The language chooser over the installed translation files.
std::unique_ptr<QWidget> DemoLanguageForm();

} // namespace cross
