#pragma once

#include <QString>
#include <array>
#include <cstdint>

namespace cross {

// A program in record form, as the animation picker builds it (up to 101
// items). Meanings and codes are those of the program table.
inline constexpr int kAnimationDataSlots = 101;

struct TheAnimationData {
    int32_t total = 0;
    std::array<uint8_t, kAnimationDataSlots> inmodeint{};
    std::array<uint8_t, kAnimationDataSlots> outmodeint{};
    std::array<uint8_t, kAnimationDataSlots> inspeed{};
    std::array<uint8_t, kAnimationDataSlots> stoptime{};
    std::array<uint8_t, kAnimationDataSlots> english_arabe{};
    std::array<uint8_t, kAnimationDataSlots> outspeed{};
    std::array<uint8_t, kAnimationDataSlots> nameint{};
    std::array<uint8_t, kAnimationDataSlots> showlab{};
    std::array<uint8_t, kAnimationDataSlots> showlab_1{};
    std::array<uint8_t, kAnimationDataSlots> Check_BB{};
    std::array<QString, kAnimationDataSlots> datastring;
    std::array<QString, kAnimationDataSlots> dirstr;
    std::array<int32_t, kAnimationDataSlots> fontItalic{};
    std::array<int32_t, kAnimationDataSlots> fontbold{};
    std::array<int32_t, kAnimationDataSlots> fontunderline{};
    std::array<int32_t, kAnimationDataSlots> fontsize{};
    std::array<int32_t, kAnimationDataSlots> Font5x7{};
    std::array<int32_t, kAnimationDataSlots> GBHDarray{};
    std::array<int32_t, kAnimationDataSlots> InfoColor{};
};

// The picker's program of all animations: animation i (1-based) with speed
// code 3, pause code 5, moving.
TheAnimationData AllAnimationsData(int count);

} // namespace cross
