#pragma once

#include "link/LinkResult.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>

namespace cross {

class BlockBuffer;
class SignLink;

// A block is sent up to three times before the transfer fails.
inline constexpr int kBlockAttempts = 3;

// The version query of one display: its service address (GB2/GB3 rewrite),
// port discovery unless manual mode is on, then 0xE4.
LinkResult ReadDisplayVersion(SignLink& link, const QByteArray& serial);

// Block `index` of the buffer as one 0xE2 frame (offset, data). `frameLog`
// receives the frame's diagnostic line.
LinkResult SendFirmwareBlock(SignLink& link, const QByteArray& serial, const BlockBuffer& buffer,
                             int index, const std::function<void(const QString&)>& frameLog = {});
// Block `index` as one 0xE7 frame: animation number, the fixed bytes,
// StaticFrame, MirrorID, total file size, offset, data.
LinkResult SendAnimationBlock(SignLink& link, const QByteArray& serial, const BlockBuffer& buffer,
                              int index, int animation, int mirrorId, int staticFrame);

// The diagnostic line of a 0xE2 frame: "发送===>>", the block index, a blank,
// then every frame byte as a blank and two hex digits.
QString FirmwareFrameLogLine(int index, const QByteArray& frame);

// Runs `send` up to `kBlockAttempts` times until it succeeds; the last
// result.
LinkResult WithBlockAttempts(const std::function<LinkResult()>& send);

} // namespace cross
