#pragma once

#include "link/SendRecord.h"
#include "programs/ProgramKind.h"

#include <QString>
#include <array>
#include <optional>
#include <string_view>

namespace cross {

// What a history entry records: the `ID` column of table `List`, stored as
// the text "0".."5". Kind 3 is never written; a restore treats it as special
// days.
enum class HistoryKind : uint8_t {
    Clock = 0,
    Brightness = 1,
    OpeningHours = 2,
    SpecialDays = 3,
    NormalProgram = 4,
    DutyProgram = 5,
};

// What the main window starts after an entry of a kind has been restored.
enum class HistoryFollowUp {
    None,
    SetTime,          // the set-time command: the clock is set again
    BrightnessSend,   // the brightness chooser, sending on "OK"
    OpeningHoursSend, // the opening-hours window, sending on "Valider"
    NormalSend,       // the full send of the normal program
    DutySend,         // the full send of the duty program
};

struct HistoryKindRow {
    HistoryKind kind;
    std::string_view label; // for listings
    HistoryFollowUp followUp;
};

// One row per kind, in code order: kind, label, follow-up.
inline constexpr std::array kHistoryKinds{
    HistoryKindRow{HistoryKind::Clock, "clock", HistoryFollowUp::SetTime},
    HistoryKindRow{HistoryKind::Brightness, "brightness", HistoryFollowUp::BrightnessSend},
    HistoryKindRow{HistoryKind::OpeningHours, "opening hours", HistoryFollowUp::OpeningHoursSend},
    HistoryKindRow{HistoryKind::SpecialDays, "special days", HistoryFollowUp::None},
    HistoryKindRow{HistoryKind::NormalProgram, "normal program", HistoryFollowUp::NormalSend},
    HistoryKindRow{HistoryKind::DutyProgram, "duty program", HistoryFollowUp::DutySend},
};

inline const HistoryKindRow& historyKindRow(HistoryKind kind) {
    return kHistoryKinds[size_t(kind)];
}

// The kind a send records: the clock, brightness and opening-hours sends
// have their own; a full send records its program.
HistoryKind HistoryKindOf(SendKind send, ProgramKind program);

// `List.ID` as stored ("4") and back; nullopt for any other text.
QString historyKindCode(HistoryKind kind);
std::optional<HistoryKind> parseHistoryKind(const QString& code);

inline bool isProgramKind(HistoryKind kind) {
    return kind == HistoryKind::NormalProgram || kind == HistoryKind::DutyProgram;
}

} // namespace cross
