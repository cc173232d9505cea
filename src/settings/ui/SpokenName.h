#pragma once

#include <string_view>

class QWidget;

namespace cross {

// What a screen reader says for a control that shows no caption of its own:
// a message of the language files, numbered with `number` (its %1) when
// that is above zero. The key stays with the control, so the name follows
// every later change of language.
void SetSpokenName(QWidget* control, std::string_view messageKey, int number = 0);

// Says every spoken name of `window` again in the messages now loaded.
void ApplySpokenNames(QWidget* window);

} // namespace cross
