#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace cross {

// The known displays: one "<serial>.ini" file per display in the data
// folder's "Regedit" folder, whose only key is `using` of section `system`
// (the display was selected for the last send).
struct KnownDisplay {
    QString serial;      // the file name without ".ini"
    QString file;        // the file; empty for a display known otherwise (a history entry's)
    bool usable = false; // the name is a display serial (IsDisplaySerial); others are never sent to
    bool Using = false;  // `using`

    // Why the display cannot be sent to; empty when it can.
    QString problem() const;
};

// The "Regedit" folder of the data folder.
QString KnownDisplaysFolder();

// `KnownDisplays` rebuilt from the files of `folder` (folders skipped),
// sorted by name. Every file is listed, a malformed name as not usable.
QList<KnownDisplay> RebuildKnownDisplays(const QString& folder = KnownDisplaysFolder());
// The serials of the usable displays of `folder`.
QStringList ListKnownDisplays(const QString& folder = KnownDisplaysFolder());

// Writes a display's `using` key; nothing for a display without a file.
// False when the file cannot be written.
bool WriteUsing(const KnownDisplay& display, bool selected);

// Adds the display file of `serial` (with `using` 0) to `folder`; an
// existing file is kept. False, with the reason, for a malformed serial or a
// file that cannot be written.
bool AddKnownDisplay(const QString& serial, QString* error,
                     const QString& folder = KnownDisplaysFolder());
// Removes the display file listed as `serial` (malformed names included).
bool RemoveKnownDisplay(const QString& serial, QString* error,
                        const QString& folder = KnownDisplaysFolder());

} // namespace cross
