/*
 * Checks that BuildProgramRecord and ParseProgramRecord share one byte layout. A record built from
 * its fields gives a fixed byte string, and parsing that string gives back an equal record with
 * the bytes consumed and the checksum. The byte-packing helpers are checked with worked values.
 */
#include "link/ProgramRecord.h"
#include "link/FrameCodec.h"

#include <gtest/gtest.h>

using namespace cross;

// A date item sent as item 2 to LD010-0006: window of zeros, non-stop, entry
// effect 3, speed 3, pause 5, green cross at size class 2. Built and parsed
// through the one layout.
TEST(ProgramRecord, DateItemRecordRoundTrips) {
    ProgramRecord r;
    r.serial = QByteArrayLiteral("LD010-0006");
    r.item = 2;
    r.dateWindow = QByteArray(15, '\0');
    r.nonStop = 1;
    r.entry = 3;
    r.speed = SpeedByte(3, false, false);
    r.pause = 5;
    r.cross = 0x21;
    r.type = RecordType::Date;
    r.data = QByteArray(1, char(RecordType::Date));
    const QByteArray bytes = BuildProgramRecord(r);
    EXPECT_EQ(HexBytes(bytes), "FF 00 4C 44 30 31 30 2D 30 30 30 36 02 00 00 00 00 00 00 00 00 00 "
                               "00 00 00 00 00 00 01 00 00 00 00 00 03 00 03 05 21 F2 01 F2 F2 FF "
                               "27");

    // One byte short of the 45-byte record must not parse at all.
    EXPECT_FALSE(ParseProgramRecord(bytes.left(44)));
    // A trailing extra byte is left unread, so the reported length stays 45.
    const auto parsed = ParseProgramRecord(bytes + QByteArrayLiteral("\x55"));
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->record, r);
    EXPECT_EQ(parsed->length, 45);
    EXPECT_EQ(parsed->checksum, 0xF2);
    EXPECT_TRUE(parsed->ended);
}

TEST(ProgramRecord, BitmapPartsTakeTheirSizeFromTheSerial) {
    // The parser has to take the data size from the serial: 216 bytes for this HD serial, 96 for
    // the GB one.
    for (const auto& [serial, size] : {std::pair{"HD112-3456", 216}, {"GB312-3456", 96}}) {
        ProgramRecord r;
        r.serial = QByteArray(serial);
        r.type = RecordType::FurtherParts;
        r.part = PartByte(10, 9);
        r.data = QByteArray(size, char(0x81));
        const QByteArray bytes = BuildProgramRecord(r);
        const auto parsed = ParseProgramRecord(bytes);
        ASSERT_TRUE(parsed) << serial;
        EXPECT_EQ(parsed->record.data.size(), size) << serial;
        // PartByte puts its first value in the high nibble, so 10 and 9 give 0xA9.
        EXPECT_EQ(parsed->record.part, 0xA9);
        EXPECT_EQ(parsed->length, bytes.size());
    }
    EXPECT_EQ(SpeedByte(7, true, true), 0xC7);
    EXPECT_EQ(ColourByte(0, true), 0x80);
    EXPECT_EQ(PartByte(17, 3), 0x13); // modulo 256
}
