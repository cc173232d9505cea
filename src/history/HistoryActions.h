#pragma once

#include "history/HistoryFollowUp.h"
#include "history/HistoryRestore.h"
#include "schedules/OpeningHours.h"
#include "schedules/SpecialDays.h"

#include <QList>
#include <QStringList>
#include <memory>

namespace cross {

class ProgramModel;

// One entry restored and what the main window starts after it.
struct EntryRestore {
    qint64 Bianhao = 0;
    RestoreResult result;
    HistoryFollowUp followUp = HistoryFollowUp::None;
};

// The hidden restore actions that texts from another process reach: the
// newest full send of both program kinds, of the normal program only, of
// the duty program only.
enum class NewestRestore { Both, Normal, Duty };

// What a restore does to the history and the configuration: it restores an
// entry into the settings file, the schedule keys and the program model,
// and decides what follows; it clears the history. The run holds the one
// instance, over its history connection and the schedule models its sends
// use (so a restore is what the next send offers); the history window and
// `crossctl history restore` restore through the run.
class HistoryActions {
  public:
    HistoryActions(HistoryDatabase& db, const RestoreTarget& target);

    HistoryDatabase& db() { return m_db; }

    // The restore button: restores the entry of `row` (`GetdateFromAccess`).
    // What follows is the send of what it recorded (`FollowUpOf`), but
    // nothing when the entry could not be read, nor when a program entry's
    // program could not be put back: its send would send another program
    // than the entry's.
    EntryRestore RestoreEntry(const HistoryListRow& row);
    // A hidden action: the newest entry of each kind asked for (by
    // `Datatime`), normal before duty, without follow-up. Restoring one
    // program alone first clears the other program when it has items. The
    // entries restored; none when the history holds no such entry.
    QList<EntryRestore> RestoreNewest(NewestRestore which);
    // The whole history, then every file in "temp".
    HistoryResult ClearAll() { return m_db.ClearHistory(); }

    // `openHistory`: the entry last restored.
    const OpenHistory& openHistory() const { return m_openHistory; }

  private:
    EntryRestore restore(qint64 bianhao, HistoryKind kind);
    void clearProgram(ProgramKind kind);

    HistoryDatabase& m_db;
    RestoreTarget m_target;
    OpenHistory m_openHistory;
};

// The displays of the entry of `row` that did not receive everything, in
// the entry's order. An unfinished send (stopped mid-send, or still under
// way) counts every display it did not confirm as missed; an entry recorded
// before results were kept counts as missed by all its displays when its
// send failed.
HistoryValue<QStringList> MissedDisplays(HistoryDatabase& db, const HistoryListRow& row);

// For the user: why an entry could not be restored at all, or each part of
// it that could not. Empty when everything was restored.
QStringList RestoreProblems(const RestoreResult& result);

} // namespace cross
