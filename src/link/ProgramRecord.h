#pragma once

#include <QByteArray>
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace cross {

// One item record of a program upload as it goes on the line. The uploader
// builds records and the simulated sign parses them from this one layout,
// so the two cannot disagree.

// A field before the data: its name (as the simulator's log calls it), its
// offset in the record and its length in bytes.
struct RecordField {
    std::string_view name;
    int offset;
    int length;
};

namespace rec {
inline constexpr RecordField Start{"start", 0, 2};             // 0xFF 0x00
inline constexpr RecordField Serial{"serial", 2, 10};          // the display's serial, ASCII
inline constexpr RecordField Item{"item", 12, 1};              // from 1 (normal) or 100 (duty)
inline constexpr RecordField DateWindow{"dateWindow", 13, 15}; // `Tanswer`: flag, 14 packed bytes
inline constexpr RecordField NonStop{"nonStop", 28, 1};        // `Ctimeflag`
inline constexpr RecordField Reserved{"reserved", 29, 3};      // 0x00 0x00 0x00
inline constexpr RecordField Colour{"colour", 32, 1};          // see ColourByte
inline constexpr RecordField Disabled{"disabled", 33, 1};      // 1: the item's check mark is off
inline constexpr RecordField Entry{"entry", 34, 1};            // entry effect
inline constexpr RecordField Exit{"exit", 35, 1};              // exit effect
inline constexpr RecordField Speed{"speed", 36, 1};            // see SpeedByte
inline constexpr RecordField Pause{"pause", 37, 1};            // `stoptime`
inline constexpr RecordField Cross{"cross", 38, 1};            // `showlab`
inline constexpr RecordField Type{"type", 39, 1};              // see RecordType
inline constexpr RecordField Part{"part", 40, 1};              // see PartByte
} // namespace rec

inline constexpr std::array kProgramRecordHeader{
    rec::Start,    rec::Serial, rec::Item,     rec::DateWindow, rec::NonStop,
    rec::Reserved, rec::Colour, rec::Disabled, rec::Entry,      rec::Exit,
    rec::Speed,    rec::Pause,  rec::Cross,    rec::Type,       rec::Part,
};
// The data follows the part byte; then its ByteSum, then the end bytes.
inline constexpr int kProgramRecordDataOffset = rec::Part.offset + rec::Part.length;
inline const QByteArray kProgramRecordStart = QByteArrayLiteral("\xFF\x00");
inline const QByteArray kProgramRecordEnd = QByteArrayLiteral("\xFF\x27");

// Type bytes besides the animation codes.
namespace RecordType {
inline constexpr uint8_t Date = 0xF2;
inline constexpr uint8_t Time = 0xF3;
inline constexpr uint8_t Temperature = 0xF4;
inline constexpr uint8_t BitmapParts = 0xF5;     // a text of up to 8 parts
inline constexpr uint8_t FirstEightParts = 0xF6; // parts 0..7 of a longer text
inline constexpr uint8_t FurtherParts = 0xF7;    // its parts 8.., under the next item number
} // namespace RecordType

constexpr bool IsBitmapPartType(uint8_t type) {
    return type >= RecordType::BitmapParts && type <= RecordType::FurtherParts;
}

// The part byte of a single record, and of part `index` of a text cut into
// `parts` parts.
inline constexpr uint8_t kSingleRecordPart = 0x01;
constexpr uint8_t PartByte(int parts, int index) {
    return uint8_t((parts * 16 + index) & 0xFF);
}

// The bytes of one bitmap part: 216 for a display whose serial starts with
// "HD", 96 for every other.
int BitmapPartBytes(const QByteArray& serial);

// The speed byte: the speed code in bits 0..3, bit 6 for the inverse option,
// bit 7 for a static item.
constexpr uint8_t SpeedByte(int speedCode, bool inverse, bool isStatic) {
    return uint8_t((speedCode & 0x0F) | (inverse ? 0x40 : 0) | (isStatic ? 0x80 : 0));
}
// The colour byte: the animation's colour value in bits 0..6, bit 7 for a
// text (or temperature) shown white.
constexpr uint8_t ColourByte(int colourValue, bool whiteText) {
    return uint8_t((colourValue & 0x7F) | (whiteText ? 0x80 : 0));
}

struct ProgramRecord {
    QByteArray serial; // 10 bytes
    uint8_t item = 0;
    QByteArray dateWindow; // 15 bytes
    uint8_t nonStop = 0;
    uint8_t colour = 0;
    uint8_t disabled = 0;
    uint8_t entry = 0;
    uint8_t exit = 0;
    uint8_t speed = 0;
    uint8_t pause = 0;
    uint8_t cross = 0;
    uint8_t type = 0;
    uint8_t part = kSingleRecordPart;
    QByteArray data; // a single record: one byte, its type byte; or a bitmap part

    bool operator==(const ProgramRecord&) const = default;
};

// The record's bytes: the header, the data, its ByteSum, the end bytes. The
// sign answers the ByteSum.
QByteArray BuildProgramRecord(const ProgramRecord& record);

struct ParsedProgramRecord {
    ProgramRecord record;
    uint8_t checksum = 0; // as sent
    bool ended = false;   // the end bytes were there
    int length = 0;       // bytes the record took
};
// The record at the head of `bytes`, its data length taken from its type
// byte and serial; nullopt while bytes are missing.
std::optional<ParsedProgramRecord> ParseProgramRecord(const QByteArray& bytes);

} // namespace cross
