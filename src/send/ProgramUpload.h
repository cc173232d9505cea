#pragma once

#include "link/CommandCatalogue.h"
#include "link/SendRecord.h"
#include "send/ItemRecords.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>

namespace cross {

class ProgramModel;
class SignLink;
struct SendDatabase;

// How one display's program transfer ended.
struct ProgramUploadResult {
    LinkResult result;
    int items = 0;   // items whose records were all acknowledged
    int records = 0; // records acknowledged
    // Set when an item could not be prepared (its bitmap cannot be read):
    // the transfer was closed and the whole send ends here.
    QString stopError;
};

// `UploadProgram`: one transfer with the records of the selected program's
// committed items for the display `serial`, numbered from 1 (normal) or 100
// (duty). A record that fails its 5 attempts abandons the transfer (nothing
// more goes to this display). Text items get `outmodeint` = `inmodeint` in
// the model before their parts go out. Progress: with N items, step = 100
// div N; step x k after the k-th acknowledged record, step x (k - 1) +
// (step div 5) x a during its a-th attempt; never above 100. An empty
// program sends nothing and opens no transfer.
ProgramUploadResult UploadProgram(SignLink& link, ProgramModel& model, const QByteArray& serial,
                                  const RecordContext& context,
                                  SendStepObserver* observer = nullptr);

struct FullSendRequest {
    const SendDatabase& send;
    // The 0xA0 payload: the master's serial when the displays are
    // synchronised, else "00000-0000".
    QByteArray syncMaster = kNoSyncMaster;
    RecordContext context;
    // The local time of the clock frames.
    std::function<QDateTime()> clock = &QDateTime::currentDateTime;
};

struct FullSendResult {
    QList<SendStep> steps;
    QString stopError;         // the send ended early: why (see ProgramUploadResult)
    bool emptyProgram = false; // no item was sent: the program has none
};

// `FullSend`: the synchronisation to every display of the send list, then
// for each display in order the clock, the brightness, the schedule (0xDB,
// 0xA5, 0xA6 for the normal program, 0xDD for the duty one) and the program;
// then the raw "Startdisplay". A failed step stops nothing that follows,
// except an item that cannot be prepared: then nothing more is sent.
FullSendResult FullSend(SignLink& link, ProgramModel& model, const FullSendRequest& request,
                        SendStepObserver* observer = nullptr);

// The steps a send of `kind` makes with `displays` displays, for a progress
// line: a full send synchronises each, sends each its clock, brightness,
// schedule (three transfers for the normal program, one for the duty
// program) and program, then "Startdisplay".
int SendStepCount(SendKind kind, std::optional<ProgramKind> program, int displays);

// Whether an FP display is among the first `Count` of the send list.
bool FpDisplayAddressed(const SendDatabase& send);

} // namespace cross
