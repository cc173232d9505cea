/*
 * Computes the brightness byte and schedule string that every record of a program file repeats,
 * both read from the given settings. The normal program takes the opening-hours string and the
 * duty program takes the special-days string.
 */
#include "programs/ProgramWideValues.h"

#include "brightness/BrightnessSettings.h"
#include "common/ItemFields.h"
#include "schedules/OpeningHours.h"
#include "schedules/SpecialDays.h"

namespace cross {

ProgramFileValues ProgramWideValues(ProgramKind kind, const IniDocument& settings,
                                    const QDateTime& now) {
    ProgramFileValues values;
    const StoredBrightness bright = readBrightness(settings, kind);
    values.Bright = PackBright(bright.mode, bright.level);
    if (kind == ProgramKind::Duty) {
        // Special days whose stored dates do not parse leave the string empty.
        SpecialDays days;
        // When the special days do not load, `TimeSect` keeps its default value; brightness is set
        // in either case.
        if (days.FormShow(settings, now).ok)
            values.TimeSect = days.CurrentTimeString();
    } else {
        values.TimeSect = OpeningHours::FormShow(settings).CurrentTimeString();
    }
    return values;
}

} // namespace cross
