/*
 * Builds a display selection window over four made-up displays, for screenshots.
 */
#include "send/ui/SendDemos.h"

#include "send/DisplaySelection.h"
#include "send/ui/DisplaySelectionWindow.h"
#include "settings/ui/Kept.h"

namespace cross {

std::unique_ptr<QWidget> DemoRegeditShow() {
    // The window holds only a reference to the selection, so the selection lives on the heap and
    // is handed to keepWith along with the window.
    auto* selection = new Kept<DisplaySelection>();
    QList<KnownDisplay> displays;
    for (const char* serial : {"LD010-0006", "LD010-0007", "LD110-0002", "GB010-0003"}) {
        KnownDisplay d;
        d.serial = QLatin1String(serial);
        d.usable = true;
        // Using is set only on the two serials that begin with "LD0".
        d.Using = d.serial.startsWith(QLatin1String("LD0"));
        displays << d;
    }
    selection->value.Load(displays);
    selection->value.setSyncAnswer(true);
    auto w = std::make_unique<TFRegeditShow>(selection->value);
    selection->keepWith(w.get());
    return w;
}

} // namespace cross
