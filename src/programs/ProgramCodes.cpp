/*
 * Maps between stored item codes and what the editor, the description and the file handling use:
 * type captions, effect list positions, slider positions, display families from serial prefixes
 * and folder names, bitmap models and font size codes. Each lookup is a linear scan over a
 * constexpr table. Where no row matches, it gives a fixed fallback or an empty optional.
 */
#include "programs/ProgramCodes.h"

#include "settings/SettingsKeys.h"

#include <QStringList>

namespace cross {
namespace {

struct FamilyRow {
    std::string_view prefix;
    int family;
};
// Keyed by the first three characters of a serial; a prefix not listed falls to kOtherFamily. GB0
// and GB1 are family 1, while GB2 and GB3 are family 2.
inline constexpr std::array kFamilies{
    FamilyRow{"FP0", 0}, FamilyRow{"FP1", 0}, FamilyRow{"FP2", 0}, FamilyRow{"FP3", 0},
    FamilyRow{"GB0", 1}, FamilyRow{"GB1", 1}, FamilyRow{"LD0", 2}, FamilyRow{"LD1", 2},
    FamilyRow{"LD2", 2}, FamilyRow{"LD3", 2}, FamilyRow{"HD1", 2}, FamilyRow{"HD2", 2},
    FamilyRow{"HD3", 2}, FamilyRow{"HD4", 2}, FamilyRow{"GB2", 2}, FamilyRow{"GB3", 2},
    FamilyRow{"CF0", 2},
};
inline constexpr int kOtherFamily = 3;
// Indexed by family number, so family 2 gives "HD" and family 3 gives "BC".
inline constexpr std::array<std::string_view, 4> kFamilyFolders{"FP", "GB", "HD", "BC"};

struct SizeRow {
    uint32_t fontsize;
    uint8_t code;
};
// Date, time and temperature size classes.
inline constexpr std::array kClassSizes{
    SizeRow{0, 0},
    SizeRow{9, 32},
    SizeRow{12, 48},
    SizeRow{16, 64},
};
// Free and two-line text font sizes.
inline constexpr std::array kTextSizes{
    SizeRow{8, 80},   SizeRow{9, 96},   SizeRow{10, 112}, SizeRow{12, 128},
    SizeRow{14, 144}, SizeRow{16, 144}, SizeRow{17, 160},
};

// Displays that use another model's text bitmap.
struct BitmapAlias {
    std::string_view serialPart;
    std::string_view model;
};
// Checked in order with contains() on the whole serial, so the first part found anywhere in it
// wins; a serial containing "GB3" gives "LD1".
inline constexpr std::array kBitmapAliases{
    BitmapAlias{"BC0", "LD0"},
    BitmapAlias{"GB2", "LD0"},
    BitmapAlias{"GB3", "LD1"},
};

// The first row whose fontsize matches gives the code; nullopt tells the caller the size is not in
// the table.
template <typename Rows> std::optional<uint8_t> sizeCode(const Rows& rows, uint32_t fontsize) {
    for (const auto& r : rows)
        if (r.fontsize == fontsize)
            return r.code;
    return std::nullopt;
}

} // namespace

QString TypeCaption(int nameint) {
    for (const auto& row : kInfoTypes)
        if (row.code == nameint)
            return qs(row.caption);
    // Any code not in kInfoTypes is shown as an animation.
    return QStringLiteral("Animation");
}

int EffectCodeFromPosition(int position) {
    // Position 5 gives code 6, and position 16 gives code 18.
    return position == 16 ? 18 : position + 1;
}

// Code 18 gives position 16; any other code gives code - 1.
int PositionFromEffectCode(int code) {
    return code == 18 ? 16 : code - 1;
}

int Speedchange(int style, int speed) {
    // Style 0 selects the speed table; any other style selects the pause table. The result is the
    // 1-based index: inspeed 7 gives position 1 and stoptime 9 gives 5.
    const auto& table = style == 0 ? kSpeedOfPosition : kPauseOfPosition;
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i] == speed)
            return int(i) + 1;
    return 3;
}

int FamilyOfSerial(const QString& serial) {
    // A serial shorter than three characters keeps its whole text, which matches no row and gives
    // family 3.
    const QString prefix = serial.left(3);
    for (const auto& row : kFamilies)
        if (prefix == qs(row.prefix))
            return row.family;
    return kOtherFamily;
}

QString FamilyFolderName(int family) {
    // A family outside 0..3 falls back to the "HD" folder at index 2.
    if (family < 0 || family >= int(kFamilyFolders.size()))
        return qs(kFamilyFolders[2]);
    return qs(kFamilyFolders[size_t(family)]);
}

std::optional<int> FamilyOfFolderName(const QString& name) {
    for (size_t f = 0; f < kFamilyFolders.size(); ++f)
        if (name == qs(kFamilyFolders[f]))
            return int(f);
    return std::nullopt;
}

std::optional<int> CommonFamily(const QStringList& serials) {
    // Stays empty until the first serial, so an empty list returns nullopt. For example, serials
    // of families 0 and 1 return nullopt at the second one.
    std::optional<int> family;
    for (const QString& serial : serials) {
        const int f = FamilyOfSerial(serial);
        if (family && *family != f)
            return std::nullopt;
        family = f;
    }
    return family;
}

QString BitmapModelOfSerial(const QString& serial) {
    for (const auto& alias : kBitmapAliases)
        if (serial.contains(qs(alias.serialPart)))
            return qs(alias.model);
    // Without an alias, the model is the serial's first three characters.
    return serial.left(3);
}

std::optional<uint8_t> SizeCodeOfClassFontSize(uint32_t fontsize) {
    return sizeCode(kClassSizes, fontsize);
}

// Both 14 and 16 give 144, so code 144 does not tell those two sizes apart.
std::optional<uint8_t> SizeCodeOfTextFontSize(uint32_t fontsize) {
    return sizeCode(kTextSizes, fontsize);
}

} // namespace cross
