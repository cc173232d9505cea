#include "link/LinkLog.h"

#include "link/FrameCodec.h"

#include <QTime>

namespace cross {
Q_LOGGING_CATEGORY(lcLink, "crossdesk.link", QtInfoMsg)
Q_LOGGING_CATEGORY(lcLinkBytes, "crossdesk.link.bytes", QtInfoMsg)

void EnableByteTrace() {
    QLoggingCategory::setFilterRules(QStringLiteral("crossdesk.link.bytes.debug=true"));
}

void TraceBytes(const char* what, const QByteArray& bytes) {
    if (!lcLinkBytes().isDebugEnabled())
        return;
    const QString time = QTime::currentTime().toString(QStringLiteral("HH:mm:ss.zzz"));
    if (bytes.isEmpty())
        qCDebug(lcLinkBytes).noquote() << time << what;
    else
        qCDebug(lcLinkBytes).noquote() << time << what << HexBytes(bytes);
}
} // namespace cross
