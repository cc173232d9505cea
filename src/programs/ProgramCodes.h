#pragma once

#include "common/ItemFields.h"
#include "common/ProgramKind.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace cross {

// Slots of a program table: items use 0..43, slot 44 is the exchange slot.
inline constexpr int kProgramSlots = 45;
inline constexpr int kExchangeSlot = 44;
inline constexpr int kMaxNormalItems = 44;
inline constexpr int kMaxDutyItems = 6;

inline int MaxItems(ProgramKind kind) {
    return kind == ProgramKind::Duty ? kMaxDutyItems : kMaxNormalItems;
}

struct InfoTypeRow {
    uint8_t code;
    std::string_view caption; // type chooser caption, also the item's datastring
};
inline constexpr std::array kInfoTypes{
    InfoTypeRow{DateType, "Date"},
    InfoTypeRow{TimeType, "Heure"},
    InfoTypeRow{TemperatureType, "Temperature"},
    InfoTypeRow{FreeTextType, "Texte"},
    InfoTypeRow{TwoLineTextType, "Text2"},
};
// The chooser caption of an information type; "Animation" for the catalog.
QString TypeCaption(int nameint);

// Effect list position <-> effect code: position p gives p + 1, except 16,
// which gives 18 (17 is never produced).
int EffectCodeFromPosition(int position);
int PositionFromEffectCode(int code);

// Track-bar positions 1..5 and the stored speed and pause codes.
inline constexpr std::array<uint8_t, 5> kSpeedOfPosition{7, 5, 3, 2, 1};
inline constexpr std::array<uint8_t, 5> kPauseOfPosition{1, 3, 5, 7, 9};
// style 0: `inspeed` -> position; style 1: `stoptime` -> position. A code
// outside the tables (a damaged file) shows as the middle position 3.
int Speedchange(int style, int speed);

// Display family of a serial: 0 FP, 1 GB, 2 HD, 3 BC.
int FamilyOfSerial(const QString& serial);
// The family whose displays take the FP animation lists.
inline constexpr int kFpFamily = 0;
// "FP", "GB", "HD", "BC"; "HD" for an unknown family.
QString FamilyFolderName(int family);
// The family a folder name ("FP", "GB", "HD", "BC") stands for.
std::optional<int> FamilyOfFolderName(const QString& name);
// The one family all of `serials` belong to; none when the list is empty or
// the families differ.
std::optional<int> CommonFamily(const QStringList& serials);

// The bitmap model a display uses, from its serial (the models and their
// bitmap paths are rendering's: render/RenderModels.h).
QString BitmapModelOfSerial(const QString& serial);

// Size codes: showlab_1 from fontsize when a program file is read.
std::optional<uint8_t> SizeCodeOfClassFontSize(uint32_t fontsize);
std::optional<uint8_t> SizeCodeOfTextFontSize(uint32_t fontsize);

} // namespace cross
