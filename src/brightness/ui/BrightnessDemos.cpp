/*
 * Builds the three brightness windows over demonstration settings for screenshots. Each function
 * writes a choice into a fresh Kept<DemoFolder> through QuickBrightnessButton and builds the
 * window on that folder's settings file for the normal program. It then hands every helper object
 * to keepWith with the window.
 */
#include "brightness/ui/BrightnessDemos.h"

#include "brightness/ui/BrightnessButtons.h"
#include "brightness/ui/BrightnessWindows.h"
#include "link/SendDatabase.h"
#include "settings/ui/DemoFolder.h"
#include "settings/ui/Kept.h"

namespace cross {

namespace {

// A settings file with the normal program's brightness at `index`.
Kept<DemoFolder>* demoData(int index) {
    auto* data = new Kept<DemoFolder>();
    QuickBrightnessButton(index, ProgramKind::Normal, data->value.settings());
    return data;
}

} // namespace

std::unique_ptr<QWidget> DemoBrightform() {
    // Index 2 is the normal level in the button order.
    auto* data = demoData(2);
    auto w = std::make_unique<BrightnessWindow>(data->value.settings(), ProgramKind::Normal);
    data->keepWith(w.get());
    return w;
}

std::unique_ptr<QWidget> DemoNewBright() {
    auto* data = demoData(3);
    auto* send = new Kept<SendDatabase>();
    auto* chooser = new Kept<BrightnessChooser>(data->value.settings(), ProgramKind::Normal);
    // The chooser is loaded before the window is built, as the window expects.
    chooser->value.FormShow();
    auto w = std::make_unique<BrightnessChooserWindow>(chooser->value, send->value);
    data->keepWith(w.get());
    send->keepWith(w.get());
    chooser->keepWith(w.get());
    return w;
}

std::unique_ptr<QWidget> DemoQuickBrightness() {
    // Index 0 is automatic, so that button is highlighted at start.
    auto* data = demoData(0);
    auto w = std::make_unique<QuickBrightnessButtons>(data->value.settings(),
                                                      [] { return ProgramKind::Normal; });
    w->setObjectName(QStringLiteral("QuickBrightness"));
    w->setWindowTitle(QStringLiteral("Luminosité"));
    data->keepWith(w.get());
    return w;
}

} // namespace cross
