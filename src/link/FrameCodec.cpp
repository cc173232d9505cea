/*
 * Builds the sign's two frame formats as byte strings: service frames with length, CRC-16 and byte
 * escaping between 0x7E flags, and bare command frames without any of these, plus byte-sum and hex
 * helpers.
 */
#include "link/FrameCodec.h"

namespace cross {

QByteArray EscapeFrame(const QByteArray& body) {
    QByteArray out;
    // Twice the body is the largest result, with every byte escaped.
    out.reserve(body.size() * 2);
    for (const char c : body) {
        const uint8_t b = uint8_t(c);
        bool escaped = false;
        for (const EscapeRule& rule : kEscapeTable) {
            // A 0x7E in the body goes out as 7D E2; 0x7D is in the table too, so no plain byte
            // reads as an escape.
            if (rule.byte == b) {
                out.append(kEscapeByte);
                out.append(char(rule.code));
                escaped = true;
                break;
            }
        }
        if (!escaped)
            out.append(c);
    }
    return out;
}

uint16_t Crc16Of(const QByteArray& bytes) {
    uint16_t crc = 0;
    for (const char c : bytes)
        crc = CalcCrc16(uint8_t(c), crc);
    return crc;
}

QByteArray BuildServiceFrame(const QByteArray& serial, uint8_t command, const QByteArray& payload) {
    QByteArray body;
    body.append(char(0x01));
    body.append(serial);
    body.append(char(command));
    // Length is big-endian: a 300-byte payload gives 01 2C.
    body.append(char((payload.size() >> 8) & 0xFF));
    body.append(char(payload.size() & 0xFF));
    body.append(payload);
    const uint16_t crc = Crc16Of(body);
    body.append(char(crc >> 8));
    body.append(char(crc & 0xFF));
    // The CRC covers the unescaped body and is escaped with it; only the two flags stay raw.
    return kServiceFlag + EscapeFrame(body) + kServiceFlag;
}

QByteArray BuildCommandFrame(const QByteArray& serial, uint8_t command, const QByteArray& payload) {
    QByteArray frame;
    frame.append(char(0xFF));
    frame.append(char(0x00));
    frame.append(serial);
    frame.append(char(command));
    frame.append(payload);
    return frame;
}

uint8_t ByteSum(const QByteArray& bytes) {
    unsigned sum = 0;
    for (const char c : bytes)
        sum += uint8_t(c);
    // FF plus 02 sums to 0x101, kept as 01.
    return uint8_t(sum & 0xFF);
}

QString HexBytes(const QByteArray& bytes) {
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

QString HexByte(uint8_t byte) {
    return HexBytes(QByteArray(1, char(byte)));
}

} // namespace cross
