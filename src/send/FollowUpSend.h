#pragma once

#include "history/HistoryFollowUp.h"

namespace cross {

class SendWorkflow;

// Starts `followUp` in the send workflow, as its menu command or send button
// would. The desktop's history window and `crossctl history restore --send`
// both come here.
void StartFollowUp(SendWorkflow& workflow, HistoryFollowUp followUp);

} // namespace cross
