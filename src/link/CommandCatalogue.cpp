/*
 * Builds the byte frames of the sign commands and judges the replies to service frames. Most
 * builders compose a payload here and pass it to BuildCommandFrame or BuildServiceFrame. The
 * brightness frame is written raw. ExpectedEcho tells the caller which byte a sent command frame
 * should be answered with. Service replies are checked against the kServiceCommands table for
 * their length and how they are judged.
 */
#include "link/CommandCatalogue.h"

#include "link/FrameCodec.h"

namespace cross {

namespace {
// Only the low byte of value is kept. A style of 2 gives 03 03.
QByteArray twice(int value) {
    return QByteArray(2, char(uint8_t(value)));
}

// The value is written high byte first. 0x01020304 over 4 bytes gives 01 02 03 04. With fewer
// bytes, the higher bytes are dropped.
void appendBigEndian(QByteArray& out, uint32_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i)
        out.append(char((value >> (8 * i)) & 0xFF));
}

// The value is zero-padded on the left, and anything wider than width is cut to its first width
// characters.
QByteArray digits(int value, int width) {
    return QByteArray::number(value).rightJustified(width, '0', true);
}
} // namespace

QByteArray SyncFrame(const QByteArray& serial, const QByteArray& master) {
    return BuildCommandFrame(serial, cmd::Sync, master + char(ByteSum(master)));
}

QByteArray StyleFrame(const QByteArray& serial, int style) {
    return BuildCommandFrame(serial, cmd::Style, twice(style + 1));
}

QByteArray ClockPayload(const QDateTime& localTime) {
    const QDate d = localTime.date();
    const QTime t = localTime.time();
    QByteArray p;
    // The seconds are stored in BCD: 47 seconds becomes 0x47.
    p.append(char(((t.second() / 10) << 4) | (t.second() % 10)));
    // Only the last three digits of the year are kept, so 2024 is written as "024".
    p.append(digits(d.year() % 1000, 3));
    p.append(digits(d.month(), 2));
    p.append(digits(d.day(), 2));
    p.append(digits(d.dayOfWeek(), 1));
    p.append(digits(t.hour(), 2));
    p.append(digits(t.minute(), 2));
    return p;
}

QByteArray ClockFrame(const QByteArray& serial, const QDateTime& localTime) {
    return BuildCommandFrame(serial, cmd::Clock, ClockPayload(localTime));
}

QByteArray ScheduleRecord(const QByteArray& serial, uint8_t command, const QByteArray& data) {
    return BuildCommandFrame(serial, command, data + char(ByteSum(data)));
}

QByteArray BrightnessFrame(const QByteArray& serial, const QByteArray& brightness) {
    // This frame does not go through BuildCommandFrame. It is the two prefix bytes, the serial and
    // the brightness bytes, with nothing added.
    return QByteArrayLiteral("\xFF\x00") + serial + brightness;
}

QByteArray OutlineFrame(const QByteArray& serial, int outline) {
    return BuildCommandFrame(serial, cmd::Outline, twice(outline));
}

QByteArray CalibrationFrame(const QByteArray& serial, int celsius) {
    // The calibration is masked to one byte, so -3 becomes FD, sent twice.
    return BuildCommandFrame(serial, cmd::Calibration, twice(celsius & 0xFF));
}

uint8_t ExpectedEcho(const QByteArray& frame) {
    if (frame.size() >= 3 && uint8_t(frame.at(frame.size() - 3)) == cmd::Style)
        return uint8_t(frame.back());
    return kAckByte;
}

QByteArray ServiceAddress(QByteArray serial) {
    // The serial is taken by value, so the caller's copy is unchanged. Every occurrence of either
    // model name is replaced.
    return serial.replace("GB2", "GB0").replace("GB3", "GB1");
}

QByteArray ServiceStartFrame(const QByteArray& serial) {
    return BuildServiceFrame(serial, svc::Start);
}

QByteArray ServiceEndFrame(const QByteArray& serial) {
    return BuildServiceFrame(serial, svc::End);
}

QByteArray VersionQueryFrame(const QByteArray& serial) {
    return BuildServiceFrame(serial, svc::Version);
}

QByteArray FirmwareBlockFrame(const QByteArray& serial, uint32_t offset, const QByteArray& data) {
    QByteArray payload;
    appendBigEndian(payload, offset, 4);
    return BuildServiceFrame(serial, svc::FirmwareBlock, payload + data);
}

QByteArray AnimationBlockFrame(const QByteArray& serial, uint16_t animation, uint16_t staticFrame,
                               uint16_t mirrorId, uint32_t totalSize, uint32_t offset,
                               const QByteArray& data) {
    QByteArray payload;
    appendBigEndian(payload, animation, 2);
    // Four fixed bytes sit between the animation number and StaticFrame, in the order the header
    // lists.
    payload.append(QByteArrayLiteral("\x13\x12\x06\x8D"));
    appendBigEndian(payload, staticFrame, 2);
    appendBigEndian(payload, mirrorId, 2);
    appendBigEndian(payload, totalSize, 4);
    appendBigEndian(payload, offset, 4);
    return BuildServiceFrame(serial, svc::AnimationBlock, payload + data);
}

int ServiceReplyLength(uint8_t command) {
    for (const ServiceCommandRule& r : kServiceCommands)
        if (r.command == command)
            return r.replyLength;
    // A command missing from the table gets the common length of 19.
    return 19;
}

std::optional<QString> VersionText(uint8_t b15, uint8_t b16, uint8_t b17, uint8_t b18) {
    // Each BCD byte becomes two hex digits. Bytes 16 10 08 with minor 5 give "161008.5". A byte
    // such as 1A is not decimal, so the result is nullopt.
    const QByteArray date =
        QByteArray(1, char(b15)).append(char(b16)).append(char(b17)).toHex().toUpper();
    for (const char c : date)
        if (c < '0' || c > '9')
            return std::nullopt;
    return QString::fromLatin1(date) + QLatin1Char('.') + QString::number(b18);
}

ServiceVerdict JudgeServiceReply(uint8_t command, const QByteArray& reply) {
    ServiceVerdict v;
    const ServiceCommandRule* rule = nullptr;
    for (const ServiceCommandRule& r : kServiceCommands)
        if (r.command == command)
            rule = &r;
    // An unknown command, a reply shorter than its rule's length, or a first byte other than the
    // service flag leaves the default verdict, with ok false.
    if (!rule || reply.size() < rule->replyLength || reply.isEmpty() ||
        uint8_t(reply.at(0)) != uint8_t(kServiceFlag))
        return v;
    const auto at = [&](int i) { return uint8_t(reply.at(i)); };
    switch (rule->judgement) {
    case ServiceJudgement::StatusByte:
        v.ok = at(kServiceStatusOffset) == kServiceDone;
        break;
    case ServiceJudgement::Version:
        // A refused version query leaves ok false and no version.
        if (at(kServiceStatusOffset) == kServiceVersionRefused)
            break;
        if (const auto text =
                VersionText(at(kServiceDateCodeOffset), at(kServiceDateCodeOffset + 1),
                            at(kServiceDateCodeOffset + 2), at(kServiceMinorOffset))) {
            v.ok = true;
            v.version = *text;
            // The text read as a number: "161008.5" gives 161008.5.
            v.versionValue = text->toDouble();
        }
        break;
    }
    return v;
}

} // namespace cross
