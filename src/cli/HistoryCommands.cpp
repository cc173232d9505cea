// The history of sends: list, show one entry, restore it into the data
// folder's settings, clear everything.
#include "cli/Cli.h"
#include "cli/SignSession.h"
#include "history/HistoryActions.h"
#include "history/HistoryKindNames.h"
#include "programs/ProgramModel.h"
#include "settings/DataFolder.h"
#include "settings/SettingsKeys.h"
#include "shell/Desk.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace cross::cli {
namespace {

// The number of entries listed when --limit is not given.
constexpr int kDefaultListLimit = 50;

// When the row's kind is not one that row.kind() recognises, this falls back to the raw stored
// kind in quotes rather than a translated label.
QString kindLabel(const HistoryListRow& row) {
    const auto kind = row.kind();
    return kind ? qs(historyKindRow(*kind).label) : QStringLiteral("kind \"%1\"").arg(row.ID);
}

// The entry named by the command's one argument, with its `List` row; on
// failure `exit` holds the exit code and the reason has been printed.
struct Entry {
    qint64 id = 0;
    HistoryListRow row;
};
// Sets *exit to ExitUsage before anything else, so an argument that is not a number returns with
// the usage code already in place. A database failure replaces it with the code c.fail returns.
// Callers must check the optional before reading *exit.
std::optional<Entry> findEntry(Context& c, HistoryDatabase& db, int* exit) {
    *exit = ExitUsage;
    bool ok = false;
    const qint64 id = c.args.positional[0].toLongLong(&ok);
    // Rejects anything toLongLong cannot read, and also 0 and negative numbers such as "-3".
    if (!ok || id < 1) {
        c.usage(QStringLiteral("\"%1\" is not an entry number").arg(c.args.positional[0]));
        return std::nullopt;
    }
    // Any failure status from the lookup is printed through c.fail with its own detail.
    const auto row = db.GetList(id);
    if (!row.ok()) {
        *exit = c.fail(row.status.detail);
        return std::nullopt;
    }
    return Entry{id, row.value};
}

QString outcomeWord(const HistoryListRow& row) {
    return qs(sendOutcomeRow(row.outcome).word);
}

// `name` as recorded, `shown_name` as the history list shows it.
QJsonObject rowJson(const HistoryListRow& row, const HistoryKindNames& names) {
    // "id" comes from Bianhao, and "kind" is the stored kind text, kept next to its readable
    // label.
    QJsonObject o{{QStringLiteral("id"), row.Bianhao},
                  {QStringLiteral("kind"), row.ID},
                  {QStringLiteral("kind_label"), kindLabel(row)},
                  {QStringLiteral("time"), row.Datatime},
                  {QStringLiteral("name"), row.Name},
                  {QStringLiteral("shown_name"), ShownEntryName(row, names)},
                  {QStringLiteral("result"), outcomeWord(row)}};
    // "result_detail" appears only when there is a detail, so JSON readers must treat the key as
    // optional.
    if (!row.outcomeDetail.isEmpty())
        o[QStringLiteral("result_detail")] = row.outcomeDetail;
    return o;
}

int listHistory(Context& c) {
    bool ok = true;
    // When --limit is absent, the default "50" is parsed like a typed value.
    const int limit =
        c.args.value(QStringLiteral("limit"), QString::number(kDefaultListLimit)).toInt(&ok);
    // 0 is allowed, and the next line turns it into -1 for ShowAllList, which lists every entry.
    if (!ok || limit < 0)
        return c.usage(QStringLiteral("--limit takes a number, 0 for every entry"));
    HistoryDatabase db;
    const auto rows = db.ShowAllList(limit == 0 ? -1 : limit);
    if (!rows.ok())
        return c.fail(rows.status.detail);
    const HistoryKindNames names = CurrentHistoryKindNames();
    // JSON output prints "[]" for an empty history, while text output prints a sentence instead.
    if (c.args.has(QStringLiteral("json"))) {
        QJsonArray entries;
        for (const HistoryListRow& row : rows.value)
            entries.append(rowJson(row, names));
        c.out << QJsonDocument(entries).toJson(QJsonDocument::Indented);
        return ExitOk;
    }
    if (rows.value.isEmpty()) {
        c.out << "the history is empty\n";
        return ExitOk;
    }
    // Names come from the file as they are: escaped, they stay on their line.
    for (const HistoryListRow& row : rows.value)
        c.out << QString::number(row.Bianhao).rightJustified(6) << "  "
              << terminalSafe(row.Datatime) << "  "
              << terminalSafe(kindLabel(row)).leftJustified(15) << "  "
              << outcomeWord(row).leftJustified(10) << "  "
              << terminalSafe(ShownEntryName(row, names)) << "\n";
    // Columns are padded to widths of 6, 15 and 10, but padding never cuts text: a longer kind
    // label pushes the rest of its line to the right.
    return ExitOk;
}

// The receipt of `serial` among `receipts`, if the entry kept one.
const DisplayReceipt* receiptOf(const QList<DisplayReceipt>& receipts, const QString& serial) {
    // Returns the first receipt whose serial matches, as a pointer into `receipts`; the pointer is
    // valid only while that list lives.
    for (const DisplayReceipt& r : receipts)
        if (r.serial == serial)
            return &r;
    return nullptr;
}

QJsonArray displaysJson(const SnStruct& sn, const QList<DisplayReceipt>& receipts) {
    QJsonArray displays;
    // Walks the first sn.total slots of the parallel Sn, SnSelect and Master arrays, one JSON
    // object per display.
    for (int i = 0; i < sn.total; ++i) {
        QJsonObject d{{QStringLiteral("serial"), sn.Sn[size_t(i)]},
                      {QStringLiteral("selected"), sn.SnSelect[size_t(i)]},
                      {QStringLiteral("sync"), sn.Master[size_t(i)]}};
        if (const DisplayReceipt* r = receiptOf(receipts, sn.Sn[size_t(i)])) {
            d[QStringLiteral("received")] = r->received;
            // "missed" and "why" are written only for a display that did not receive everything.
            if (!r->received) {
                d[QStringLiteral("missed")] = QJsonArray::fromStringList(r->missed);
                d[QStringLiteral("why")] = r->why;
            }
        }
        displays.append(d);
    }
    return displays;
}

// "received everything", or what it missed; empty when the entry kept
// nothing for the display (recorded before results were kept).
QString receiptText(const DisplayReceipt* r) {
    // A null receipt gives an empty text, and the caller then prints no result line for that
    // display.
    if (!r)
        return {};
    if (r->received)
        return QStringLiteral("received everything");
    return QStringLiteral("missed %1 (%2)")
        .arg(terminalSafe(r->missed.join(QStringLiteral(", "))), terminalSafe(r->why));
}

// Builds the whole entry as a JSON object first. The text output reads its optional fields back
// from that object, so JSON and text always hold the same keys.
int showHistory(Context& c) {
    HistoryDatabase db;
    int exit = ExitOk;
    const auto entry = findEntry(c, db, &exit);
    if (!entry)
        return exit;
    const qint64 id = entry->id;
    const HistoryListRow& row = entry->row;
    QJsonObject o = rowJson(row, CurrentHistoryKindNames());
    // Every companion the entry has, whatever its kind.
    const auto sn = db.GetSn(id);
    const auto bright = db.GetBright(id);
    const auto bright2 = db.GetBright2(id);
    const auto hours = db.GetNormalTimePeriod(id);
    const auto days = db.GetSpecialTimePeriod(id);
    const auto time = db.GettimeField(id);
    const auto program = db.GetProgram(id);
    const auto receipts = db.GetDisplayResults(id);
    // Every companion must load. The first failing status, in this list's order, ends the command
    // with exit 1 before anything is printed.
    for (const HistoryResult* s : {&sn.status, &bright.status, &bright2.status, &hours.status,
                                   &days.status, &time.status, &program.status, &receipts.status})
        if (!s->ok())
            return c.fail(s->detail);
    o[QStringLiteral("displays")] = displaysJson(sn.value, receipts.value);
    // A stored value equal to a lone comma is left out of the output.
    if (bright.value != QLatin1String(","))
        o[QStringLiteral("brightness")] = bright.value;
    if (bright2.value != QLatin1String(","))
        o[QStringLiteral("duty_brightness")] = bright2.value;
    if (!hours.value.time1.isEmpty())
        o[QStringLiteral("opening_hours")] = hours.value.time1;
    if (!days.value.isEmpty())
        o[QStringLiteral("special_days")] = days.value;
    if (time.value.isValid())
        o[QStringLiteral("clock_time")] = time.value.toString(QLatin1String(kHistoryTimeFormat));
    if (!program.value.isEmpty()) {
        o[QStringLiteral("program")] = program.value;
        // Looks up only the file name of the recorded program path inside snapshotFolder(),
        // whatever folder the recorded path names.
        o[QStringLiteral("program_present")] =
            QFileInfo::exists(QDir(snapshotFolder()).filePath(QFileInfo(program.value).fileName()));
    }
    if (c.args.has(QStringLiteral("json"))) {
        c.out << QJsonDocument(o).toJson(QJsonDocument::Indented);
        return ExitOk;
    }
    // The "recorded as" line appears only when the shown name differs from the name stored in the
    // entry.
    c.out << "entry " << row.Bianhao << "\n"
          << "kind: " << terminalSafe(row.ID) << " (" << terminalSafe(kindLabel(row)) << ")\n"
          << "time: " << terminalSafe(row.Datatime) << "\n"
          << "name: " << terminalSafe(o[QStringLiteral("shown_name")].toString()) << "\n"
          << (row.Name == o[QStringLiteral("shown_name")].toString()
                  ? QString()
                  : QStringLiteral("recorded as: %1\n").arg(terminalSafe(row.Name)))
          << "result: " << outcomeWord(row)
          << (row.outcomeDetail.isEmpty()
                  ? QString()
                  : QStringLiteral(" (%1)").arg(terminalSafe(row.outcomeDetail)))
          << "\n";
    QStringList displays;
    QStringList results;
    // Serials are escaped for printing, but receipts are matched with the raw serial so that the
    // lookup still finds them.
    for (int i = 0; i < sn.value.total; ++i) {
        const QString serial = terminalSafe(sn.value.Sn[size_t(i)]);
        displays << serial + (sn.value.Master[size_t(i)] ? QStringLiteral(" (sync)") : QString());
        if (const QString r = receiptText(receiptOf(receipts.value, sn.value.Sn[size_t(i)]));
            !r.isEmpty())
            results << QStringLiteral("  %1: %2\n").arg(serial, r);
    }
    c.out << "displays: " << (displays.isEmpty() ? QStringLiteral("none") : displays.join(", "))
          << "\n"
          << results.join(QString());
    // Fixed print order of the optional settings. Underscores become spaces, so "duty_brightness"
    // prints as "duty brightness", and a program whose snapshot is gone gets " (missing)".
    const QStringList shown = {QStringLiteral("brightness"),    QStringLiteral("duty_brightness"),
                               QStringLiteral("opening_hours"), QStringLiteral("special_days"),
                               QStringLiteral("clock_time"),    QStringLiteral("program")};
    for (const QString& key : shown) {
        if (!o.contains(key))
            continue;
        c.out << QString(key).replace(QLatin1Char('_'), QLatin1Char(' ')) << ": "
              << terminalSafe(o[key].toString());
        if (key == QLatin1String("program") && !o[QStringLiteral("program_present")].toBool())
            c.out << " (missing)";
        c.out << "\n";
    }
    return ExitOk;
}

// What a restore put back, printed before anything is sent.
void printRestored(Context& c, Desk& desk, const HistoryListRow& row, const EntryRestore& done,
                   const QStringList& displays) {
    const RestoreResult& restored = done.result;
    const OpenHistory& e = restored.openHistory;
    const auto kind = row.kind();
    c.out << "restored entry " << row.Bianhao << " (" << terminalSafe(kindLabel(row)) << ", "
          << terminalSafe(row.Datatime) << ")" << (restored.ok() ? "" : " in part") << "\n";
    c.out << "displays: "
          << (displays.isEmpty() ? QStringLiteral("none") : terminalSafe(displays.join(", ")))
          << "\n";
    // When BrightAuto is 0 no brightness line is printed; 1 prints "automatic", and any other
    // value prints the level, for example "brightness of the duty program: level 5".
    if (e.BrightAuto != 0)
        c.out << "brightness of the " << (e.BrightProgram == ProgramKind::Duty ? "duty" : "normal")
              << " program: "
              << (e.BrightAuto == 1 ? QStringLiteral("automatic")
                                    : QStringLiteral("level %1").arg(e.Bright))
              << "\n";
    // The program line appears only for program kinds whose restore loaded items into the desk's
    // model.
    if (isProgramKind(*kind) && desk.model().itemCount() > 0)
        c.out << "program: " << desk.model().itemCount() << " items from " << terminalSafe(e.Path)
              << "\n";
    // Parts that could not be put back go to the error stream, one line each.
    for (const QString& part : restored.notRestored)
        c.err << "not restored: " << terminalSafe(part) << "\n";
    c.out << "follow-up: " << qs(followUpDescription(done.followUp)) << "\n";
    // Flushes so that this summary reaches the terminal before any output from the send.
    c.out.flush();
}

// What a resend of a recorded plan sends, printed before anything goes out.
void printResending(Context& c, const HistoryListRow& row, const SendPlan& plan) {
    c.out << "sending entry " << row.Bianhao << " (" << terminalSafe(kindLabel(row)) << ", "
          << terminalSafe(row.Datatime) << ") again as it was sent\n"
          << "displays: " << terminalSafe(plan.displays.join(", "))
          << (plan.synchronised()
                  ? QStringLiteral(" (following %1)").arg(terminalSafe(plan.syncMaster))
                  : QString())
          << "\n";
    // --sync is accepted for a resend, but a recorded plan keeps its own synchronisation, so this
    // only warns on the error stream.
    if (c.args.has(kSyncOption.name))
        c.err << commandName(c.command)
              << ": --sync has no effect: the entry's own synchronisation is sent again\n";
    c.out.flush();
}

// Restores an entry (`restore`) and/or sends it again: a recorded plan to
// every display of the entry, or with `onlyMissed` to those that did not
// receive everything; an entry recorded before plans were kept through the
// windows of its kind, as its restore would.
int restoreAndSend(Context& c, bool restore, bool send, bool onlyMissed) {
    // The SendRun owns the desk, and the entry is looked up in that desk's history database so
    // that restore and resend work on the same data.
    SendRun run(c, {});
    Desk& desk = run.desk();
    int exit = ExitOk;
    const auto entry = findEntry(c, desk.history(), &exit);
    if (!entry)
        return exit;
    const HistoryListRow& row = entry->row;
    bool restoredWhole = true;
    if (restore) {
        const EntryRestore done = desk.restoreEntry(row, false);
        if (!done.result.status.ok())
            return c.fail(done.result.status.detail);
        printRestored(c, desk, row, done, done.result.openHistory.SnOfLed.serials());
        restoredWhole = done.result.ok();
        // Restore without --send ends here: exit 0 when everything was put back, 1 when only part
        // of it was.
        if (!send)
            return restoredWhole ? ExitOk : ExitFailed;
    }
    const auto at = AtOption(c, &exit);
    if (!at)
        return exit;
    // Only a valid date and time from --at pins the desk's clock. The lambda captures its own copy
    // of the value, so the clock stays fixed for the whole send.
    if (at->isValid())
        desk.setLocalTime([at = *at] { return at; });
    // The callback prints what is about to be sent before anything goes out. For a plan it prints
    // the plan; otherwise it prints the resend's restore, unless the restore above already printed
    // it.
    const Desk::EntryResend done =
        desk.resendEntry(row, onlyMissed, [&](const Desk::EntryResend& going) {
            if (going.plan)
                printResending(c, row, *going.plan);
            else if (!restore)
                printRestored(c, desk, row, going.restore, going.displays);
        });
    if (!done.status.ok())
        return c.fail(done.status.detail);
    // With --failed and every display satisfied, nothing is sent and the command succeeds.
    if (onlyMissed && done.displays.isEmpty()) {
        c.out << "every display of entry " << entry->id << " received everything\n";
        return ExitOk;
    }
    if (done.plan) {
        const int sent = run.finish(done.plan->kind == SendKind::Full);
        // A partial restore before the send forces exit 1 even when the send itself succeeded.
        return restoredWhole ? sent : ExitFailed;
    }
    const RestoreResult& restored = done.restore.result;
    if (!restored.status.ok())
        return c.fail(restored.status.detail);
    const HistoryFollowUp followUp = done.restore.followUp;
    // A restore with no follow-up sends nothing; its exit code reflects only how completely the
    // entry was put back.
    if (followUp == HistoryFollowUp::None)
        return restored.ok() && restoredWhole ? ExitOk : ExitFailed;
    // The flag passed to finish is true only for the normal and duty program sends.
    const int sent = run.finish(followUp == HistoryFollowUp::NormalSend ||
                                followUp == HistoryFollowUp::DutySend);
    return restored.ok() && restoredWhole ? sent : ExitFailed;
}

// Restore always runs; sending follows only with --send, and --failed does not apply here.
int restoreHistory(Context& c) {
    return restoreAndSend(c, true, c.args.has(QStringLiteral("send")), false);
}

// Resend never restores on its own; --failed limits the send to the displays that missed
// something.
int resendHistory(Context& c) {
    return restoreAndSend(c, false, true, c.args.has(QStringLiteral("failed")));
}

int clearHistory(Context& c) {
    HistoryDatabase db;
    const HistoryResult r = db.ClearHistory();
    // A failed clear exits 1 with the database's detail, and the success line is not printed.
    if (!r.ok())
        return c.fail(r.detail);
    c.out << "cleared the history and the program snapshots\n";
    return ExitOk;
}

// No arity is given, so the default of 0 to 0 positional arguments applies and any stray word is
// refused.
const Register historyList({{"history", "list"},
                            "[--limit N] [--json]",
                            "List the recorded sends, newest first.",
                            {{"limit", "N", "at most N entries (default 50, 0 for all)"},
                             {"json", "", "print the entries as JSON"}},
                            listHistory});

const Register historyShow({{"history", "show"},
                            "ID [--json]",
                            "Print one recorded send with its displays, settings and snapshot.",
                            {{"json", "", "print the entry as JSON"}},
                            showHistory,
                            false,
                            {1, 1}});

// A command's own option, then the options of sending an entry again.
QList<OptionSpec> withEntrySendOptions(const OptionSpec& own) {
    // The command's own option comes first, then the options shared by every entry send.
    return {own, kPortOption, kSyncOption, kDryRunOption, kAtOption, kVerboseOption, kQuietOption};
}

const Register historyRestore(
    {{"history", "restore"},
     "ID [--send [--port DEVICE] [--sync] [--dry-run] [--at DATETIME]]",
     "Put a recorded send's settings and program back into the data folder, as the history "
     "window does; with --send, send them again to the entry's displays.",
     withEntrySendOptions(
         {"send", "", "then start the entry's send again (clock, brightness, hours or program)"}),
     restoreHistory,
     false,
     {1, 1}});

const Register historyResend(
    {{"history", "resend"},
     "ID [--failed] [--port DEVICE] [--sync] [--dry-run] [--at DATETIME]",
     "Send a recorded send again, as restore --send does; with --failed only to the displays "
     "that did not receive everything.",
     withEntrySendOptions({"failed", "", "only the displays that missed something"}),
     resendHistory,
     false,
     {1, 1},
     "Exit 1 when an exchange failed, 130 when an interrupt cancelled the send."});

// Takes no arguments and asks for no confirmation before deleting.
const Register historyClear({{"history", "clear"},
                             "",
                             "Delete every recorded send and every program snapshot.",
                             {},
                             clearHistory});

} // namespace
} // namespace cross::cli
