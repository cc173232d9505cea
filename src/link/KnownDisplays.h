#pragma once

#include <QString>
#include <QStringList>

namespace cross {

// The known displays: one "<serial>.ini" file per display in the data
// folder's "Regedit" folder. Returns the serials (file names without
// ".ini"), sorted; folders are skipped.
QStringList ListKnownDisplays();
QStringList ListKnownDisplaysIn(const QString& folder);

// The data folder's "Regedit" folder.
QString KnownDisplaysFolder();

enum class AddDisplayOutcome {
    Added,
    BadFormat,    // not two letters, three digits, "-", four digits
    AlreadyKnown, // a file of that serial exists (in any letter case)
    WriteFailed,  // the folder or the file could not be written
};

struct AddDisplayResult {
    AddDisplayOutcome outcome;
    QString serial; // as stored: blanks trimmed, letters in upper case
};

// Makes a display known: writes "<serial>.ini" with its only key `using`
// (section `system`, not ticked yet). The typed serial is trimmed and
// upper-cased first and must have the serial number format.
AddDisplayResult AddKnownDisplay(const QString& folder, const QString& typed);

// Forgets a known display by removing its file. Only a serial listed in the
// folder is removed; false for anything else or when the file stays.
bool RemoveKnownDisplay(const QString& folder, const QString& serial);

} // namespace cross
