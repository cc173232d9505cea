/*
 * Fills a history database with fixed sample entries and shows it in a history window.
 * `WriteDemoHistory` writes each `kDemoEntries` row dated relative to today: its `List` row, both
 * demo displays, its send result and what each display received, returning false at the first
 * failed write with the earlier rows kept. No brightness, schedule or program rows are written.
 * `DemoHistory` creates a demo folder and its database and keeps both alive with the window.
 */
#include "history/ui/HistoryDemos.h"

#include "history/ui/HistoryWindow.h"
#include "link/SendSteps.h"
#include "settings/ui/DemoFolder.h"
#include "settings/ui/Kept.h"

namespace cross {

namespace {

// `failure` null means the send succeeded; otherwise it becomes the entry's result detail.
struct DemoEntry {
    HistoryKind kind;
    const char* name;
    int daysAgo;
    const char* time;
    const char* failure; // why the send failed; none when it was sent
};
// Oldest first, as they were recorded.
constexpr DemoEntry kDemoEntries[] = {
    {HistoryKind::NormalProgram, "Programme normal", 41, "09:12:40", nullptr},
    {HistoryKind::Clock, "SET TIME", 41, "09:15:02", nullptr},
    {HistoryKind::OpeningHours, "Heures d'ouverture", 30, "18:47:11", nullptr},
    {HistoryKind::DutyProgram, "Programme de garde", 23, "19:02:55",
     "LD010-0007 sync: no answer from the sign"},
    {HistoryKind::DutyProgram, "Programme de garde", 23, "19:04:31", nullptr},
    {HistoryKind::Brightness, "Luminosite", 16, "08:30:19", nullptr},
    {HistoryKind::NormalProgram, "Programme normal", 9, "10:05:33", nullptr},
    {HistoryKind::DutyProgram, "Programme de garde", 2, "19:21:08", nullptr},
    {HistoryKind::NormalProgram, "Programme normal", 0, "08:58:47", nullptr},
};
// Every demo entry lists both displays.
constexpr const char* kDemoDisplays[] = {"LD010-0006", "LD010-0007"};

} // namespace

bool WriteDemoHistory(HistoryDatabase& db) {
    const QDate today = QDate::currentDate();
    for (const DemoEntry& e : kDemoEntries) {
        // For example, `daysAgo` 41 and "09:12:40" give the date 41 days before today followed by
        // that time.
        const QString when = today.addDays(-e.daysAgo).toString(QStringLiteral("yyyy-MM-dd")) +
                             QLatin1Char(' ') + QLatin1String(e.time);
        const HistoryValue<qint64> id = db.InsertList(e.kind, when, QString::fromUtf8(e.name));
        if (!id.ok())
            return false;
        // Each display is stored as selected and without sync.
        for (const char* serial : kDemoDisplays)
            if (!db.InsertSn(id.value, QLatin1String(serial), true, false).ok())
                return false;
        if (!db.InsertSendResult(id.value).ok() ||
            !db.SetSendResult(id.value, !e.failure, QString::fromUtf8(e.failure)).ok())
            return false;
        // What each display received: the failed send missed the second.
        QList<DisplayReceipt> receipts;
        for (const char* serial : kDemoDisplays)
            receipts << DisplayReceipt{QLatin1String(serial), true, {}, {}};
        // Only a failed entry changes its last display, "LD010-0007", to not received, missing the
        // sync and program steps.
        if (e.failure)
            receipts.last() =
                DisplayReceipt{receipts.last().serial,
                               false,
                               {QLatin1String(step::Sync), QLatin1String(step::Program)},
                               QStringLiteral("No answer from the sign.")};
        if (!db.SetDisplayResults(id.value, receipts).ok())
            return false;
    }
    return true;
}

std::unique_ptr<QWidget> DemoHistory() {
    auto* data = new Kept<DemoFolder>();
    const DemoFolder& folder = data->value;
    auto* db = new Kept<HistoryDatabase>(folder.file(QStringLiteral("history.db")),
                                         folder.file(QStringLiteral("temp")));
    // The window opens on whatever rows were written, even when writing stopped early.
    WriteDemoHistory(db->value);
    auto w = std::make_unique<HistoryWindow>(db->value);
    // The folder outlives the window's history connection.
    db->keepWith(w.get());
    data->keepWith(w.get());
    return w;
}

} // namespace cross
