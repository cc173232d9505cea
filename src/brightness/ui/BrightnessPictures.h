#pragma once

#include <QPixmap>

namespace cross {

// The pictures of the four brightness buttons (0 automatic, 1 low,
// 2 normal, 3 high): a sun whose size and rays grow with the level, an "A"
// on the automatic one. The highlighted set is coloured on a framed
// background, the plain set grey.
QPixmap BrightnessPicture(int index, bool highlighted, int size = 48);

} // namespace cross
