/*
 * Builds the picker's default program: the first count slots, with count clamped to 0..101, name
 * animations 1..count with speed 3, pause 5 and Check_BB 0.
 */
#include "programs/AnimationData.h"

#include <algorithm>

namespace cross {

TheAnimationData AllAnimationsData(int count) {
    TheAnimationData data;
    data.total = std::clamp(count, 0, kAnimationDataSlots);
    for (int i = 0; i < data.total; ++i) {
        const auto s = size_t(i);
        data.nameint[s] = uint8_t(i + 1);
        data.inspeed[s] = 3;
        data.stoptime[s] = 5;
        data.Check_BB[s] = 0;
    }
    return data;
}

} // namespace cross
