/*
 * Wraps the program-file reader and writer with what the desktop does around them. Saving fills
 * the program-wide values from the settings file and the current time. Opening clears the selected
 * program and reads the file. It then writes the loaded brightness and schedule string back into
 * the settings file.
 */
#include "programs/ProgramFileActions.h"

#include "programs/ProgramModel.h"
#include "programs/ProgramWideValues.h"
#include "schedules/OpeningHours.h"
#include "schedules/SpecialDays.h"
#include "settings/DataFolder.h"
#include "settings/IniFile.h"

namespace cross {

SaveResult SaveProgramFile(ProgramModel& model, const QString& path) {
    const IniDocument settings = IniDocument::load(DataFolder::settingsFile());
    return SaveNewDATA(model, path,
                       ProgramWideValues(model.DutyMode.value_or(ProgramKind::Normal), settings,
                                         QDateTime::currentDateTime()));
}

LoadResult OpenProgramFile(ProgramModel& model, const QString& path) {
    // A full copy is taken first, so a file the reader does not load at all gets every item and
    // field put back exactly as before.
    const ProgramModel before = model;
    model.DeleteAllItems();
    LoadResult loaded = OpenNewDATA(model, path);
    if (!loaded.loaded) {
        model = before;
        return loaded;
    }
    // The settings are only touched once the file has loaded, even if it loaded partly.
    const QString settingsPath = DataFolder::settingsFile();
    // A file without a brightness (the samples) leaves the pharmacist's.
    if (loaded.Bright != 0)
        WriteBackProgramBright(model, loaded, settingsPath);
    // The schedule string goes to the special days for a duty program and to the opening hours
    // otherwise.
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
