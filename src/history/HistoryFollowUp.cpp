#include "history/HistoryFollowUp.h"

#include "programs/SendWorkflow.h"

namespace cross {

std::string_view followUpDescription(HistoryFollowUp followUp) {
    for (const HistoryFollowUpRow& row : kHistoryFollowUps)
        if (row.followUp == followUp)
            return row.description;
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
    return HistoryFollowUp::None;
}

void StartFollowUp(SendWorkflow& workflow, HistoryFollowUp followUp) {
    switch (followUp) {
    case HistoryFollowUp::SetTime:
        workflow.setClock();
        break;
    case HistoryFollowUp::BrightnessSend:
        workflow.sendBrightness(ProgramKind::Normal);
        break;
    case HistoryFollowUp::DutyBrightnessSend:
        workflow.sendBrightness(ProgramKind::Duty);
        break;
    case HistoryFollowUp::OpeningHoursSend:
        workflow.sendOpeningHours(ProgramKind::Normal);
        break;
    case HistoryFollowUp::SpecialDaysSend:
        workflow.sendOpeningHours(ProgramKind::Duty);
        break;
    case HistoryFollowUp::NormalSend:
        workflow.sendProgram(ProgramKind::Normal);
        break;
    case HistoryFollowUp::DutySend:
        workflow.sendProgram(ProgramKind::Duty);
        break;
    case HistoryFollowUp::None:
        break;
    }
}

} // namespace cross
