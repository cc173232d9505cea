#pragma once

#include <QWidget>
#include <memory>

namespace cross {

// The brightness windows with demonstration data, for screenshots; each
// owns a settings file in a temporary folder.

// "Luminosite" with the normal program at the manual level "Normale".
std::unique_ptr<QWidget> DemoBrightform();
// The chooser with the normal program at the manual level "Forte".
std::unique_ptr<QWidget> DemoNewBright();
// The main window's four quick buttons, automatic highlighted.
std::unique_ptr<QWidget> DemoQuickBrightness();

} // namespace cross
