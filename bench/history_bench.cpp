// The history grows by one entry per send for years. On a generated history
// of 100 000 entries: record one more full send (its rows and the snapshot of
// a full 44-item program), record one more clock entry (rows only), and read
// the newest 50 entries as the command line lists them; open the history
// window on it and paint its first screen.
#include "history/HistoryListModel.h"
#include "history/HistoryWriter.h"
#include "history/ui/HistoryWindow.h"
#include "link/SendDatabase.h"
#include "programs/ItemEditor.h"
#include "programs/ProgramModel.h"
#include "render/RenderModels.h"
#include "settings/DataFolder.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QVariant>
#include <benchmark/benchmark.h>
#include <cstdio>

using namespace cross;

namespace {

// At one entry an hour the generated history starts 100 000 hours, about 11.4 years, before now.
// BM_OpenHistoryWindow also uses this count as the least number of rows the window must list.
constexpr int kGeneratedEntries = 100000;
constexpr int kListPage = 50;
// BenchHistory is marked ready only when the built program holds exactly this many items.
constexpr int kProgramItems = 44;
// The first loop of buildProgram makes the other 44 - 10 = 34 items.
constexpr int kTextItems = 10;

// The kinds of the generated entries, in the proportions of a pharmacy that
// mostly sends its normal program.
constexpr HistoryKind kKindCycle[] = {
    HistoryKind::NormalProgram, HistoryKind::NormalProgram, HistoryKind::NormalProgram,
    HistoryKind::NormalProgram, HistoryKind::NormalProgram, HistoryKind::NormalProgram,
    HistoryKind::DutyProgram,   HistoryKind::Clock,         HistoryKind::Brightness,
    HistoryKind::OpeningHours,
};

// Binds `values` positionally to the `?` placeholders in order, then executes. On failure it
// prints the driver's error and returns false. Callers chain calls with `ok &&`, so no further
// statement runs after the first failure.
bool run(QSqlQuery& q, const QVariantList& values) {
    for (qsizetype i = 0; i < values.size(); ++i)
        q.bindValue(int(i), values[i]);
    if (!q.exec()) {
        std::fprintf(stderr, "generate: %s\n", qPrintable(q.lastError().text()));
        return false;
    }
    return true;
}

// Fills the history through a connection of its own, in one transaction:
// every entry with the rows of its kind, program entries with an (empty)
// snapshot file, one entry an hour from ten years back.
bool generate(const QString& file, const QString& temp) {
    // A named connection of its own keeps the generator apart from the connection HistoryDatabase
    // holds on the same file.
    const QString name = QStringLiteral("generate");
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        if (!db.open())
            return false;
        // All 100 000 entries go into one transaction and are written at the single commit after
        // the loop, not once per insert.
        db.transaction();
        QSqlQuery list(db), bright(db), bright2(db), hours(db), days(db), sn(db), time(db),
            program(db), result(db);
        list.prepare(QStringLiteral("INSERT INTO List (ID, Datatime, Name) VALUES (?, ?, ?)"));
        bright.prepare(
            QStringLiteral("INSERT INTO Bright (ID, Bright, Brightauto) VALUES (?, ?, ?)"));
        bright2.prepare(
            QStringLiteral("INSERT INTO Bright2 (ID, Bright, Brightauto) VALUES (?, ?, ?)"));
        hours.prepare(QStringLiteral("INSERT INTO NormalTimePeriod (ID, time1) VALUES (?, ?)"));
        days.prepare(QStringLiteral("INSERT INTO SpecialTimePeriod (ID, time1) VALUES (?, ?)"));
        sn.prepare(QStringLiteral("INSERT INTO Sn (ID, Sn, SnSelect, Master) VALUES (?, ?, ?, ?)"));
        time.prepare(QStringLiteral("INSERT INTO SYNtime (ID, Datatimes) VALUES (?, ?)"));
        program.prepare(QStringLiteral("INSERT INTO Program (ID, Path) VALUES (?, ?)"));
        result.prepare(
            QStringLiteral("INSERT INTO SendResult (ID, Succeeded, Detail) VALUES (?, ?, ?)"));
        // The duty-days text is 6 × 10 + 27 = 87 characters.
        const QString hoursText(128, QLatin1Char('0'));
        const QString daysText = QStringLiteral("01-01-2030").repeated(6) + QString(27, '0');
        // With i = 1 the first stamp is 100 000 hours ago. Each pass adds an hour, so entry 100
        // 000 is stamped one hour before now.
        QDateTime when = QDateTime::currentDateTime().addSecs(-qint64(kGeneratedEntries) * 3600);
        for (int i = 1; i <= kGeneratedEntries && ok; ++i, when = when.addSecs(3600)) {
            // The kind is taken at i % 10 in the cycle: i = 1 gives NormalProgram, i = 7 Clock, i
            // = 10 index 0 (NormalProgram). The one-in-ten failed sends (i % 10 == 0) are
            // therefore always normal-program entries.
            const HistoryKind kind = kKindCycle[i % std::size(kKindCycle)];
            const QString stamp = when.toString(QLatin1String(kHistoryTimeFormat));
            ok = run(list, {historyKindCode(kind), stamp, QStringLiteral("Programme normal")});
            // The ID SQLite assigned to the List row keys every other table's row for this entry.
            const qint64 id = list.lastInsertId().toLongLong();
            // One send in ten failed.
            ok = ok && run(result, {id, i % 10 == 0 ? 0 : 1,
                                    i % 10 == 0 ? QStringLiteral("LD010-0001 clock: no answer")
                                                : QString()});
            if (kind == HistoryKind::Brightness || kind == HistoryKind::NormalProgram)
                ok = ok && run(bright, {id, 2, 2});
            if (kind == HistoryKind::DutyProgram)
                ok = ok && run(bright2, {id, 1, 1}) && run(days, {id, daysText});
            if (kind == HistoryKind::OpeningHours || kind == HistoryKind::NormalProgram)
                ok = ok && run(hours, {id, hoursText});
            // Every entry gets two display rows, LD010-0000 and LD010-0001.
            for (int d = 0; d < 2; ++d)
                ok = ok && run(sn, {id, QStringLiteral("LD010-000%1").arg(d), -1, 0});
            if (kind == HistoryKind::Clock || isProgramKind(kind))
                ok = ok && run(time, {id, stamp});
            if (isProgramKind(kind)) {
                const QString path = QDir(temp).filePath(QStringLiteral("%1.db").arg(id));
                ok = ok && run(program, {id, path});
                // The temporary QFile closes at the end of the statement, leaving a zero-byte
                // snapshot at the recorded path.
                QFile(path).open(QIODevice::WriteOnly);
            }
        }
        ok = ok && db.commit();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

// A full normal program: 34 catalogue, date, time and temperature items and
// ten text items, each with ten model bitmaps of 400 x 16 pixels.
void buildProgram(ProgramModel& model) {
    // The program kind is set before the editor is built on the model.
    model.DutyMode = ProgramKind::Normal;
    ItemEditor editor(model);
    // Catalogue numbers 1 to 30 are the ones the animations below choose from; 1 + i % 30 stays in
    // that range.
    for (int n = 1; n <= 30; ++n)
        editor.catalog.numbers << n;
    const int types[] = {DateType, TimeType, TemperatureType};
    // Of i = 0 to 33, the eight with i % 4 == 3 (3, 7, …, 31) become animations. The other 26 take
    // types[i % 4 % 3], so i % 4 = 0, 1, 2 gives date, time and temperature.
    for (int i = 0; i < kProgramItems - kTextItems; ++i) {
        if (i % 4 == 3)
            editor.chooseAnimation(1 + i % 30, QStringLiteral("Animation"), 50);
        else
            editor.prepareItem(types[i % 4 % 3]);
        editor.commit();
    }
    QImage bitmap(400, 16, QImage::Format_RGB888);
    bitmap.fill(Qt::red);
    for (int i = 0; i < kTextItems; ++i) {
        editor.prepareItem(FreeTextType);
        editor.setFreeText(QStringLiteral("Pharmacie de garde %1").arg(i));
        editor.commit();
        // Each text item's ten model bitmaps are overwritten with the same 400 × 16 red image at
        // the paths derived from the current item's dirstr.
        const QString dirstr = model.item(model.CurrentItem).dirstr;
        for (const QString& path : modelBitmapPaths(dirstr))
            bitmap.save(path, "BMP");
    }
}

// One instance is shared by every benchmark through history(). Its costly setup runs outside any
// timed loop.
struct BenchHistory {
    // Declared first, the temporary folder is built before the database and model and destroyed
    // after them.
    QTemporaryDir dir;
    std::unique_ptr<HistoryDatabase> db;
    ProgramModel model;
    SendDatabase send;
    // Stays false if opening, generating or building the program fails. Every benchmark then skips
    // with an error.
    bool ready = false;

    BenchHistory() {
        // The data folder is set before snapshotFolder(), historyFilePath() or the database are
        // used.
        DataFolder::init(dir.path());
        QDir().mkpath(snapshotFolder());
        db = std::make_unique<HistoryDatabase>();
        QElapsedTimer t;
        t.start();
        // The history is opened through HistoryDatabase first; generate then fills the same file
        // through its own connection.
        if (!db->open().ok() || !generate(historyFilePath(), snapshotFolder()))
            return;
        std::fprintf(stderr, "generated %d entries in %.1f s\n", kGeneratedEntries,
                     double(t.elapsed()) / 1000.0);
        buildProgram(model);
        for (const char* s : {"LD010-0006", "LD010-0007", "LD010-0008"})
            send.append(QString::fromLatin1(s));
        ready = model.itemCount() == kProgramItems;
    }

    // Builds the entry each record benchmark appends. The displays are copied from the send list
    // by index up to Count, and only a full send carries a program snapshot.
    SendEntry recording(SendKind kind) {
        SendEntry r;
        r.send = kind;
        for (int i = 0; i < send.Count; ++i)
            r.displays << send.Number[size_t(i)];
        r.SyncDisplays = true;
        r.names.ProgramName = QStringLiteral("Programme normal");
        r.names.TimeMenu = QStringLiteral("SET TIME");
        r.NormalTimeSnapshot = QString(128, QLatin1Char('0'));
        r.brightness = {3, 2};
        if (kind == SendKind::Full)
            r.snapshot = ProgramSnapshotWriter(model, ProgramKind::Normal);
        return r;
    }
};

// A function-local static, built on the first call and reused by every later benchmark.
BenchHistory& history() {
    static BenchHistory h;
    return h;
}

// The entry is built once, outside the timed loop. Each iteration appends one more row to the
// shared history, so the later benchmarks see 100 000 plus the 50 full and 200 clock entries
// recorded here.
void record(benchmark::State& state, SendKind kind) {
    BenchHistory& h = history();
    if (!h.ready) {
        state.SkipWithError("the history could not be generated");
        return;
    }
    SendEntry r = h.recording(kind);
    for (auto _ : state) {
        // A fresh time per iteration gives each appended entry its own stamp.
        r.now = QDateTime::currentDateTime();
        const HistoryWriteResult result = AddSendEntry(*h.db, r);
        if (!result.ok()) {
            state.SkipWithError(qPrintable(result.status.detail));
            return;
        }
    }
}

void BM_RecordFullSendWithSnapshot(benchmark::State& state) {
    record(state, SendKind::Full);
}
// A fixed iteration count bounds how many entries this benchmark adds to the shared history.
BENCHMARK(BM_RecordFullSendWithSnapshot)->Unit(benchmark::kMillisecond)->Iterations(50);

// The snapshot alone, as the program-file writer makes it.
void BM_WriteSnapshotAlone(benchmark::State& state) {
    BenchHistory& h = history();
    if (!h.ready) {
        state.SkipWithError("the history could not be generated");
        return;
    }
    const ProgramFileValues values{QString(128, QLatin1Char('0')), 2 * 16 + 3};
    for (auto _ : state) {
        const SaveResult saved = SaveHistoryofProgramData(
            h.model, h.dir.filePath(QStringLiteral("alone")), QStringLiteral("snapshot"), values);
        if (!saved.ok) {
            state.SkipWithError(qPrintable(saved.error));
            return;
        }
    }
}
BENCHMARK(BM_WriteSnapshotAlone)->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_RecordClockEntry(benchmark::State& state) {
    record(state, SendKind::Clock);
}
BENCHMARK(BM_RecordClockEntry)->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_ReadNewest50(benchmark::State& state) {
    BenchHistory& h = history();
    if (!h.ready) {
        state.SkipWithError("the history could not be generated");
        return;
    }
    for (auto _ : state) {
        const auto rows = h.db->ShowAllList(kListPage);
        // The history holds at least 100 000 entries, so a page must come back with exactly 50
        // rows.
        if (rows.value.size() != kListPage) {
            state.SkipWithError("the list is short");
            return;
        }
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_ReadNewest50)->Unit(benchmark::kMillisecond);

// The list model alone: count the entries, read the first screen's rows.
void BM_ListModelFirstScreen(benchmark::State& state) {
    BenchHistory& h = history();
    if (!h.ready) {
        state.SkipWithError("the history could not be generated");
        return;
    }
    // The model is built once; each iteration times refresh plus reading every column of the first
    // 50 rows.
    HistoryListModel model(*h.db);
    for (auto _ : state) {
        model.refresh();
        for (int row = 0; row < kListPage; ++row)
            for (int column = 0; column < HistoryListModel::ColumnCount; ++column)
                benchmark::DoNotOptimize(model.index(row, column).data());
    }
}
BENCHMARK(BM_ListModelFirstScreen)->Unit(benchmark::kMillisecond);

// What the user waits for: the window created, shown and its first screen
// painted, on a history of 100 000 entries.
void BM_OpenHistoryWindow(benchmark::State& state) {
    BenchHistory& h = history();
    if (!h.ready) {
        state.SkipWithError("the history could not be generated");
        return;
    }
    for (auto _ : state) {
        // Each iteration opens its own HistoryDatabase, so the window's cost includes opening the
        // history.
        HistoryDatabase db;
        HistoryWindow window(db);
        window.show();
        // grab() renders the window into a pixmap, which forces the first screen to be painted.
        const QPixmap screen = window.grab();
        benchmark::DoNotOptimize(screen);
        // "At least", because the record benchmarks may have appended entries before this one
        // runs.
        if (window.list().rowCount() < kGeneratedEntries) {
            state.SkipWithError("the window lists too few entries");
            return;
        }
        window.close();
    }
}
BENCHMARK(BM_OpenHistoryWindow)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Runs without a display unless the caller chose a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A QApplication is needed because BM_OpenHistoryWindow creates widgets.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
