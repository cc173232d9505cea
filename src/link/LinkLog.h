#pragma once

#include <QByteArray>
#include <QLoggingCategory>

namespace cross {
Q_DECLARE_LOGGING_CATEGORY(lcLink)
// Every byte written to and read from the sign, with the time of day: the
// first thing support asks for when a sign misbehaves. Off by default; on
// with QT_LOGGING_RULES="crossdesk.link.bytes.debug=true" or EnableByteTrace.
Q_DECLARE_LOGGING_CATEGORY(lcLinkBytes)

// Turns the byte trace on for this process.
void EnableByteTrace();
// One line of the trace: "14:02:31.482 tx 55 FF 55".
QString TraceLine(const char* what, const QByteArray& bytes = QByteArray());
// Prints `line` (a TraceLine) when the trace is on.
void PrintTraceLine(const QString& line);
} // namespace cross
