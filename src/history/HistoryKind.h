#pragma once

#include "common/ProgramKind.h"
#include "link/SendRecord.h"

#include <QString>
#include <array>
#include <optional>
#include <string_view>

namespace cross {

// What a history entry records: the `ID` column of table `List`, stored as
// the text "0".."5". Kind 3, special days, is written only for the duty
// periods sent alone.
enum class HistoryKind : uint8_t {
    Clock = 0,
    Brightness = 1,
    OpeningHours = 2,
    SpecialDays = 3,
    NormalProgram = 4,
    DutyProgram = 5,
};

struct HistoryKindRow {
    HistoryKind kind;
    std::string_view label;   // for listings
    std::string_view nameKey; // `NewMessage` key of its name in the history list
};

// One row per kind, in code order: kind, label, name key.
inline constexpr std::array kHistoryKinds{
    HistoryKindRow{HistoryKind::Clock, "clock", "HISTORYCLOCK"},
    HistoryKindRow{HistoryKind::Brightness, "brightness", "HISTORYBRIGHT"},
    HistoryKindRow{HistoryKind::OpeningHours, "opening hours", "HISTORYHOURS"},
    HistoryKindRow{HistoryKind::SpecialDays, "special days", "HISTORYDAYS"},
    HistoryKindRow{HistoryKind::NormalProgram, "normal program", "HISTORYNORMAL"},
    HistoryKindRow{HistoryKind::DutyProgram, "duty program", "HISTORYDUTY"},
};

inline const HistoryKindRow& historyKindRow(HistoryKind kind) {
    return kHistoryKinds[size_t(kind)];
}

// The kind a send records: the clock, brightness and opening-hours sends
// have their own; a full send records its program. The duty periods sent
// alone (which only the command line does) are recorded as special days,
// the kind a restore already reads back into the special-days window.
HistoryKind HistoryKindOf(SendKind send, ProgramKind program);

// `List.ID` as stored ("4") and back; nullopt for any other text.
QString historyKindCode(HistoryKind kind);
std::optional<HistoryKind> parseHistoryKind(const QString& code);

inline bool isProgramKind(HistoryKind kind) {
    return kind == HistoryKind::NormalProgram || kind == HistoryKind::DutyProgram;
}

} // namespace cross
