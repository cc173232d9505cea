#pragma once

#include "common/ProgramKind.h"

#include <QString>
#include <cstdint>

namespace cross {

class ProgramModel;

// Program files: one SQLite table "program" with one record per item, the
// last item first. Each record also carries the item's text bitmaps, its
// date window and the program-wide schedule string and brightness.

// What the program-wide fields of a new file hold; the caller builds them
// (schedule string of the opening hours or special days, brightness mode
// x 16 + level).
struct ProgramFileValues {
    QString TimeSect;
    int32_t Bright = 0;
};

struct SaveResult {
    bool ok = false;
    QString error;
};

struct LoadResult {
    bool ok = false;     // every item came from its own record
    bool loaded = false; // the selected program was changed
    QString error;       // what went wrong (also set when loaded is true)
    int itemCount = 0;   // items the file announces
    int recordsRead = 0;
    QString TimeSect; // program-wide values of the last record read
    int32_t Bright = 0;
    // The first text bitmap that could not be restored; the items are read
    // all the same, only their bitmaps are missing.
    QString bitmapError;
};

// What a reader does with the text bitmaps the file carries.
struct OpenOptions {
    // Restored for editing and previewing, as the format implies; a listing
    // leaves them where they are and writes nothing.
    bool restoreBitmaps = true;
    // The folder they are restored into; empty: the data folder.
    QString bitmapFolder;
};

// Writes the selected program to `path`. The file is written beside the
// target under a temporary name and renamed over it, so an old file stays
// intact until the new one is complete. Text items get `outmodeint` =
// the low 8 bits of `BitmapCounter`, as the file stores it. A program
// without items, or a text item whose text the file cannot hold whole
// (its bitmaps would show more than its text), is refused.
SaveResult SaveNewDATA(ProgramModel& model, const QString& path, const ProgramFileValues& values);
// A snapshot: `name` (".db" added when missing) in `folder`.
SaveResult SaveHistoryofProgramData(ProgramModel& model, const QString& folder, const QString& name,
                                    const ProgramFileValues& values);

// Reads `path` into the selected program and restores the text bitmaps of
// its items (see OpenOptions). A file that is not a program file leaves the
// model untouched; an error part-way keeps the items read so far and says so.
LoadResult OpenNewDATA(ProgramModel& model, const QString& path, const OpenOptions& options = {});
// Reads the snapshot named by the file-name part of `allpath` from "temp".
LoadResult OpenHistoryofProgramData(ProgramModel& model, const QString& allpath);

// What opening a program for editing adds to reading it: the program's
// brightness goes back into the settings file (`brightauto`/`bright`, or the
// duty keys), mode = `Bright` div 16, level = `Bright` mod 16. Reading alone
// (showing, previewing) leaves the settings as they are. False when nothing
// was loaded or the settings file cannot be written.
bool WriteBackProgramBright(const ProgramModel& model, const LoadResult& loaded,
                            const QString& settingsPath);

// The folder of a program's files: "Data1" (normal) or "Data2" (duty)
// followed by the family folder ("FP", "GB", "HD", "BC"). Saves take the
// family of the program's first item, opens `CurrentFamily`.
QString ProgramFolder(ProgramKind kind, int family);

// The 1 x 1 black substitute bitmap "1.bmp" of the data folder, written
// when missing.
QByteArray SubstituteBitmap();
// The file-name part of a stored path, or an empty text when it names no
// plain ".bmp" file.
QString SafeBitmapFileName(const QString& storedPath);

} // namespace cross
