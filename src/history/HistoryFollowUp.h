#pragma once

#include "common/ProgramKind.h"
#include "history/HistoryKind.h"

#include <array>
#include <string_view>

namespace cross {

// The send that follows the restore of an entry: it puts what the entry
// recorded back on the sign, through the same windows as the menu command
// or send button it stands for.
enum class HistoryFollowUp {
    None,
    SetTime,            // the set-time command: the clock is set again
    BrightnessSend,     // the normal program's brightness chooser, sending on "OK"
    DutyBrightnessSend, // the duty program's brightness chooser, sending on "OK"
    OpeningHoursSend,   // the opening-hours window, sending on "Valider"
    SpecialDaysSend,    // the special-days window, sending the duty periods on "VALIDER"
    NormalSend,         // the full send of the normal program
    DutySend,           // the full send of the duty program
};

struct HistoryFollowUpRow {
    HistoryFollowUp followUp;
    std::string_view description; // for the command line
};
inline constexpr std::array kHistoryFollowUps{
    HistoryFollowUpRow{HistoryFollowUp::None, "nothing"},
    HistoryFollowUpRow{HistoryFollowUp::SetTime, "setting the clock of the displays"},
    HistoryFollowUpRow{HistoryFollowUp::BrightnessSend, "sending the normal program's brightness"},
    HistoryFollowUpRow{HistoryFollowUp::DutyBrightnessSend,
                       "sending the duty program's brightness"},
    HistoryFollowUpRow{HistoryFollowUp::OpeningHoursSend, "sending the opening hours"},
    HistoryFollowUpRow{HistoryFollowUp::SpecialDaysSend, "sending the special days"},
    HistoryFollowUpRow{HistoryFollowUp::NormalSend, "the full send of the normal program"},
    HistoryFollowUpRow{HistoryFollowUp::DutySend, "the full send of the duty program"},
};
std::string_view followUpDescription(HistoryFollowUp followUp);

// What follows the restore of an entry of `kind` whose brightness (kinds 1,
// 4, 5) belongs to `brightnessProgram`: the send of what the entry
// recorded. A brightness entry resends to the program it was recorded
// for, with that program's command; special days are sent again as the
// duty periods.
HistoryFollowUp FollowUpOf(HistoryKind kind, ProgramKind brightnessProgram);

} // namespace cross
