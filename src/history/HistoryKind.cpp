/*
 * Derives the history kind a send records, and converts kinds to and from the decimal text stored
 * in List.ID, accepting back only codes that index a row of kHistoryKinds.
 */
#include "history/HistoryKind.h"

namespace cross {

HistoryKind HistoryKindOf(SendKind send, ProgramKind program) {
    switch (send) {
    case SendKind::Clock:
        return HistoryKind::Clock;
    case SendKind::Brightness:
        return HistoryKind::Brightness;
    case SendKind::OpeningHours:
        return HistoryKind::OpeningHours;
    case SendKind::Full:
        break;
    }
    // A full send lands here and records its program: Duty gives kind 5, any other program kind 4.
    return program == ProgramKind::Duty ? HistoryKind::DutyProgram : HistoryKind::NormalProgram;
}

QString historyKindCode(HistoryKind kind) {
    return QString::number(int(kind));
}

std::optional<HistoryKind> parseHistoryKind(const QString& code) {
    bool ok = false;
    const int n = code.trimmed().toInt(&ok);
    // Example: " 3 " trims and parses to 3; "6", "-1" or "x" give nullopt.
    if (!ok || n < 0 || n >= int(kHistoryKinds.size()))
        return std::nullopt;
    return HistoryKind(n);
}

} // namespace cross
