#pragma once

#include "programs/ProgramFile.h"

namespace cross {

// What the run does around reading and writing a program file.

// The folder the save dialog of program `kind` opens in: the family folder
// of its first item, or of the run's displays while it has none.
QString SaveFolder(const ProgramModel& model, ProgramKind kind);

// Saves program `kind` with the current values of the settings file; the
// selected program stays selected.
SaveResult SaveProgramFile(ProgramModel& model, ProgramKind kind, const QString& path);

// Opens a file into the selected program for editing: the program's items
// are replaced, its brightness (unless 0, none) goes back into the settings
// and its schedule string (unless empty) into the schedule settings of that
// program. A file that cannot be
// read leaves the program as it was.
LoadResult OpenProgramFile(ProgramModel& model, const QString& path);

} // namespace cross
