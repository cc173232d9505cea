#pragma once

#include "common/ProgramKind.h"
#include "programs/ProgramFile.h"

#include <QDateTime>

namespace cross {

class IniDocument;

// The program-wide values a program file repeats in every record, as they
// stand in the settings: the schedule string the opening-hours (normal) or
// special-days (duty) window shows for the stored keys, and the stored
// brightness of that program as mode x 16 + level. Saving from the desktop
// and building from the command line both take them from here.
ProgramFileValues ProgramWideValues(ProgramKind kind, const IniDocument& settings,
                                    const QDateTime& now);

} // namespace cross
