#pragma once

#include "link/LinkResult.h"
#include "link/SendSteps.h"
#include "send/SendPlan.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>

namespace cross {

class SignLink;
struct SendDatabase;

// How one display's program transfer ended.
struct ProgramUploadResult {
    LinkResult result;
    int items = 0;   // items whose records were all acknowledged
    int records = 0; // records acknowledged
    // Set when an item cannot go to this display (its bitmap could not be
    // read, an animation outside the catalog): the transfer was closed and
    // the whole send ends here.
    QString stopError;
};

// `UploadProgram`: one transfer with the records of the plan's items for
// the display `serial`, numbered from 1 (normal) or 100 (duty). A record
// that fails its 5 attempts abandons the transfer (nothing more goes to this
// display). Progress: with N items, step = 100 div N; step x k after the
// k-th acknowledged record, step x (k - 1) + (step div 5) x a during its
// a-th attempt; never above 100. An empty program sends nothing and opens no
// transfer.
ProgramUploadResult UploadProgram(SignLink& link, const SendPlan& plan, const QByteArray& serial,
                                  SendStepObserver* observer = nullptr);

// How a send ended: every step that was made, in order (steps after a
// stop are not made at all; steps after a cancel are kept as cancelled).
struct PlanSendResult {
    QList<SendStep> steps;
    QString stopError;         // the send ended early: why (see ProgramUploadResult)
    bool emptyProgram = false; // a full send of a program without items
};

// Puts `plan` on the line, step after step as `PlannedSteps` lists them. A
// full send (`FullSend`): the synchronisation to every display, then for
// each display the clock, the brightness, the schedule (0xDB, 0xA5, 0xA6 for
// the normal program, 0xDD for the duty one) and the program; then the raw
// "Startdisplay". The clock, brightness and opening-hours sends: their one
// command (or the schedule's transfers) to every display. A failed step
// stops nothing that follows, except an item that cannot be sent: then
// nothing more is sent. The clock frames carry `clock()` at their moment.
PlanSendResult TransmitPlan(SignLink& link, const SendPlan& plan,
                            const std::function<QDateTime()>& clock = &QDateTime::currentDateTime,
                            SendStepObserver* observer = nullptr);

// Whether an FP display is among the first `Count` of the send list.
bool FpDisplayAddressed(const SendDatabase& send);

} // namespace cross
