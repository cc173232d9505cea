#pragma once

#include <QString>
#include <array>
#include <string_view>

namespace cross {

// The fields of a program file's table, in order.
enum class FieldKind { Alpha, LongInteger, Logical, Graphic };

struct ProgramFieldDef {
    std::string_view name;
    FieldKind kind;
    int size; // maximum length of an alpha field
};

inline constexpr std::string_view kProgramTableName = "program";

inline constexpr std::array<ProgramFieldDef, 36> kProgramFields{{
    {"index", FieldKind::Alpha, 2},
    {"caption", FieldKind::Alpha, 50},
    {"text", FieldKind::Alpha, 200},
    {"dirtext", FieldKind::Alpha, 200},
    {"inmode", FieldKind::LongInteger, 0},
    {"outmode", FieldKind::LongInteger, 0},
    {"inspeed", FieldKind::LongInteger, 0},
    {"stoptime", FieldKind::LongInteger, 0},
    {"outspeed", FieldKind::LongInteger, 0},
    {"time", FieldKind::Alpha, 1},
    {"name", FieldKind::Alpha, 4},
    {"showlab", FieldKind::LongInteger, 0},
    {"fontsize", FieldKind::LongInteger, 0},
    {"fontbold", FieldKind::LongInteger, 0},
    {"fontitalic", FieldKind::LongInteger, 0},
    {"fontunderline", FieldKind::LongInteger, 0},
    {"Font5x7", FieldKind::LongInteger, 0},
    {"Picture1", FieldKind::Graphic, 0},
    {"Picture2", FieldKind::Graphic, 0},
    {"Picture3", FieldKind::Graphic, 0},
    {"Picture4", FieldKind::Graphic, 0},
    {"Picture5", FieldKind::Graphic, 0},
    {"Picture6", FieldKind::Graphic, 0},
    {"Picture7", FieldKind::Graphic, 0},
    {"Picture8", FieldKind::Graphic, 0},
    {"Picture9", FieldKind::Graphic, 0},
    {"Picture10", FieldKind::Graphic, 0},
    {"TimeSect", FieldKind::Alpha, 200},
    {"Bright", FieldKind::LongInteger, 0},
    {"flag", FieldKind::LongInteger, 0},
    {"date_time", FieldKind::Alpha, 200},
    {"dates", FieldKind::Alpha, 200},
    {"datee", FieldKind::Alpha, 200},
    {"Ctimeflag", FieldKind::LongInteger, 0},
    {"isyesorno", FieldKind::Logical, 0},
    {"GB_HDID", FieldKind::LongInteger, 0},
}};

// Column numbers used by the reader and writer.
enum ProgramField : int {
    FIndex,
    FCaption,
    FText,
    FDirtext,
    FInmode,
    FOutmode,
    FInspeed,
    FStoptime,
    FOutspeed,
    FTime,
    FName,
    FShowlab,
    FFontsize,
    FFontbold,
    FFontitalic,
    FFontunderline,
    FFont5x7,
    FPicture1,
    FTimeSect = FPicture1 + 10,
    FBright,
    FFlag,
    FDateTime,
    FDates,
    FDatee,
    FCtimeflag,
    FIsyesorno,
    FGbHdId,
};

// The longest item text a file holds (field `text`); the editor accepts no
// more, so the saved text and its bitmaps always describe the same thing.
inline constexpr int kMaxItemText = kProgramFields[FText].size;

// The CREATE TABLE statement of a program file.
QString ProgramTableSchema();

} // namespace cross
