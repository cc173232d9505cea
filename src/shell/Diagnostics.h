#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace cross {

class RunLog;

// The entries of the diagnostics file, in the order they are written.
inline constexpr char kDiagnosticsVersions[] = "versions.txt";
inline constexpr char kDiagnosticsSettings[] = "tiaoping.ini";
inline constexpr char kDiagnosticsDisplays[] = "displays.txt";
inline constexpr char kDiagnosticsHistory[] = "history.txt";
inline constexpr char kDiagnosticsRunLog[] = "run-log.txt";
inline constexpr char kDiagnosticsTrace[] = "last-send-trace.txt";

// The history entries the diagnostics file lists, newest first.
inline constexpr int kDiagnosticsHistoryEntries = 20;

// The last send's log and byte trace, kept in the data folder ("logs") after
// every send, so that a later run (the command line's diagnose) can put them
// into the diagnostics file.
QString LastSendLogFile();
QString LastSendTraceFile();
// Writes both; why not, empty when written.
QString KeepLastSend(const QString& log, const QStringList& trace);

// What the diagnostics file holds, entry name and content, made from the
// data folder: the versions (`programVersion`, Qt, the system, libzip), the
// settings file, the known displays, the newest history entries with what
// each display received, the run log (`runLog` when this run sent something,
// else the last send's kept in the data folder) and the byte trace of the
// last send (`lastSendTrace`, else the kept one).
QList<QPair<QString, QByteArray>> DiagnosticsEntries(const QString& programVersion,
                                                     const RunLog* runLog,
                                                     const QStringList& lastSendTrace);

// Writes `entries` as a ZIP file at `path`, whole or not at all (a
// temporary file beside it, renamed over it once closed). Returns why it
// could not, in the user's language; empty when written.
QString WriteZip(const QString& path, const QList<QPair<QString, QByteArray>>& entries);

} // namespace cross
