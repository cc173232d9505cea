/*
 * Builds the history recording of a send from the send workflow, and the entry names from a
 * translation file. `HistorySendRecorder` gives the workflow a recorder that, at each send,
 * fetches the current names, builds the recording with `RecordingOf`, hands it to `RecordSend` and
 * returns the failure detail, or an empty string on success. `kNameSources` maps each
 * `HistoryNames` field to its section and key, with a built-in text for a file that lacks it.
 */
#include "history/SendHistory.h"

#include "programs/ProgramModel.h"
#include "settings/IniFile.h"
#include "settings/SettingsKeys.h"

#include <array>

namespace cross {

namespace {

// Where each entry name comes from in a translation file, and the text it
// has when the file has none.
struct NameSource {
    // Member pointer, so `HistoryNamesOf` fills every field from the one table.
    QString HistoryNames::*field;
    std::string_view section;
    std::string_view key;
    std::string_view builtIn;
};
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

HistoryRecording RecordingOf(const SendWorkflow& workflow, const HistoryNames& names) {
    ProgramModel& model = workflow.model();
    HistoryRecording r;
    r.send = workflow.sendType();
    // A send with no duty mode set is recorded as the normal program.
    r.program = model.DutyMode.value_or(ProgramKind::Normal);
    // Points into the workflow's send list, so the recording must not outlive the workflow.
    r.displays = &workflow.sendList();
    r.SyncDisplays = model.SyncDisplays;
    r.names = names;
    r.NormalTimeSnapshot = workflow.values().NormalTimeSnapshot;
    r.SpecialTimeSnapshot = workflow.values().SpecialTimeSnapshot;
    r.brightness = workflow.values().brightness;
    // Only a full send gets a snapshot writer, bound to the program kind recorded above.
    if (r.send == SendKind::Full)
        r.snapshot = ProgramSnapshotWriter(model, r.program);
    return r;
}

SendRecorder HistorySendRecorder(HistoryDatabase& db, std::function<HistoryNames()> names) {
    // `names()` runs at every send, so a change of language reaches the next entry recorded.
    return [&db, names = std::move(names)](const SendWorkflow& workflow) {
        const HistoryRecordResult r = RecordSend(db, RecordingOf(workflow, names()));
        return r.ok() ? QString() : r.status.detail;
    };
}

HistoryNames HistoryNamesOf(const IniDocument& translations) {
    HistoryNames names;
    for (const NameSource& s : kNameSources) {
        const QString text = translations.readString(qs(s.section), qs(s.key));
        // A missing or empty translation falls back to the built-in text.
        names.*s.field = text.isEmpty() ? qs(s.builtIn) : text;
    }
    return names;
}

} // namespace cross
