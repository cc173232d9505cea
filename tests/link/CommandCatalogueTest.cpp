/*
 * Checks the frame and reply code of the link's command catalogue against fixed bytes. Each
 * builder's output is rendered as spaced upper-case hex and compared in full with an expected
 * string. Block frames are compared with frames built through BuildServiceFrame, so escaping does
 * not enter the comparison. Service replies are built by a local helper and passed to
 * JudgeServiceReply, which must give the right acceptance and version text for each command.
 */
#include "link/CommandCatalogue.h"
#include "link/FrameCodec.h"

#include <gtest/gtest.h>

using namespace cross;

namespace {

const QByteArray kSerial = QByteArrayLiteral("LD010-0006");
// Every expected plain frame below starts with this prefix; the version query has a different
// start, so it is spelled out in full.
const QString kHead = QStringLiteral("FF 00 4C 44 30 31 30 2D 30 30 30 36 ");

// Turns bytes into upper-case hex pairs separated by single spaces, so bytes 0xA3 0x02 read "A3
// 02" and match the expected strings; a failure prints both sides legibly.
QString hex(const QByteArray& b) {
    return QString::fromLatin1(b.toHex(' ').toUpper());
}

// Each case pairs a builder call with its exact output, so any change to a header, field order or
// trailing byte fails here; the name is printed with the failure. Negative calibrations show as
// their two's-complement byte, twice: -3 as FD FD and -10 as F6 F6.
TEST(CommandCatalogue, FramesGoOutByteForByte) {
    const struct {
        const char* name;
        QByteArray frame;
        QString expected;
    } cases[] = {
        {"sync without master", SyncFrame(kSerial, kNoSyncMaster),
         kHead + "A0 30 30 30 30 30 2D 30 30 30 30 DD"},
        {"style 1", StyleFrame(kSerial, 1), kHead + "A3 02 02"},
        {"style 0", StyleFrame(kSerial, 0), kHead + "A3 01 01"},
        {"clock 09:05:07 Sunday 3 January 2021",
         ClockFrame(kSerial, QDateTime(QDate(2021, 1, 3), QTime(9, 5, 7))),
         kHead + "DA 07 30 32 31 30 31 30 33 37 30 39 30 35"},
        {"clock 23:59:45 Monday 28 December 2026",
         ClockFrame(kSerial, QDateTime(QDate(2026, 12, 28), QTime(23, 59, 45))),
         kHead + "DA 45 30 32 36 31 32 32 38 31 32 33 35 39"},
        {"switch-off time", ScheduleRecord(kSerial, cmd::StopTime, "2400"),
         kHead + "A5 32 34 30 30 C6"},
        {"switch-on time", ScheduleRecord(kSerial, cmd::StartTime, "0830"),
         kHead + "A6 30 38 33 30 CB"},
        {"automatic brightness", BrightnessFrame(kSerial, QByteArray::fromHex("DC30FF27")),
         kHead + "DC 30 FF 27"},
        {"duty brightness high", BrightnessFrame(kSerial, QByteArray::fromHex("DE33")),
         kHead + "DE 33"},
        {"outline BB2", OutlineFrame(kSerial, 1), kHead + "E0 01 01"},
        {"calibration -3", CalibrationFrame(kSerial, -3), kHead + "E1 FD FD"},
        {"calibration -10", CalibrationFrame(kSerial, -10), kHead + "E1 F6 F6"},
        {"calibration 10", CalibrationFrame(kSerial, 10), kHead + "E1 0A 0A"},
        {"version query", VersionQueryFrame(kSerial),
         "7E 01 4C 44 30 31 30 2D 30 30 30 36 E4 00 00 16 2B 7E"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hex(c.frame), c.expected) << c.name;
    // The service start frame is only checked at its end, since its full bytes are not listed
    // here.
    EXPECT_TRUE(ServiceStartFrame(kSerial).endsWith(QByteArray::fromHex("FDDB7E")));
}

// A style frame expects its style byte back (style 1 gives 0x02, style 0 gives 0x01); clock and
// brightness frames expect kAckByte.
TEST(CommandCatalogue, ExpectedEchoIsTheStyleByteOnlyForStyleFrames) {
    EXPECT_EQ(ExpectedEcho(StyleFrame(kSerial, 1)), 0x02);
    EXPECT_EQ(ExpectedEcho(StyleFrame(kSerial, 0)), 0x01);
    EXPECT_EQ(ExpectedEcho(ClockFrame(kSerial, QDateTime(QDate(2021, 1, 3), QTime(9, 5, 7)))),
              kAckByte);
    EXPECT_EQ(ExpectedEcho(BrightnessFrame(kSerial, QByteArray::fromHex("DE30"))), kAckByte);
}

TEST(CommandCatalogue, BlockFramesCarryTheirLengthAndOffsets) {
    // Bodies are compared before escaping: rebuild them from the fields.
    const QByteArray data(1006, char(0x01));
    const QByteArray anim = AnimationBlockFrame(kSerial, 3, 3, 126, 1006, 0, data);
    // fromHex skips the spaces, so the header is 18 bytes. The builder's arguments 126 and 1006
    // appear as 007E and 000003EE.
    QByteArray payload = QByteArray::fromHex("0003131206 8D 0003 007E 000003EE 00000000");
    EXPECT_EQ(anim, BuildServiceFrame(kSerial, svc::AnimationBlock, payload + data));
    // 18 header bytes plus 1006 data bytes make a 1024-byte body.
    EXPECT_EQ(payload.size() + data.size(), 1024);
    const QByteArray fw = FirmwareBlockFrame(kSerial, 2040, QByteArray(1, char(0x42)));
    // The firmware block's payload starts with 2040 written as 000007F8, followed by the single
    // data byte 0x42.
    EXPECT_EQ(fw,
              BuildServiceFrame(kSerial, svc::FirmwareBlock, QByteArray::fromHex("000007F842")));
}

// Builds a service reply from the service flag, 0x01, the serial, the command and 0001, with the
// case's tail after them. The tail decides whether the reply is accepted and carries the version
// digits.
QByteArray reply(uint8_t command, const QByteArray& tail) {
    return QByteArray(1, kServiceFlag) + char(0x01) + kSerial + char(command) +
           QByteArray::fromHex("0001") + tail;
}

// In the version replies, "161008" then 05 reads as "161008.5", and a minor byte of 0A reads as
// ".10". A first byte of FF or 1A makes the reply fail. A reply with no valid frame, or one for an
// unknown command, is never accepted.
TEST(CommandCatalogue, ServiceRepliesAreJudgedByFixedBytes) {
    const struct {
        const char* name;
        uint8_t command;
        QByteArray reply;
        bool ok;
        const char* version;
    } cases[] = {
        {"start accepted", svc::Start, reply(svc::Start, QByteArray::fromHex("00AAAA7E")), true,
         ""},
        {"start refused", svc::Start, reply(svc::Start, QByteArray::fromHex("01AAAA7E")), false,
         ""},
        {"block accepted", svc::FirmwareBlock,
         reply(svc::FirmwareBlock, QByteArray::fromHex("0000007E")), true, ""},
        {"end accepted", svc::End, reply(svc::End, QByteArray::fromHex("0000007E")), true, ""},
        {"animation accepted", svc::AnimationBlock,
         reply(svc::AnimationBlock, QByteArray::fromHex("0000007E")), true, ""},
        {"version", svc::Version, reply(svc::Version, QByteArray::fromHex("161008057E")), true,
         "161008.5"},
        {"version minor 10", svc::Version, reply(svc::Version, QByteArray::fromHex("1505300A7E")),
         true, "150530.10"},
        {"version refused", svc::Version, reply(svc::Version, QByteArray::fromHex("FF1008057E")),
         false, ""},
        {"version not decimal", svc::Version,
         reply(svc::Version, QByteArray::fromHex("1A1008057E")), false, ""},
        {"not a frame", svc::Start, QByteArray(19, char(0)), false, ""},
        {"unknown command", 0xE5, reply(0xE5, QByteArray::fromHex("0000007E")), false, ""},
    };
    for (const auto& c : cases) {
        const ServiceVerdict v = JudgeServiceReply(c.command, c.reply);
        EXPECT_EQ(v.ok, c.ok) << c.name;
        // A missing version compares as an empty string, so cases without a version expect "".
        EXPECT_EQ(v.version.value_or(QString()), QString::fromLatin1(c.version)) << c.name;
    }
    // These lengths match reply(): 1 + 1 + 10 serial bytes + 1 + 2 + a 4-byte tail gives 19, and a
    // 5-byte version tail gives 20.
    EXPECT_EQ(ServiceReplyLength(svc::Version), 20);
    EXPECT_EQ(ServiceReplyLength(svc::Start), 19);
    // The version is also given as a number: "161008.5" becomes 161008.5.
    EXPECT_DOUBLE_EQ(
        JudgeServiceReply(svc::Version, reply(svc::Version, QByteArray::fromHex("161008057E")))
            .versionValue,
        161008.5);
}

} // namespace
