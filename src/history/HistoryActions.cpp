/*
 * Restores history entries into the program and settings held by a RestoreTarget, and reads which
 * displays a recorded send missed. Each restore goes through the private restore(), which loads
 * one entry with GetdateFromAccess and keeps its openHistory only when the load succeeded.
 * RestoreEntry adds a follow-up for a row picked from the list. RestoreNewest finds the newest
 * normal and/or duty entry and first empties the other program when only one is wanted.
 * RestoreProblems and MissedDisplays are free functions that read a result or the database without
 * touching the target.
 */
#include "history/HistoryActions.h"

#include "programs/ProgramModel.h"

namespace cross {

HistoryActions::HistoryActions(HistoryDatabase& db, const RestoreTarget& target)
    : m_db(db), m_target(target) {}

// openHistory is replaced only when the restore succeeded, so after a failure the previous one is
// kept.
EntryRestore HistoryActions::restore(qint64 bianhao, HistoryKind kind) {
    EntryRestore out{bianhao, GetdateFromAccess(m_db, bianhao, kind, m_target), {}};
    if (out.result.status.ok())
        m_openHistory = out.result.openHistory;
    return out;
}

// A row of an unknown kind restores nothing and yields a failure naming its Bianhao and its raw
// ID. A follow-up is attached only after a successful restore, and for program kinds only when a
// program was actually loaded.
EntryRestore HistoryActions::RestoreEntry(const HistoryListRow& row) {
    const std::optional<HistoryKind> kind = row.kind();
    if (!kind) {
        EntryRestore unknown{row.Bianhao, {}, {}};
        unknown.result.status = HistoryResult::failure(
            HistoryError::Failed,
            QStringLiteral("entry %1 has the unknown kind \"%2\"").arg(row.Bianhao).arg(row.ID));
        return unknown;
    }
    EntryRestore out = restore(row.Bianhao, *kind);
    const bool programMissing = isProgramKind(*kind) && !out.result.programLoaded;
    if (out.result.status.ok() && !programMissing)
        out.followUp = FollowUpOf(*kind, out.result.openHistory.BrightProgram);
    return out;
}

// An empty program is left alone. DeleteAllItems is called with DutyMode switched to the given
// kind, and the earlier selection, possibly none, is put back afterwards.
void HistoryActions::clearProgram(ProgramKind kind) {
    if (m_target.program.programs[size_t(kind)].size() == 0)
        return;
    const std::optional<ProgramKind> selected = m_target.program.DutyMode;
    m_target.program.DutyMode = kind;
    m_target.program.DeleteAllItems(kind == ProgramKind::Duty);
    m_target.program.DutyMode = selected;
}

// The normal program is restored before the duty one. Asking for only one kind clears the other
// program first; any other value restores both and clears neither. A failed lookup adds an entry
// that carries only its status, and a kind with no entry is skipped, so the list can be shorter
// than the kinds asked for.
QList<EntryRestore> HistoryActions::RestoreNewest(NewestRestore which) {
    struct Wanted {
        HistoryKind kind;
        std::optional<ProgramKind> clears; // the other program, cleared first
    };
    QList<Wanted> wanted;
    if (which != NewestRestore::Duty)
        wanted.append({HistoryKind::NormalProgram, which == NewestRestore::Normal
                                                       ? std::optional(ProgramKind::Duty)
                                                       : std::nullopt});
    if (which != NewestRestore::Normal)
        wanted.append({HistoryKind::DutyProgram, which == NewestRestore::Duty
                                                     ? std::optional(ProgramKind::Normal)
                                                     : std::nullopt});
    QList<EntryRestore> out;
    for (const Wanted& w : wanted) {
        const HistoryValue<std::optional<qint64>> newest = m_db.NewestOfKind(w.kind);
        if (!newest.ok()) {
            EntryRestore failed;
            failed.result.status = newest.status;
            out << failed;
            continue;
        }
        if (!newest.value)
            continue;
        if (w.clears)
            clearProgram(*w.clears);
        out << restore(*newest.value, w.kind);
    }
    return out;
}

// A failed restore yields only its error detail; a successful one yields the parts it could not
// restore, which may be none.
QStringList RestoreProblems(const RestoreResult& result) {
    if (!result.status.ok())
        return {result.status.detail};
    return result.notRestored;
}

// If either lookup fails, its status is returned with an empty list. A serial is listed when any
// of its receipts says it was not received, or when the send confirmed nothing and no receipt says
// it was. Example: an Unfinished send to A and B with a single receipt, from A, received: B is
// listed and A is not.
HistoryValue<QStringList> MissedDisplays(HistoryDatabase& db, const HistoryListRow& row) {
    HistoryValue<QStringList> out;
    const auto sn = db.GetSn(row.Bianhao);
    const auto receipts = db.GetDisplayResults(row.Bianhao);
    for (const HistoryResult* s : {&sn.status, &receipts.status})
        if (!s->ok()) {
            out.status = *s;
            return out;
        }
    // A send that never ended (its program was stopped, the power cut)
    // confirmed no display; one recorded before results were kept and that
    // failed names none either.
    const bool unconfirmed = row.outcome == SendOutcome::Unfinished ||
                             (receipts.value.isEmpty() && row.outcome == SendOutcome::Failed);
    for (const QString& serial : sn.value.serials()) {
        bool received = false;
        bool missed = false;
        for (const DisplayReceipt& r : receipts.value) {
            if (r.serial != serial)
                continue;
            received = received || r.received;
            missed = missed || !r.received;
        }
        if (missed || (unconfirmed && !received))
            out.value << serial;
    }
    return out;
}

} // namespace cross
