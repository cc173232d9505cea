#include "programs/ProgramFileActions.h"

#include "brightness/BrightnessSettings.h"
#include "programs/ProgramModel.h"
#include "schedules/OpeningHours.h"
#include "schedules/SpecialDays.h"
#include "settings/DataFolder.h"
#include "settings/IniFile.h"

namespace cross {

ProgramFileValues CurrentProgramFileValues(int dutyMode, const IniDocument& settings,
                                           const QDateTime& now) {
    ProgramFileValues values;
    const BrightnessKeys keys = brightnessKeys(dutyMode);
    values.Bright = settings.readInteger(QStringLiteral("bright"), keys.mode, 1) * 16 +
                    settings.readInteger(QStringLiteral("bright"), keys.level, 1);
    if (dutyMode == 1) {
        SpecialDays days;
        if (days.FormShow(settings, now).ok)
            values.TimeSect = days.CurrentTimeString();
    } else {
        values.TimeSect = OpeningHours::FormShow(settings).CurrentTimeString();
    }
    return values;
}

SaveResult SaveProgramFile(ProgramModel& model, const QString& path) {
    const IniDocument settings = IniDocument::load(DataFolder::settingsFile());
    return SaveNewDATA(
        model, path,
        CurrentProgramFileValues(model.DutyMode, settings, QDateTime::currentDateTime()));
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
    WriteBackProgramBright(model, loaded, settingsPath);
    if (model.DutyMode == 1) {
        SpecialDays days;
        Writeini(days, loaded.TimeSect, settingsPath);
    } else {
        OpeningHours hours;
        Writeini(hours, loaded.TimeSect, settingsPath);
    }
    return loaded;
}

} // namespace cross
