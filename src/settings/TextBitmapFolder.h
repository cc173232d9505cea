#pragma once

#include <QString>

namespace cross {

// Text bitmaps belong to one program of one process. Each process keeps
// them in a folder of its own, "bitmaps/<run>" of the data folder (marked as
// its own by a lock file beside it), and each program it starts, opens or
// restores gets a new numbered folder there: no two programs and no two
// processes ever write the same file, and an undone open still finds the
// bitmaps of the program it brings back. While the data folder's writes are
// held (a dry run) the run's folder is in the system's temporary folder.

// A new, empty folder for one program's text bitmaps; empty (with `error`
// set) when it cannot be made.
QString NewTextBitmapFolder(QString* error = nullptr);

// Removes this process's bitmaps (at its end; also done when the process
// exits normally). Only what this process made is removed.
void RemoveRunTextBitmaps();

// Removes the bitmap folders of processes that ended without removing
// theirs (killed, a power cut); returns how many.
int RemoveAbandonedTextBitmaps();

} // namespace cross
