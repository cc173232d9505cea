#pragma once

namespace cross {

class Desk;

// A small program of each kind of item (texts, clock, date, temperature,
// an animation) in both programs, made through the run's commands as a user
// would:
// for screenshots, the README and the preview measurements. The normal
// program ends up selected, on its first item.
void LoadDemoProgram(Desk& desk);

} // namespace cross
