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

enum class AddDisplayOutcome {
    Added,
    BadFormat,    // not two letters, three digits, "-", four digits
    AlreadyKnown, // a file of that serial exists (in any letter case); it is kept
    WriteFailed,  // the folder or the file could not be written
};

struct AddDisplayResult {
    AddDisplayOutcome outcome;
    QString serial; // as stored: blanks trimmed, letters in upper case
    QString error;  // why, for every outcome but Added and AlreadyKnown

    bool ok() const {
        return outcome == AddDisplayOutcome::Added || outcome == AddDisplayOutcome::AlreadyKnown;
    }
};

// Makes a display known: writes "<serial>.ini" with its only key `using`
// (section `system`, not ticked yet). The typed serial is trimmed and
// upper-cased first and must have the serial number format.
AddDisplayResult AddKnownDisplay(const QString& typed,
                                 const QString& folder = KnownDisplaysFolder());

// Forgets a display by removing its file. Only a name listed in the folder
// (malformed names included) is removed, so a typed "../x" never reaches the
// file system. False, with the reason, otherwise or when the file stays.
bool RemoveKnownDisplay(const QString& serial, QString* error,
                        const QString& folder = KnownDisplaysFolder());

} // namespace cross
