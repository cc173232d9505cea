/*
 * Maps a history kind to the send that follows its restore, picking the duty or normal brightness
 * send from the program passed in, and looks up a send's command-line text in kHistoryFollowUps.
 */
#include "history/HistoryFollowUp.h"

namespace cross {

std::string_view followUpDescription(HistoryFollowUp followUp) {
    for (const HistoryFollowUpRow& row : kHistoryFollowUps)
        if (row.followUp == followUp)
            return row.description;
    // A value with no row in the table gives an empty description.
    return {};
}

HistoryFollowUp FollowUpOf(HistoryKind kind, ProgramKind brightnessProgram) {
    switch (kind) {
    case HistoryKind::Clock:
        return HistoryFollowUp::SetTime;
    case HistoryKind::Brightness:
        return brightnessProgram == ProgramKind::Duty ? HistoryFollowUp::DutyBrightnessSend
                                                      : HistoryFollowUp::BrightnessSend;
    case HistoryKind::OpeningHours:
        return HistoryFollowUp::OpeningHoursSend;
    case HistoryKind::SpecialDays:
        return HistoryFollowUp::SpecialDaysSend;
    case HistoryKind::NormalProgram:
        return HistoryFollowUp::NormalSend;
    case HistoryKind::DutyProgram:
        return HistoryFollowUp::DutySend;
    }
    // Every listed kind returns above, so only a value outside them ends here.
    return HistoryFollowUp::None;
}

} // namespace cross
