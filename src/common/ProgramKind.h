#pragma once

#include <cstdint>

namespace cross {

// Which of the two programs: the normal one, shown during the opening hours,
// or the duty one, tied to the special days. The values are those stored in
// files and settings (0 normal, 1 duty). Where "no program yet" or "no
// schedule" is meant, use std::optional<ProgramKind>, never a third value.
enum class ProgramKind : uint8_t { Normal = 0, Duty = 1 };

} // namespace cross
