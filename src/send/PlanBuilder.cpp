/*
 * Assembles a SendPlan from the confirmed inputs. It copies the send list's displays and schedule
 * data and gathers their distinct bitmap models. It plans the committed items only for a full send
 * when the model's DutyMode equals the planned program; otherwise the plan has no items.
 */
#include "send/PlanBuilder.h"

#include "programs/ProgramCodes.h"
#include "programs/ProgramModel.h"

#include <algorithm>

namespace cross {

SendPlan PlanSend(const PlanInputs& in) {
    SendPlan plan;
    plan.kind = in.kind;
    plan.program = in.program;
    plan.syncMaster = in.syncMaster;
    plan.values = in.values;
    QStringList models;
    if (in.send) {
        const SendDatabase& send = *in.send;
        // A negative Count gives no displays, and at most kMaxSendDisplays are taken.
        for (int i = 0; i < std::clamp(send.Count, 0, kMaxSendDisplays); ++i) {
            const QString& serial = send.Number[size_t(i)];
            plan.displays << serial;
            if (const QString model = BitmapModelOfSerial(serial); !models.contains(model))
                models << model;
        }
        plan.brightness = send.Brightness;
        plan.timeness = send.Timeness;
        plan.timeStop = send.TimeStop;
        plan.timeStart = send.TimeStart;
    }
    if (in.kind == SendKind::Full && in.model && in.model->DutyMode == in.program) {
        const int n = in.model->selected().committed();
        for (int i = 0; i < n; ++i)
            plan.items << PlanItem(*in.model, i, in.context, models);
    }
    return plan;
}

} // namespace cross
