#pragma once

#include <cstdint>

namespace cross {

// What the bytes of a program item mean: its information type and the
// fields that pack several values. Everything that reads or writes an item
// (editor, files, rendering, preview, command line) goes through these, so
// no mask is written twice. No dependencies: rendering uses it too.

// Information types (`nameint`). 1..136 is the catalog position of an
// animation (42 may also be a picture file); 137 is not used.
enum InfoType : uint8_t {
    PictureType = 42,
    LastAnimationType = 136,
    DateType = 138,
    TimeType = 139,
    TemperatureType = 140,
    FreeTextType = 141,
    TwoLineTextType = 146,
};

// An animation (or picture) item; 0 is no type at all.
constexpr bool IsAnimationCode(int nameint) {
    return nameint >= 1 && nameint <= LastAnimationType;
}
constexpr bool IsTextType(int nameint) {
    return nameint == FreeTextType || nameint == TwoLineTextType;
}
// Date, time and temperature: drawn by the sign itself, with a size class.
constexpr bool IsClockType(int nameint) {
    return nameint == DateType || nameint == TimeType || nameint == TemperatureType;
}

// `showlab`: low 4 bits the cross shown with the item, high 4 bits the size
// class of a date, time or temperature item.
enum class CrossOption : uint8_t { None = 0, Green = 1, White = 2 };
enum class SizeClass : uint8_t { Small = 2, Medium = 3, Large = 4 };

constexpr int CrossOptionOf(int showlab) {
    return showlab & 0x0F;
}
constexpr bool CrossShown(int showlab) {
    return CrossOptionOf(showlab) != 0;
}
constexpr uint8_t WithCrossOption(int showlab, CrossOption cross) {
    return uint8_t((showlab & 0xF0) | uint8_t(cross));
}
// The stored size class bits (2, 3, 4; 0 for items without one).
constexpr int SizeClassOf(int showlab) {
    return (showlab >> 4) & 0x0F;
}
constexpr uint8_t WithSizeClass(int showlab, SizeClass size) {
    return uint8_t((uint8_t(size) << 4) | (showlab & 0x0F));
}

// `fontbold`: low 4 bits bold, bit 4 (value 16) the "Inverser" option. The
// editor sets bit 4 only; the sign treats any of the high bits as inverse,
// and so does everything here.
constexpr bool IsBold(int fontbold) {
    return (fontbold & 0x0F) != 0;
}
constexpr int32_t WithBold(int fontbold, bool bold) {
    return int32_t((fontbold & ~0x0F) | (bold ? 1 : 0));
}
constexpr bool IsInverse(int fontbold) {
    return (fontbold & 0xF0) != 0;
}
constexpr int32_t WithInverse(int fontbold, bool inverse) {
    return int32_t(inverse ? (fontbold | 0x10) : (fontbold & ~0xF0));
}

// `InfoColor`: bit 0 text (or temperature) drawn white instead of green,
// bit 1 the cross drawn white.
constexpr bool WhiteText(int infoColor) {
    return (infoColor & 0x01) != 0;
}
constexpr bool WhiteCross(int infoColor) {
    return (infoColor & 0x02) != 0;
}
constexpr uint8_t WithWhiteText(int infoColor, bool white) {
    return uint8_t((infoColor & ~0x01) | (white ? 0x01 : 0));
}
constexpr uint8_t WithWhiteCross(int infoColor, bool white) {
    return uint8_t((infoColor & ~0x02) | (white ? 0x02 : 0));
}

// Program files. `inspeed` carries the static flag as 128; `Font5x7` carries
// `InfoColor` x 16 + `Font5x7`; `Bright` is the brightness mode x 16 + level.
constexpr int StoredSpeed(int inspeed, bool isStatic) {
    return inspeed + (isStatic ? 128 : 0);
}
constexpr uint8_t SpeedOfStored(int stored) {
    return uint8_t(stored & 0x7F);
}
constexpr bool StaticOfStored(int stored) {
    return (stored & 0x80) != 0;
}
constexpr int StoredFont5x7(int infoColor, int font5x7) {
    return infoColor * 16 + font5x7;
}
constexpr int32_t Font5x7OfStored(int stored) {
    return int32_t(stored % 16);
}
constexpr uint8_t InfoColorOfStored(int stored) {
    return uint8_t(stored / 16);
}
constexpr int32_t PackBright(int mode, int level) {
    return int32_t(mode * 16 + level);
}
constexpr int BrightModeOf(int bright) {
    return bright / 16;
}
constexpr int BrightLevelOf(int bright) {
    return bright % 16;
}

} // namespace cross
