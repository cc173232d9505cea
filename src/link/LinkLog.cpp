/*
 * Defines the link's log categories, both showing info and above by default, so the byte trace
 * stays silent until its debug level is enabled.
 */
#include "link/LinkLog.h"

#include "link/FrameCodec.h"

#include <QTime>

namespace cross {
Q_LOGGING_CATEGORY(lcLink, "crossdesk.link", QtInfoMsg)
Q_LOGGING_CATEGORY(lcLinkBytes, "crossdesk.link.bytes", QtInfoMsg)

void EnableByteTrace() {
    QLoggingCategory::setFilterRules(QStringLiteral("crossdesk.link.bytes.debug=true"));
}

QString TraceLine(const char* what, const QByteArray& bytes) {
    const QString time = QTime::currentTime().toString(QStringLiteral("HH:mm:ss.zzz"));
    QString line = time + QLatin1Char(' ') + QLatin1String(what);
    // A line without bytes ends after `what`, with no trailing space.
    if (!bytes.isEmpty())
        line += QLatin1Char(' ') + HexBytes(bytes);
    return line;
}

void PrintTraceLine(const QString& line) {
    if (lcLinkBytes().isDebugEnabled())
        qCDebug(lcLinkBytes).noquote() << line;
}
} // namespace cross
