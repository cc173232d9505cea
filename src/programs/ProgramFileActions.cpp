#include "programs/ProgramFileActions.h"

#include "programs/ProgramModel.h"
#include "programs/ProgramWideValues.h"
#include "schedules/OpeningHours.h"
#include "schedules/SpecialDays.h"
#include "settings/DataFolder.h"
#include "settings/IniFile.h"

namespace cross {

QString SaveFolder(const ProgramModel& model, ProgramKind kind) {
    const ProgramTable& table = model.programs[size_t(kind)];
    return ProgramFolder(kind,
                         table.committed() > 0 ? table.slot[0].GBHDarray : model.CurrentFamily);
}

SaveResult SaveProgramFile(ProgramModel& model, ProgramKind kind, const QString& path) {
    const IniDocument settings = IniDocument::load(DataFolder::settingsFile());
    const std::optional<ProgramKind> selected = model.DutyMode;
    model.DutyMode = kind;
    const SaveResult saved =
        SaveNewDATA(model, path, ProgramWideValues(kind, settings, QDateTime::currentDateTime()));
    model.DutyMode = selected;
    return saved;
}

LoadResult OpenProgramFile(ProgramModel& model, const QString& path) {
    const ProgramModel before = model;
    model.DeleteAllItems();
    LoadResult loaded = OpenNewDATA(model, path);
    if (!loaded.loaded) {
        model = before;
        return loaded;
    }
    const QString settingsPath = DataFolder::settingsFile();
    // A file without a brightness (the samples) leaves the pharmacist's.
    if (loaded.Bright != 0)
        WriteBackProgramBright(model, loaded, settingsPath);
    if (model.DutyMode == ProgramKind::Duty) {
        SpecialDays days;
        Writeini(days, loaded.TimeSect, settingsPath);
    } else {
        OpeningHours hours;
        Writeini(hours, loaded.TimeSect, settingsPath);
    }
    return loaded;
}

} // namespace cross
