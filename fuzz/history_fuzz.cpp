// A history database: opened, listed, every entry read and restored as the
// history window restores it.
#include "FuzzSupport.h"

#include "history/HistoryActions.h"
#include "history/HistoryDatabase.h"
#include "programs/ProgramModel.h"
#include "settings/DataFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace cross;
    // Files an earlier input left behind are removed, so each input starts from the same folder.
    crossfuzz::resetDataFolder();
    crossfuzz::writeInput(QStringLiteral("history.db"), crossfuzz::bytes(data, size));
    // Notices about a damaged history go to a handler that drops them.
    setHistoryNoticeHandler([](const QString&) {});
    ProgramModel program;
    HistoryActions actions(program, DataFolder::settingsFile());
    HistoryDatabase& db = actions.db();
    db.ListExtent();
    // When listing fails there are no rows, and nothing more is read.
    const auto rows = db.ShowAllList(16);
    if (!rows.ok())
        return 0;
    // Each listed entry has every field read, then is restored, so every read is run on whatever
    // the input made of that row.
    for (const HistoryListRow& row : rows.value) {
        db.GetList(row.Bianhao);
        db.GetSn(row.Bianhao);
        db.GetBright(row.Bianhao);
        db.GetBright2(row.Bianhao);
        db.GetNormalTimePeriod(row.Bianhao);
        db.GetSpecialTimePeriod(row.Bianhao);
        db.GettimeField(row.Bianhao);
        db.GetProgram(row.Bianhao);
        actions.RestoreEntry(row);
    }
    return 0;
}
