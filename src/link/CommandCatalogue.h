#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <optional>

namespace cross {

// Command codes of the command frames.
namespace cmd {
inline constexpr uint8_t Sync = 0xA0;
inline constexpr uint8_t Style = 0xA3;
inline constexpr uint8_t StopTime = 0xA5;
inline constexpr uint8_t StartTime = 0xA6;
inline constexpr uint8_t Clock = 0xDA;
inline constexpr uint8_t OpeningHours = 0xDB;
inline constexpr uint8_t NormalBrightness = 0xDC;
inline constexpr uint8_t DutyPeriods = 0xDD;
inline constexpr uint8_t DutyBrightness = 0xDE;
inline constexpr uint8_t Outline = 0xE0;
inline constexpr uint8_t Calibration = 0xE1;
} // namespace cmd

// Command codes of the service frames.
namespace svc {
inline constexpr uint8_t Start = 0xE1;
inline constexpr uint8_t FirmwareBlock = 0xE2;
inline constexpr uint8_t End = 0xE3;
inline constexpr uint8_t Version = 0xE4;
inline constexpr uint8_t AnimationBlock = 0xE7;
} // namespace svc

inline constexpr uint8_t kAckByte = 0xAA;
// The master serial of a display that follows none.
inline const QByteArray kNoSyncMaster = QByteArrayLiteral("00000-0000");
// Written raw after the last display of a full send.
inline const QByteArray kStartDisplay = QByteArrayLiteral("Startdisplay");
inline constexpr int kCalibrationMin = -10;
inline constexpr int kCalibrationMax = 10;

// 0xA0: the master's 10 bytes and their ByteSum.
QByteArray SyncFrame(const QByteArray& serial, const QByteArray& master);
// 0xA3: style + 1, twice; the sign echoes style + 1.
QByteArray StyleFrame(const QByteArray& serial, int style);
// The clock payload: seconds in BCD, then year (3 digits), month, day, day
// of week (1 Monday .. 7 Sunday), hour, minute as ASCII digits.
QByteArray ClockPayload(const QDateTime& localTime);
// 0xDA with the clock payload of `localTime`.
QByteArray ClockFrame(const QByteArray& serial, const QDateTime& localTime);
// A checked schedule record (0xA5, 0xA6, 0xDB, 0xDD): the data, then its
// ByteSum, which the sign echoes.
QByteArray ScheduleRecord(const QByteArray& serial, uint8_t command, const QByteArray& data);
// The brightness frame: 0xFF 0x00, serial, the brightness command bytes
// (0xDC digit 0xFF 0x27, or 0xDE digit).
QByteArray BrightnessFrame(const QByteArray& serial, const QByteArray& brightness);
// 0xE0: the outline value twice (0 "BB1", 1 "BB2").
QByteArray OutlineFrame(const QByteArray& serial, int outline);
// 0xE1: the calibration in degrees twice, each the low byte of its two's
// complement.
QByteArray CalibrationFrame(const QByteArray& serial, int celsius);
// The byte the sign answers to a wrapped frame: the frame's last byte for
// 0xA3 (third byte from the end), otherwise 0xAA.
uint8_t ExpectedEcho(const QByteArray& frame);

// Service frames.
// The serial that addresses a display's service frames: GB2 and GB3 signs
// run the GB0 and GB1 firmware and answer as those models.
QByteArray ServiceAddress(QByteArray serial);
QByteArray ServiceStartFrame(const QByteArray& serial);
QByteArray ServiceEndFrame(const QByteArray& serial);
QByteArray VersionQueryFrame(const QByteArray& serial);
// 0xE2: block offset (4 bytes, high first), then the block's data.
QByteArray FirmwareBlockFrame(const QByteArray& serial, uint32_t offset, const QByteArray& data);
// 0xE7: animation number, 13 12 06 8D, StaticFrame, MirrorID, total size,
// block offset, then the block's data.
QByteArray AnimationBlockFrame(const QByteArray& serial, uint16_t animation, uint16_t staticFrame,
                               uint16_t mirrorId, uint32_t totalSize, uint32_t offset,
                               const QByteArray& data);

// Replies to service frames.
enum class ServiceJudgement { StatusByte, Version };

struct ServiceCommandRule {
    uint8_t command;
    int replyLength;
    ServiceJudgement judgement;
};

inline constexpr ServiceCommandRule kServiceCommands[] = {
    {svc::Start, 19, ServiceJudgement::StatusByte},
    {svc::FirmwareBlock, 19, ServiceJudgement::StatusByte},
    {svc::End, 19, ServiceJudgement::StatusByte},
    {svc::Version, 20, ServiceJudgement::Version},
    {svc::AnimationBlock, 19, ServiceJudgement::StatusByte},
};

// Offsets in a service reply (byte 0 is 0x7E; the reply is judged raw,
// neither unescaped nor checked). Byte 15 is the status, 0 when done; for
// the version query bytes 15..17 are the date code in BCD and byte 18 the
// minor number, and 0xFF at byte 15 is a refusal.
inline constexpr int kServiceStatusOffset = 15;
inline constexpr int kServiceDateCodeOffset = 15;
inline constexpr int kServiceMinorOffset = 18;
inline constexpr uint8_t kServiceDone = 0x00;
inline constexpr uint8_t kServiceVersionRefused = 0xFF;

// 20 bytes for the version query, 19 for every other command.
int ServiceReplyLength(uint8_t command);

struct ServiceVerdict {
    bool ok = false;
    std::optional<QString> version; // "161008.5"
    double versionValue = 0;
};

// Judges a reply that starts with 0x7E and has the reply length: byte 15 is
// 0 for success; for the version query bytes 15..17 are the date code in BCD
// and byte 18 the minor number.
ServiceVerdict JudgeServiceReply(uint8_t command, const QByteArray& reply);

// The version text of four reply bytes (date code in BCD, minor number);
// nullopt when the date code is not decimal.
std::optional<QString> VersionText(uint8_t b15, uint8_t b16, uint8_t b17, uint8_t b18);

} // namespace cross
