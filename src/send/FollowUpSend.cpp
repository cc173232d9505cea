/*
 * Maps each history follow-up to one call on the send workflow: the clock, or a brightness,
 * opening-hours or program send for the normal or duty program. None starts nothing.
 */
#include "send/FollowUpSend.h"

#include "send/SendWorkflow.h"

namespace cross {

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
    // Special days go through the opening-hours send of the duty program.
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
