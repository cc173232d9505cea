/*
 * Checks the sign link's byte-level framing against fixed byte strings: the CRC, the escaping of
 * reserved bytes, service frames (flag-delimited, length-prefixed, CRC-protected) and unescaped
 * command frames with their byte sum. Expected frames are written as hex, so any change to layout,
 * byte order or escaping shows up as a byte mismatch.
 */
#include "link/FrameCodec.h"

#include <gtest/gtest.h>

using namespace cross;

namespace {
QByteArray hex(const char* h) {
    return QByteArray::fromHex(h);
}
} // namespace

TEST(FrameCodec, CrcCheckValue) {
    // 0x31C3 is the usual check value of the CRC-16/XMODEM variant for this input, and an empty
    // input leaves the CRC at zero.
    EXPECT_EQ(Crc16Of("123456789"), 0x31C3);
    EXPECT_EQ(Crc16Of(QByteArray()), 0x0000);
}

TEST(FrameCodec, EscapeTable) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"7D", "7DE1"},
        {"7E", "7DE2"},
        {"55", "7DE3"},
        {"FF", "7DE4"},
        {"F0", "7DE5"},
        {"A5", "7DE6"},
        {"A6", "7DE7"},
        {"7DE1", "7DE1E1"}, // the escape byte is itself escaped, the next
                            // copied
        {"0102E1E7", "0102E1E7"},
        {"", ""},
    };
    // Each reserved byte becomes 7D followed by its own code. Bytes that are not reserved, such as
    // E1 and E7, pass through unchanged, even though they are escape codes.
    for (const Case& c : cases)
        EXPECT_EQ(EscapeFrame(hex(c.in)).toHex(), hex(c.out).toHex()) << c.in;
}

TEST(FrameCodec, ServiceFrames) {
    EXPECT_EQ(BuildServiceFrame("LD010-0006", 0xE4), hex("7E014C443031302D30303036E40000162B7E"));
    const QByteArray start = BuildServiceFrame("LD010-0006", 0xE1);
    // FD and DB are not reserved, so the E1 frame needs no escaping and keeps the same 18 bytes as
    // the E4 frame above.
    EXPECT_TRUE(start.endsWith(hex("FDDB7E")));
    EXPECT_EQ(start.size(), 18);
}

TEST(FrameCodec, ServiceFrameCarriesLengthAndEscapesCrc) {
    // Payload of 0x0102 bytes: length bytes 01 02, high first.
    const QByteArray payload(0x0102, 'a');
    const QByteArray frame = BuildServiceFrame("LD010-0006", 0xE5, payload);
    EXPECT_EQ(frame.mid(13, 2), hex("0102"));
    // No reserved byte appears between the two flags.
    const QByteArray inner = frame.mid(1, frame.size() - 2);
    // 7D is skipped because it legitimately opens every escape pair.
    for (const EscapeRule& r : kEscapeTable) {
        if (r.byte == 0x7D)
            continue;
        EXPECT_FALSE(inner.contains(char(r.byte))) << int(r.byte);
    }
    // A body whose CRC needs escaping: search payloads until one does.
    for (int i = 0; i < 256; ++i) {
        // This mirrors what the CRC covers: everything after the opening flag up to the end of the
        // payload, before escaping.
        QByteArray body = hex("014C443031302D30303036E50001") + char(i);
        const uint16_t crc = Crc16Of(body);
        const uint8_t lo = crc & 0xFF;
        if (lo != 0x7E)
            continue;
        const QByteArray f = BuildServiceFrame("LD010-0006", 0xE5, QByteArray(1, char(i)));
        // The low CRC byte comes last, just before the closing flag, and a 7E there must be sent
        // as 7D E2.
        EXPECT_TRUE(f.endsWith(hex("7DE27E")));
        return;
    }
    ADD_FAILURE() << "no one-byte payload gives a CRC low byte of 0x7E";
}

TEST(FrameCodec, CommandFrameAndByteSum) {
    // Command frames carry no flags, length or CRC, and FF goes out unescaped.
    EXPECT_EQ(BuildCommandFrame("LD010-0006", 0xDC, hex("30FF")),
              hex("FF004C443031302D30303036DC30FF"));
    EXPECT_EQ(ByteSum(QByteArray()), 0x00);
    // Worked sum: nine '0' bytes of 0x30 plus '-' (0x2D) give 0x1DD, which keeps only its low
    // byte, 0xDD.
    EXPECT_EQ(ByteSum("00000-0000"), 0xDD);
    EXPECT_EQ(kTransferPreamble, hex("55FF55"));
    EXPECT_EQ(kTransferTrailer, hex("FF28"));
}
