/*
 * Builds the demonstration language form and hands its ownership to the caller.
 */
#include "settings/ui/SettingsDemos.h"

#include "settings/ui/LanguageWindow.h"

namespace cross {

std::unique_ptr<QWidget> DemoLanguageForm() {
    return std::make_unique<TlanguageForm>(QString());
}

} // namespace cross
