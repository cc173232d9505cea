#pragma once

#include <QString>
#include <QStringList>

namespace cross {

// The one folder that holds everything the program keeps (settings file,
// known signs, programs, snapshots, history, upgrade packages, bitmaps).
// Every path is resolved against it; the current directory is never used.
class DataFolder {
  public:
    // Chooses the folder: explicit option, then $CROSSDESK_HOME, then the
    // executable's folder when it holds a writable "tiaoping.ini" (portable
    // install), then the per-user application data folder.
    static QString resolve(const QString& explicitDir, const QString& executableDir);

    // Sets the process-wide folder, creates it and copies the default
    // settings file into it on first start. Returns false when the folder
    // cannot be created.
    static bool init(const QString& dir);

    static QString root();
    // Absolute path of a file or folder inside the data folder.
    static QString path(const QString& relative);
    // A read-only asset ("language", "video", "FAQ", the default
    // "tiaoping.ini"): the data folder first, then the installed share folder.
    static QString asset(const QString& relative);
    // Folders searched for assets, data folder first.
    static QStringList assetRoots();
    static QString settingsFile() { return path(QStringLiteral("tiaoping.ini")); }

    // A folder the program writes into (relative to the data folder, or an
    // absolute path), created when missing. Inside the data folder it is
    // refused (empty, `error` says why) when a part of it below the data
    // folder is a link or no folder: a link would carry the writes out of
    // the data folder. A folder elsewhere is one the user chose, and only
    // created.
    static QString writableFolder(const QString& folder, QString* error);
    // Whether `folder` (or the part of it that exists) is reached from the
    // data folder without a link; false with the reason otherwise. Folders
    // outside the data folder are the user's: true.
    static bool reachedWithoutLink(const QString& folder, QString* error);

    // A dry run: while held, nothing is written into the data folder; the
    // writers (`updateIniFile`, `writeWholeFile`, `writableFolder`) skip what
    // would land there and report success. Writes elsewhere go on.
    static void holdWrites(bool held);
    // Whether a write to `path` is held.
    static bool writeHeld(const QString& path);

    // The folders where a write killed half-way can leave a temporary file.
    static QStringList foldersWritten();
    // Removes the temporary files a killed writer left in those folders
    // (see `removeStaleTemporaries`); returns how many.
    static int removeStaleTemporaries();
};

// The file-name part of a path written on any system (either separator), as
// program files and history entries store them: "C:\old\17.db" -> "17.db".
QString StoredFileName(const QString& storedPath);

} // namespace cross
