/*
 * Builds and parses the bytes of one program-upload record from the header table in
 * ProgramRecord.h, so both directions share one set of field offsets. BuildProgramRecord appends
 * the header fields in table order, then the data, its ByteSum and the end bytes.
 * ParseProgramRecord first works out the data length from the type byte and serial, and from that
 * how many bytes the record needs. A compile-time check keeps the header table free of gaps.
 */
#include "link/ProgramRecord.h"

#include "link/FrameCodec.h"

namespace cross {
namespace {

inline constexpr int kBitmapPartBytes = 96;
inline constexpr int kHdBitmapPartBytes = 216;

// Bytes past the header for a record whose data is `dataLength` long.
constexpr int tailLength(int dataLength) {
    // A single record with one data byte has a tail of 4 bytes; a 96-byte bitmap part has 99.
    return dataLength + 1 + 2; // data, checksum, end bytes
}

uint8_t byteAt(const QByteArray& bytes, const RecordField& f) {
    return uint8_t(bytes.at(f.offset));
}

// The header fields follow each other without a gap, up to the data.
constexpr bool headerIsContiguous() {
    int at = 0;
    for (const RecordField& f : kProgramRecordHeader) {
        if (f.offset != at)
            return false;
        at += f.length;
    }
    return at == kProgramRecordDataOffset;
}
// Fails the build if a field is moved or resized without shifting the ones after it, since
// BuildProgramRecord appends fields one after the other.
static_assert(headerIsContiguous());

} // namespace

int BitmapPartBytes(const QByteArray& serial) {
    return serial.startsWith("HD") ? kHdBitmapPartBytes : kBitmapPartBytes;
}

QByteArray BuildProgramRecord(const ProgramRecord& r) {
    QByteArray out = kProgramRecordStart;
    // leftJustified with truncation pads a short value with zero bytes and cuts a long one, so the
    // serial always fills exactly its 10 bytes.
    out += r.serial.leftJustified(rec::Serial.length, '\0', true);
    out += char(r.item);
    out += r.dateWindow.leftJustified(rec::DateWindow.length, '\0', true);
    out += char(r.nonStop);
    out += QByteArray(rec::Reserved.length, '\0');
    // These nine bytes must keep the header table's order from Colour to Part.
    for (uint8_t b :
         {r.colour, r.disabled, r.entry, r.exit, r.speed, r.pause, r.cross, r.type, r.part})
        out += char(b);
    out += r.data;
    out += char(ByteSum(r.data));
    out += kProgramRecordEnd;
    return out;
}

std::optional<ParsedProgramRecord> ParseProgramRecord(const QByteArray& bytes) {
    if (bytes.size() < kProgramRecordDataOffset)
        return std::nullopt;
    ParsedProgramRecord p;
    ProgramRecord& r = p.record;
    // Serial and type are read first because the data length depends on them; both lie inside the
    // header whose length was just checked.
    r.serial = bytes.mid(rec::Serial.offset, rec::Serial.length);
    r.type = byteAt(bytes, rec::Type);
    const int dataLength = IsBitmapPartType(r.type) ? BitmapPartBytes(r.serial) : 1;
    // A non-HD bitmap part needs 41 + 96 + 1 + 2 = 140 bytes; any other type needs 41 + 1 + 1 + 2
    // = 45.
    p.length = kProgramRecordDataOffset + tailLength(dataLength);
    if (bytes.size() < p.length)
        return std::nullopt;
    r.item = byteAt(bytes, rec::Item);
    r.dateWindow = bytes.mid(rec::DateWindow.offset, rec::DateWindow.length);
    r.nonStop = byteAt(bytes, rec::NonStop);
    r.colour = byteAt(bytes, rec::Colour);
    r.disabled = byteAt(bytes, rec::Disabled);
    r.entry = byteAt(bytes, rec::Entry);
    r.exit = byteAt(bytes, rec::Exit);
    r.speed = byteAt(bytes, rec::Speed);
    r.pause = byteAt(bytes, rec::Pause);
    r.cross = byteAt(bytes, rec::Cross);
    r.part = byteAt(bytes, rec::Part);
    r.data = bytes.mid(kProgramRecordDataOffset, dataLength);
    p.checksum = uint8_t(bytes.at(kProgramRecordDataOffset + dataLength));
    // A wrong checksum or missing end bytes does not make parsing fail; both are returned for the
    // caller to judge.
    p.ended = bytes.mid(kProgramRecordDataOffset + dataLength + 1, kProgramRecordEnd.size()) ==
              kProgramRecordEnd;
    return p;
}

} // namespace cross
