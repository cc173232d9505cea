/*
 * Turns a send into history records. `SendEntryOf` builds the entry from the plan, and
 * `SendEndingOf` and `DisplayReceiptsOf` summarise how the last transmission went.
 * `HistoryEntryWriter` wires these into the workflow's begin and end callbacks, which share one
 * entry id through a shared pointer. `HistoryNamesOf` fills the entry names from a translation
 * file, falling back to built-in texts.
 */
#include "send/SendHistory.h"

#include "send/SendPlanCodec.h"
#include "settings/IniFile.h"
#include "settings/SettingsKeys.h"

#include <array>
#include <memory>

namespace cross {

namespace {

// Where each entry name comes from in a translation file, and the text it
// has when the file has none.
struct NameSource {
    QString HistoryNames::*field;
    std::string_view section;
    std::string_view key;
    std::string_view builtIn;
};
// Each row fills one `HistoryNames` member through its member pointer; a key read as empty gets
// the row's built-in text.
const std::array kNameSources{
    NameSource{&HistoryNames::TimeMenu, "Translations", "tpform.TimeMenu.Caption", "SET TIME"},
    NameSource{&HistoryNames::brightnessChooser, "Translations", "frmNewBright.Caption",
               "Luminosite"},
    NameSource{&HistoryNames::openingHours, "Translations", "timeForm.Caption",
               "Heures d'ouverture"},
    NameSource{&HistoryNames::specialDays, "Translations", "newTime.Caption", "Jours speciaux"},
    NameSource{&HistoryNames::ProgramName, "NewMessage", "ProgramName", "Programme normal"},
    NameSource{&HistoryNames::ProgramCName, "NewMessage", "ProgramCName", "Programme de garde"},
};

} // namespace

SendEntry SendEntryOf(const SendPlan& plan, const HistoryNames& names,
                      const SnapshotWriter& snapshot) {
    SendEntry r;
    r.send = plan.kind;
    r.program = plan.program;
    r.displays = plan.displays;
    r.SyncDisplays = plan.synchronised();
    r.names = names;
    r.NormalTimeSnapshot = plan.values.NormalTimeSnapshot;
    r.SpecialTimeSnapshot = plan.values.SpecialTimeSnapshot;
    r.brightness = plan.values.brightness;
    // Only full sends carry the program snapshot; clock, brightness and schedule sends record
    // none.
    if (r.send == SendKind::Full)
        r.snapshot = snapshot;
    r.plan = EncodeSendPlan(plan);
    return r;
}

SendEnding SendEndingOf(const SendWorkflow& workflow) {
    // A stop outranks any step failure, and its message is the whole detail.
    if (!workflow.lastOutcome().stopError.isEmpty())
        return {false,
                QStringLiteral("the send stopped: %1").arg(workflow.lastOutcome().stopError)};
    for (const SendStep& step : workflow.lastOutcome().steps) {
        if (step.result.ok())
            continue;
        // The first failing step names the failure. It is prefixed by its display's serial when
        // the step has one, and followed by the result's detail after a colon when there is one.
        const QString where =
            step.serial.isEmpty() ? step.what : step.serial + QLatin1Char(' ') + step.what;
        return {false, step.result.detail.isEmpty()
                           ? where
                           : where + QStringLiteral(": ") + step.result.detail};
    }
    // Reached only when no step failed, so an empty step list is the one way a send with no stop
    // error still counts as failed.
    if (workflow.lastOutcome().steps.isEmpty())
        return {false, QStringLiteral("nothing was sent")};
    return {true, {}};
}

QList<DisplayReceipt> DisplayReceiptsOf(const SendProgress& progress) {
    QList<DisplayReceipt> out;
    for (const DisplayResult& d : progress.results()) {
        DisplayReceipt r{d.serial, d.complete(), d.missed, d.firstFailure.detail};
        // A display never reached that has no failure detail is still given a reason.
        if (!d.reached && r.why.isEmpty())
            r.why = QStringLiteral("nothing was sent");
        out << r;
    }
    return out;
}

SendEntryWriter HistoryEntryWriter(HistoryDatabase& db, std::function<HistoryNames()> names) {
    // The entry of the send in progress, between its two calls.
    auto entry = std::make_shared<qint64>(0);
    SendEntryWriter writer;
    writer.begin = [&db, entry, names = std::move(names)](const SendPlan& plan,
                                                          const SnapshotWriter& snapshot) {
        // The names are asked for at each begin, so an entry carries the captions in force when
        // its send starts. The id the add returned is stored whatever its status.
        const HistoryWriteResult r = AddSendEntry(db, SendEntryOf(plan, names(), snapshot));
        *entry = r.Bianhao;
        return EntryBegun{r.Bianhao, r.ok() ? QString() : r.status.detail};
    };
    writer.snapshotOfEntry = [&db](qint64 id) { return CopiedSnapshotWriter(db, id); };
    writer.ended = [&db, entry](const SendWorkflow& workflow) {
        // Zero means begin stored no entry or this one was already ended, so nothing is written.
        if (*entry == 0)
            return QString();
        const SendEnding ending = SendEndingOf(workflow);
        // Display results are written only when the send result was. The id is then cleared
        // whatever the writes gave, so a repeated call without a new begin writes nothing.
        HistoryResult r = db.SetSendResult(*entry, ending.succeeded, ending.detail);
        if (r.ok())
            r = db.SetDisplayResults(*entry, DisplayReceiptsOf(workflow.progress()));
        *entry = 0;
        return r.ok() ? QString() : r.detail;
    };
    return writer;
}

HistoryNames HistoryNamesOf(const IniDocument& translations) {
    HistoryNames names;
    for (const NameSource& s : kNameSources) {
        const QString text = translations.readString(qs(s.section), qs(s.key));
        names.*s.field = text.isEmpty() ? qs(s.builtIn) : text;
    }
    return names;
}

} // namespace cross
