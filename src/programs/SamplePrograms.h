#pragma once

#include "common/ProgramKind.h"

#include <QStringList>

namespace cross {

// The sample programs shipped in the shared folder ("samples/<language>/",
// then the layout of the data folder's program folders), built at build
// time from their JSON descriptions. They are only read: a saved copy goes
// into the data folder like every other program.

// The sample folders OPEN offers for a program and family: French, then
// English, the first share folder that has each; empty when none is
// installed.
QStringList SampleProgramFolders(ProgramKind kind, int family);

} // namespace cross
