#pragma once

#include "history/HistoryWriter.h"
#include "send/SendWorkflow.h"

#include <functional>

namespace cross {

class IniDocument;

// The send workflow's entry writer over the history: each send leaves its entry
// (`AddSendEntry`) before its first byte, named as `names` gives them at that
// moment (the captions of the language in force), and how it ended once it
// has (`SendResult`). A history that is locked or unusable records nothing;
// the workflow tells the user and sends all the same.
SendEntryWriter HistoryEntryWriter(HistoryDatabase& db, std::function<HistoryNames()> names);

// How the last transmission of the workflow ended: succeeded when it went
// out and every exchange succeeded; otherwise `detail` names what failed
// first (or why the send stopped).
struct SendEnding {
    bool succeeded = false;
    QString detail;
};
SendEnding SendEndingOf(const SendWorkflow& workflow);

// What each display of a send received, as the history keeps it.
QList<DisplayReceipt> DisplayReceiptsOf(const SendProgress& progress);

// What the entry holds of a send: its plan, named by `names`, with the
// program snapshot `snapshot` writes (full sends).
SendEntry SendEntryOf(const SendPlan& plan, const HistoryNames& names,
                      const SnapshotWriter& snapshot);

// The entry names in the language of `translations`, for an entry writer without
// windows (the command line): the window captions from the file's
// `Translations` section where it has them, else the built-in captions, and
// the `ProgramName` and `ProgramCName` messages.
HistoryNames HistoryNamesOf(const IniDocument& translations);

} // namespace cross
