#pragma once

#include "brightness/BrightnessSettings.h"
#include "history/HistoryDatabase.h"
#include "programs/ProgramFile.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

namespace cross {

class ProgramModel;

// Writes a program snapshot: file `name` (".db" added) in `folder`, with the
// program-wide values given.
using SnapshotWriter = std::function<SaveResult(const QString& folder, const QString& name,
                                                const ProgramFileValues& values)>;

// The snapshot writer of the program files (`SaveHistoryofProgramData`) over
// the selected program of `model`. It refuses to write when the selected
// program is not `kind`, so an entry never holds the other program.
SnapshotWriter ProgramSnapshotWriter(ProgramModel& model, ProgramKind kind);

// A snapshot writer that copies the program snapshot of entry `id` (a resend
// of that entry records the program it sent, whatever is edited now).
SnapshotWriter CopiedSnapshotWriter(HistoryDatabase& db, qint64 id);

// The entry names, taken as the windows currently show them.
struct HistoryNames {
    QString TimeMenu;          // caption of the set-time menu command (clock)
    QString brightnessChooser; // caption of the brightness chooser
    QString openingHours;      // caption of the opening-hours window
    QString ProgramName;       // translated message, normal program
    QString ProgramCName;      // translated message, duty program
    QString specialDays;       // caption of the special-days window (duty periods sent alone)

    // The name an entry of `kind` gets.
    QString nameFor(HistoryKind kind) const;
};

// Everything one send leaves in the history.
struct SendEntry {
    SendKind send = SendKind::Full;
    ProgramKind program = ProgramKind::Normal; // full sends and schedules
    QStringList displays;                      // in send order
    bool SyncDisplays = false;
    HistoryNames names;
    QString NormalTimeSnapshot;  // opening hours (kinds 2 and 4)
    QString SpecialTimeSnapshot; // special days (kind 5)
    EntryBrightness brightness;
    SnapshotWriter snapshot; // full sends only
    // What the send puts on the line, as the send encoded it; a resend
    // repeats it.
    QByteArray plan;
    QDateTime now = QDateTime::currentDateTime();
};

struct HistoryWriteResult {
    qint64 Bianhao = 0; // the new entry, when ok
    HistoryResult status;
    bool ok() const { return status.ok(); }
};

// Writes the entry of a send before its first byte goes out: the `List` row, its
// `SendResult` row (not ended yet), the rows of its kind, its `SendPlan` and,
// for a full send, the program snapshot "temp/<Bianhao>.db", all in one
// transaction.
// The snapshot file is written before the commit and removed again when the
// commit fails, so an entry is either complete or absent; a file left by a
// crash before the commit has no entry and is replaced by the next snapshot
// of that number. On failure (a locked or unusable database included)
// nothing is written and the status says why; the send may go on.
HistoryWriteResult AddSendEntry(HistoryDatabase& db, const SendEntry& entry);

} // namespace cross
