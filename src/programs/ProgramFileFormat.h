#pragma once

#include <QString>
#include <QtGlobal>
#include <array>
#include <string_view>

namespace cross {

// The fields of a program file's table, in order.
enum class FieldKind { Alpha, LongInteger, Logical, Graphic };

// The values a number field may hold: what its item field takes without
// losing bits. A file with a number outside is refused, naming the field.
struct NumberRange {
    qint64 min = 0;
    qint64 max = 0;
};
inline constexpr NumberRange kByteRange{0, 255};
inline constexpr NumberRange kInt32Range{-2147483648LL, 2147483647LL};
inline constexpr NumberRange kStoredFont5x7Range{0, 255 * 16 + 15}; // InfoColor x 16 + Font5x7
inline constexpr NumberRange kFontSizeRange{0, 2147483647LL};
inline constexpr NumberRange kLogicalRange{0, 1};

struct ProgramFieldDef {
    std::string_view name;
    FieldKind kind;
    int size;          // maximum length of an alpha field
    NumberRange range; // number and logical fields
};

inline constexpr std::string_view kProgramTableName = "program";

inline constexpr std::array<ProgramFieldDef, 36> kProgramFields{{
    {"index", FieldKind::Alpha, 2, {}},
    {"caption", FieldKind::Alpha, 50, {}},
    {"text", FieldKind::Alpha, 200, {}},
    {"dirtext", FieldKind::Alpha, 200, {}},
    {"inmode", FieldKind::LongInteger, 0, kByteRange},
    {"outmode", FieldKind::LongInteger, 0, kByteRange},
    {"inspeed", FieldKind::LongInteger, 0, kByteRange},
    {"stoptime", FieldKind::LongInteger, 0, kByteRange},
    {"outspeed", FieldKind::LongInteger, 0, kByteRange},
    {"time", FieldKind::Alpha, 1, {}},
    {"name", FieldKind::Alpha, 4, {}},
    {"showlab", FieldKind::LongInteger, 0, kByteRange},
    {"fontsize", FieldKind::LongInteger, 0, kFontSizeRange},
    {"fontbold", FieldKind::LongInteger, 0, kInt32Range},
    {"fontitalic", FieldKind::LongInteger, 0, kInt32Range},
    {"fontunderline", FieldKind::LongInteger, 0, kInt32Range},
    {"Font5x7", FieldKind::LongInteger, 0, kStoredFont5x7Range},
    {"Picture1", FieldKind::Graphic, 0, {}},
    {"Picture2", FieldKind::Graphic, 0, {}},
    {"Picture3", FieldKind::Graphic, 0, {}},
    {"Picture4", FieldKind::Graphic, 0, {}},
    {"Picture5", FieldKind::Graphic, 0, {}},
    {"Picture6", FieldKind::Graphic, 0, {}},
    {"Picture7", FieldKind::Graphic, 0, {}},
    {"Picture8", FieldKind::Graphic, 0, {}},
    {"Picture9", FieldKind::Graphic, 0, {}},
    {"Picture10", FieldKind::Graphic, 0, {}},
    {"TimeSect", FieldKind::Alpha, 200, {}},
    {"Bright", FieldKind::LongInteger, 0, kInt32Range},
    {"flag", FieldKind::LongInteger, 0, kByteRange},
    {"date_time", FieldKind::Alpha, 200, {}},
    {"dates", FieldKind::Alpha, 200, {}},
    {"datee", FieldKind::Alpha, 200, {}},
    {"Ctimeflag", FieldKind::LongInteger, 0, kByteRange},
    {"isyesorno", FieldKind::Logical, 0, kLogicalRange},
    {"GB_HDID", FieldKind::LongInteger, 0, kInt32Range},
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

// A column after the fields: the item's text exactly as typed. The `text`
// field stores an empty text as "Texte" and blanks as "NULL", so neither a
// text "NULL" nor an empty one would come back as it was; readers that know
// this column take the text from it, older readers ignore it, and files
// without it read as before.
inline constexpr std::string_view kExactTextColumn = "exacttext";

// The longest item text a file holds (field `text`); the editor accepts no
// more, so the saved text and its bitmaps always describe the same thing.
inline constexpr int kMaxItemText = kProgramFields[FText].size;

// The CREATE TABLE statement of a program file.
QString ProgramTableSchema();

} // namespace cross
