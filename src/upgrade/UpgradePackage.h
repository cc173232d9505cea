#pragma once

#include <QString>
#include <optional>

namespace cross {

// What one package may unpack, so that a crafted archive cannot fill the
// disk. A real package holds a few firmware files and animation packages of
// some hundred kilobytes each.
struct PackageLimits {
    qint64 maxBytes = qint64(256) * 1024 * 1024; // all entries together, uncompressed
    int maxEntries = 4096;                       // files and folders
};

struct ExtractResult {
    bool ok = false;
    QString error; // why the package was refused or could not be written
    int files = 0;
    qint64 bytes = 0;
};

// Extracts a ".cross" package (a ZIP archive) into `folder`. The package is
// written into a fresh folder beside it, which takes the name `folder` only
// once every file is complete and on the disk; whatever was there before
// (an earlier package of that name) is removed then. A package refused or
// cut short (a full disk) leaves nothing behind and the old folder as it
// was. Every entry is checked before anything is written; the package is
// refused as damaged when an entry's name is absolute, climbs out with
// "..", is a link, a named pipe, a device or a socket, holds other than it
// declares, or when the limits are exceeded. "\" and "/" both separate
// folders. Nothing is ever written outside `folder`, and `folder`'s parent
// inside the data folder must not be a link.
ExtractResult ExtractPackage(const QString& packagePath, const QString& folder,
                             const PackageLimits& limits = {});

// The path an archive entry is written to, relative to the package folder,
// with "/" separators ("" for the folder itself); nullopt when the name could
// lead outside the folder (`why` says how).
std::optional<QString> SafeEntryPath(const QString& entryName, QString* why);

} // namespace cross
