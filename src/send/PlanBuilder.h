#pragma once

#include "link/SendDatabase.h"
#include "send/ItemRecords.h"
#include "send/SendPlan.h"

namespace cross {

class ProgramModel;

// What a send is made of when the user confirms it: its kind and program,
// the displays and the data the windows validated, the synchronisation
// master, and for a full send the program's committed items with the
// catalog and language their records follow.
struct PlanInputs {
    SendKind kind = SendKind::Full;
    ProgramKind program = ProgramKind::Normal;
    const SendDatabase* send = nullptr; // displays, brightness, schedule data
    QString syncMaster;
    SendValues values;
    const ProgramModel* model = nullptr; // full sends: the selected program
    RecordContext context;
};

// The send as one value (see SendPlan): the items' records are settled and
// each text's LED bytes read now, for the bitmap models of the displays.
SendPlan PlanSend(const PlanInputs& inputs);

} // namespace cross
