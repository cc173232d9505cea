/*
 * Builds the frames of the upgrade's service exchanges and sends each through the sign link: the
 * version query, one firmware block and one animation block. WithBlockAttempts wraps a single
 * block send in retries. Block frames take their offset and data from a BlockBuffer, which must
 * have been loaded with the block size matching the frame type.
 */
#include "upgrade/UpgradeExchanges.h"

#include "link/CommandCatalogue.h"
#include "link/PortDiscovery.h"
#include "link/SignLink.h"
#include "upgrade/BlockBuffer.h"
#include "upgrade/UpgradeLog.h"

namespace cross {

LinkResult ReadDisplayVersion(SignLink& link, const QByteArray& serial) {
    const QByteArray address = ServiceAddress(serial);
    // Unless manual mode is on, discovery runs before every query and works on the link's own
    // selection.
    if (!link.selection().manualMode)
        DiscoverSignPort(link.selection());
    return link.ServiceExchange(VersionQueryFrame(address), svc::Version);
}

LinkResult SendFirmwareBlock(SignLink& link, const QByteArray& serial, const BlockBuffer& buffer,
                             int index, const std::function<void(const QString&)>& frameLog) {
    // `index` must be within the buffer; block 3 of 1020-byte blocks is sent with offset 3060.
    const QByteArray frame = FirmwareBlockFrame(serial, uint32_t(buffer.offsetOf(index)),
                                                buffer.records().at(index).FFArray);
    // The line is built even without a callback, because it always goes to the debug log as well.
    const QString line = FirmwareFrameLogLine(index, frame);
    qCDebug(lcUpgrade).noquote() << line;
    if (frameLog)
        frameLog(line);
    return link.ServiceExchange(frame, svc::FirmwareBlock);
}

LinkResult SendAnimationBlock(SignLink& link, const QByteArray& serial, const BlockBuffer& buffer,
                              int index, int animation, int mirrorId, int staticFrame) {
    // The parameters take mirrorId before staticFrame, but the frame receives StaticFrame first;
    // the casts keep only the low 16 or 32 bits of each value.
    const QByteArray frame =
        AnimationBlockFrame(serial, uint16_t(animation), uint16_t(staticFrame), uint16_t(mirrorId),
                            uint32_t(buffer.totalSize()), uint32_t(buffer.offsetOf(index)),
                            buffer.records().at(index).FFArray);
    return link.ServiceExchange(frame, svc::AnimationBlock);
}

QString FirmwareFrameLogLine(int index, const QByteArray& frame) {
    QString line = QStringLiteral("发送===>>") + QString::number(index) + QLatin1Char(' ');
    for (const char b : frame)
        line += QStringLiteral(" %1").arg(uint8_t(b), 2, 16, QLatin1Char('0')).toUpper();
    return line;
}

LinkResult WithBlockAttempts(const std::function<LinkResult()>& send) {
    LinkResult r;
    // Failure, failure, success returns the success; three failures return the third one.
    for (int attempt = 1; attempt <= kBlockAttempts; ++attempt) {
        r = send();
        if (r.ok())
            break;
        qCDebug(lcUpgrade) << "block attempt" << attempt << "failed:" << r.detail;
    }
    return r;
}

} // namespace cross
