#pragma once

#include "programs/ProgramFile.h"

namespace cross {

// What the desktop program does around reading and writing a program file.

// Saves the selected program with the current values of the settings file.
SaveResult SaveProgramFile(ProgramModel& model, const QString& path);

// Opens a file into the selected program for editing: the program's items
// are replaced, its brightness (unless 0, none) goes back into the settings
// and its schedule string (unless empty) into the schedule settings of that
// program. A file that cannot be
// read leaves the program as it was.
LoadResult OpenProgramFile(ProgramModel& model, const QString& path);

} // namespace cross
