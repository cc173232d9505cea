/*
 * Records one send as a history entry. `AddSendEntry` opens a write transaction, inserts the
 * `List` row and an unended `SendResult` row, then `writeEntry` walks the row list `kKindRows`
 * gives for the entry's kind and inserts each companion row and, for program kinds, the snapshot
 * file. Any failure rolls the transaction back and removes a snapshot file already started, so no
 * partial entry stays. The two snapshot writers supply that file either from the live program
 * model or by copying the stored snapshot of an earlier entry, and `HistoryNames::nameFor` picks
 * the name of the `List` row.
 */
#include "history/HistoryWriter.h"

#include "programs/ProgramModel.h"
#include "settings/DataFolder.h"
#include "settings/WholeFile.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <array>

namespace cross {
namespace {

// The rows an entry holds after its `List` row, in the order they are
// written.
enum class EntryRow { SYNtime, Sn, Bright, Bright2, NormalTimePeriod, SpecialTimePeriod, Program };

// Only the first `count` entries of `rows` are used; the trailing ones are value-initialised (they
// read as `SYNtime`) and every loop stops at `count` before them.
struct KindRows {
    HistoryKind kind;
    std::array<EntryRow, 5> rows;
    size_t count;
};

using R = EntryRow;
// Row order per kind: a normal program entry, for example, writes opening hours, brightness, its
// displays, the time and the program, five rows; a clock entry writes only the time and the
// displays.
inline constexpr std::array kKindRows{
    KindRows{HistoryKind::Clock, {R::SYNtime, R::Sn}, 2},
    KindRows{HistoryKind::Brightness, {R::Bright, R::Sn}, 2},
    KindRows{HistoryKind::OpeningHours, {R::NormalTimePeriod, R::Sn}, 2},
    KindRows{HistoryKind::SpecialDays, {R::SpecialTimePeriod, R::Sn}, 2},
    KindRows{HistoryKind::NormalProgram,
             {R::NormalTimePeriod, R::Bright, R::Sn, R::SYNtime, R::Program},
             5},
    KindRows{HistoryKind::DutyProgram,
             {R::SpecialTimePeriod, R::Bright2, R::Sn, R::SYNtime, R::Program},
             5},
};

// A kind without a row in the table yields nullptr, which `writeEntry` turns into a failure before
// writing anything.
const KindRows* rowsOf(HistoryKind kind) {
    const auto it = std::find_if(kKindRows.begin(), kKindRows.end(),
                                 [kind](const KindRows& k) { return k.kind == kind; });
    return it == kKindRows.end() ? nullptr : &*it;
}

// Writes one entry inside the open transaction; `snapshotFile` is set as soon
// as a snapshot file may exist.
HistoryResult writeEntry(HistoryDatabase& db, const SendEntry& r, HistoryKind kind, qint64 id,
                         QString* snapshotFile) {
    const KindRows* rows = rowsOf(kind);
    if (!rows)
        return HistoryResult::failure(HistoryError::Failed,
                                      QStringLiteral("entries of this kind are not recorded"));
    const EntryBrightness& b = r.brightness;
    // Rows go in table order and the first failure returns at once; `AddSendEntry` then rolls back
    // every row already inserted.
    for (size_t k = 0; k < rows->count; ++k) {
        HistoryResult s;
        switch (rows->rows[k]) {
        case EntryRow::SYNtime:
            s = db.InserttimeField(id, r.now);
            break;
        case EntryRow::Sn: {
            // One `Sn` row per display in send order, each marked selected; the loop stops at the
            // first failed insert, and with no displays no `Sn` row is written.
            for (qsizetype i = 0; i < r.displays.size() && s.ok(); ++i)
                s = db.InsertSn(id, r.displays[i], true, r.SyncDisplays);
            break;
        }
        case EntryRow::Bright:
            // A brightness send of the duty program keeps its pair where a
            // duty full send does, so its restore knows whose keys it sets.
            s = kind == HistoryKind::Brightness && b.program == ProgramKind::Duty
                    ? db.InsertBright2(id, b.EntryBright, b.EntryBrightAuto)
                    : db.InsertBright(id, b.EntryBright, b.EntryBrightAuto);
            break;
        case EntryRow::Bright2:
            s = db.InsertBright2(id, b.EntryBright, b.EntryBrightAuto);
            break;
        case EntryRow::NormalTimePeriod:
            s = db.InsertNormalTimePeriod(id, r.NormalTimeSnapshot);
            break;
        case EntryRow::SpecialTimePeriod:
            s = db.InsertSpecialTimePeriod(id, r.SpecialTimeSnapshot);
            break;
        case EntryRow::Program: {
            // A "temp" that is a link would carry the snapshot out of the
            // data folder.
            QString why;
            // When the temp folder is not usable the entry fails before its `Program` row exists,
            // with `why` naming the reason.
            if (DataFolder::writableFolder(db.temp(), &why).isEmpty()) {
                s = HistoryResult::failure(
                    HistoryError::Failed,
                    QStringLiteral("the program snapshot was not written: %1").arg(why));
                break;
            }
            // The file is named after the entry number: entry 42 gets "temp/42.db", the path
            // stored in its `Program` row.
            const QString name = QString::number(id);
            const QString path = QDir(db.temp()).filePath(name + QStringLiteral(".db"));
            // The row goes in before the file is written; both fall under the same transaction, so
            // a later failure removes the row by rollback and the file through `abandon`.
            s = db.InsertProgram(id, path);
            if (!s.ok())
                break;
            ProgramFileValues values;
            values.TimeSect =
                kind == HistoryKind::DutyProgram ? r.SpecialTimeSnapshot : r.NormalTimeSnapshot;
            // Packs mode and level into one value: auto mode 1 and level 5 give 1 * 16 + 5 = 21.
            values.Bright = b.EntryBrightAuto * 16 + b.EntryBright;
            *snapshotFile = path;
            const SaveResult saved = r.snapshot(db.temp(), name, values);
            if (!saved.ok)
                s = HistoryResult::failure(
                    HistoryError::Failed,
                    QStringLiteral("the program snapshot was not written: %1").arg(saved.error));
            break;
        }
        }
        if (!s.ok())
            return s;
    }
    // The `SendPlan` row is written only for a non-empty plan; such entries simply have no plan
    // row.
    if (!r.plan.isEmpty())
        return db.InsertSendPlan(id, r.plan);
    return HistoryResult::success();
}

QString programLabel(ProgramKind kind) {
    return kind == ProgramKind::Duty ? QStringLiteral("duty") : QStringLiteral("normal");
}

} // namespace

// The model is captured by reference and must outlive the writer; the mode check runs when the
// snapshot is written, so it sees the program selected at that moment.
SnapshotWriter ProgramSnapshotWriter(ProgramModel& model, ProgramKind kind) {
    return [&model, kind](const QString& folder, const QString& name,
                          const ProgramFileValues& values) {
        if (model.DutyMode != kind) {
            SaveResult refused;
            refused.error =
                QStringLiteral("the %1 program is not the selected one").arg(programLabel(kind));
            return refused;
        }
        return SaveHistoryofProgramData(model, folder, name, values);
    };
}

// Ignores the program-wide values and copies the earlier snapshot's bytes unchanged; a missing
// path or an empty stored value is reported as an error rather than copied.
SnapshotWriter CopiedSnapshotWriter(HistoryDatabase& db, qint64 id) {
    return [&db, id](const QString& folder, const QString& name, const ProgramFileValues&) {
        SaveResult out;
        const HistoryValue<QString> stored = db.GetProgram(id);
        if (!stored.ok() || stored.value.isEmpty()) {
            out.error = stored.ok() ? QStringLiteral("entry %1 has no program snapshot").arg(id)
                                    : stored.status.detail;
            return out;
        }
        // The stored value is reduced by `StoredFileName` and resolved inside the current temp
        // folder.
        const QString source = QDir(db.temp()).filePath(StoredFileName(stored.value));
        QFile file(source);
        if (!file.open(QIODevice::ReadOnly)) {
            out.error = QStringLiteral("cannot read the snapshot %1: %2")
                            .arg(QDir::toNativeSeparators(source), file.errorString());
            return out;
        }
        const QString target = QDir(folder).filePath(
            name.endsWith(QLatin1String(".db")) ? name : name + QStringLiteral(".db"));
        // `writeWholeFile` returns an empty string on success, so `ok` follows from the error
        // text.
        out.error = writeWholeFile(target, file.readAll());
        out.ok = out.error.isEmpty();
        return out;
    };
}

// A kind outside the switch gets an empty name.
QString HistoryNames::nameFor(HistoryKind kind) const {
    switch (kind) {
    case HistoryKind::Clock:
        return TimeMenu;
    case HistoryKind::Brightness:
        return brightnessChooser;
    case HistoryKind::OpeningHours:
        return openingHours;
    case HistoryKind::SpecialDays:
        return specialDays;
    case HistoryKind::NormalProgram:
        return ProgramName;
    case HistoryKind::DutyProgram:
        return ProgramCName;
    }
    return {};
}

// The snapshot writer is checked before the transaction opens, so a program entry without one
// fails with nothing begun.
HistoryWriteResult AddSendEntry(HistoryDatabase& db, const SendEntry& r) {
    HistoryWriteResult out;
    const HistoryKind kind = HistoryKindOf(r.send, r.program);
    if (isProgramKind(kind) && !r.snapshot) {
        out.status = HistoryResult::failure(HistoryError::Failed,
                                            QStringLiteral("no program snapshot was given"));
        return out;
    }
    out.status = db.beginWrite();
    if (!out.ok())
        return out;
    QString snapshotFile;
    // Every failure after `beginWrite` goes through here: rollback, removal of a started snapshot
    // file, and `Bianhao` reset to 0.
    const auto abandon = [&](const HistoryResult& why) {
        db.rollback();
        if (!snapshotFile.isEmpty())
            QFile::remove(snapshotFile);
        out.status = why;
        out.Bianhao = 0;
        return out;
    };
    // The automatic key of this row is the entry number that every companion row stores as its
    // `ID`.
    const HistoryValue<qint64> id = db.InsertList(
        kind, r.now.toString(QLatin1String(kHistoryTimeFormat)), r.names.nameFor(kind));
    if (!id.ok())
        return abandon(id.status);
    // Written right after the `List` row so the entry reads as unfinished until the send's end
    // sets it.
    if (const HistoryResult s = db.InsertSendResult(id.value); !s.ok())
        return abandon(s);
    if (const HistoryResult s = writeEntry(db, r, kind, id.value, &snapshotFile); !s.ok())
        return abandon(s);
    // A failed commit is abandoned like any other step, which is what removes the already written
    // snapshot file.
    if (const HistoryResult s = db.commit(); !s.ok())
        return abandon(s);
    out.Bianhao = id.value;
    return out;
}

} // namespace cross
