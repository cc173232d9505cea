/*
 * Derives from a send plan what goes on the line: the subset of a plan for a resend, the sync
 * command's payload, and the ordered list of steps the progress expects.
 */
#include "send/SendPlan.h"

#include "link/CommandCatalogue.h"

namespace cross {

SendPlan SendPlan::forDisplays(const QStringList& serials) const {
    // Every other field is copied, so the subset keeps the records and sync master. For displays
    // A, B, C and `serials` C, A, X it keeps A, C; a serial the plan lacks is dropped.
    SendPlan out = *this;
    out.displays.clear();
    for (const QString& s : displays)
        if (serials.contains(s))
            out.displays << s;
    return out;
}

QByteArray SendPlan::syncPayload() const {
    return syncMaster.isEmpty() ? kNoSyncMaster : syncMaster.toLatin1();
}

namespace {

// The schedule steps of one display: the normal program's three transfers,
// or the duty periods.
void appendScheduleSteps(QList<PlannedStep>& steps, const QString& serial, ProgramKind program) {
    if (program == ProgramKind::Normal)
        steps << PlannedStep{serial, step::OpeningHours} << PlannedStep{serial, step::SwitchOff}
              << PlannedStep{serial, step::SwitchOn};
    else
        steps << PlannedStep{serial, step::DutyPeriods};
}

} // namespace

QList<PlannedStep> PlannedSteps(const SendPlan& plan) {
    QList<PlannedStep> steps;
    switch (plan.kind) {
    // Every display is synchronised before any gets data. Two displays of a normal program with
    // items give 2 sync steps, then 6 per display, then one StartDisplay with no serial: 15 steps.
    case SendKind::Full:
        for (const QString& s : plan.displays)
            steps << PlannedStep{s, step::Sync};
        for (const QString& s : plan.displays) {
            steps << PlannedStep{s, step::Clock} << PlannedStep{s, step::Brightness};
            appendScheduleSteps(steps, s, plan.program);
            if (!plan.items.isEmpty())
                steps << PlannedStep{s, step::Program};
        }
        steps << PlannedStep{QString(), step::StartDisplay};
        break;
    case SendKind::Clock:
        for (const QString& s : plan.displays)
            steps << PlannedStep{s, step::Clock};
        break;
    case SendKind::Brightness:
        for (const QString& s : plan.displays)
            steps << PlannedStep{s, step::Brightness};
        break;
    case SendKind::OpeningHours:
        for (const QString& s : plan.displays)
            appendScheduleSteps(steps, s, plan.program);
        break;
    }
    return steps;
}

} // namespace cross
