#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace cross {

// The two frame formats of the sign. Pure byte-string functions; writing,
// pacing and reply judgement belong to the exchanges.

inline constexpr uint16_t kCrcPolynomial = 0x1021;
inline constexpr char kServiceFlag = char(0x7E);
inline constexpr char kEscapeByte = char(0x7D);

// Three bytes before and two after a wrapped command frame.
inline const QByteArray kTransferPreamble = QByteArray::fromHex("55FF55");
inline const QByteArray kTransferTrailer = QByteArray::fromHex("FF28");

struct EscapeRule {
    uint8_t byte;
    uint8_t code;
};

// The reserved bytes of a service-frame body and the code each is sent as
// after 0x7D. The codes are a table, not a formula.
inline constexpr EscapeRule kEscapeTable[] = {
    {0x7D, 0xE1}, {0x7E, 0xE2}, {0x55, 0xE3}, {0xFF, 0xE4},
    {0xF0, 0xE5}, {0xA5, 0xE6}, {0xA6, 0xE7},
};

QByteArray EscapeFrame(const QByteArray& body);

// One CRC-16 step (XMODEM: no reflection, no final XOR).
constexpr uint16_t CalcCrc16(uint8_t byte, uint16_t crc, uint16_t polynomial = kCrcPolynomial) {
    crc = uint16_t(crc ^ (uint16_t(byte) << 8));
    for (int i = 0; i < 8; ++i)
        crc = (crc & 0x8000) ? uint16_t((crc << 1) ^ polynomial) : uint16_t(crc << 1);
    return crc;
}

uint16_t Crc16Of(const QByteArray& bytes);

// 0x7E, escaped (0x01, serial, command, length, payload, CRC), 0x7E.
QByteArray BuildServiceFrame(const QByteArray& serial, uint8_t command,
                             const QByteArray& payload = QByteArray());

// 0xFF 0x00, serial, command, payload.
QByteArray BuildCommandFrame(const QByteArray& serial, uint8_t command,
                             const QByteArray& payload = QByteArray());

// Sum of the byte values modulo 256.
uint8_t ByteSum(const QByteArray& bytes);

// Bytes as people read them in logs and messages: "55 FF 55"; one byte: "AA".
QString HexBytes(const QByteArray& bytes);
QString HexByte(uint8_t byte);

} // namespace cross
