#pragma once

#include <QByteArray>
#include <QString>

namespace cross {

// Every file the program keeps is replaced whole: the new content goes into
// a temporary file beside the old one, is flushed to the disk, and only then
// renamed over it. A full disk, a size limit or a crash leaves the old file
// exactly as it was (and at worst a temporary file, which the next start
// removes).

// The temporary name a write uses beside `target`:
// ".<name>.<process id>.<random>.tmp" in the target's folder. The process id
// tells a later start whether the writer is still alive.
QString temporaryPathBeside(const QString& target);

// Writes `bytes` as the whole new content of `path` (see above), keeping the
// permissions of the file it replaces. Never writes through a link at
// `path`: a link is replaced by the file, and inside the data folder a
// linked folder is refused (`DataFolder::reachedWithoutLink`). Returns why
// it failed, naming the
// file and the system's reason ("No space left on device"); empty on
// success. Nothing is written into the data folder while its writes are
// held (a dry run).
QString writeWholeFile(const QString& path, const QByteArray& bytes);

// Replaces `target` with the finished temporary file `temporary` after
// flushing it to the disk; the temporary is removed when that fails. The
// reason, empty on success.
QString commitTemporaryFile(const QString& temporary, const QString& target);

// Removes the temporary files and folders this program leaves only when it
// is killed mid-write, directly inside `folder`: those whose process no
// longer runs, and those of unknown process older than an hour. Links are
// never followed or removed. Returns the number removed.
int removeStaleTemporaries(const QString& folder);

} // namespace cross
