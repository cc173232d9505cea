#pragma once

#include <QStringList>

namespace cross {

// The known displays: one "<serial>.ini" file per display in the data
// folder's "Regedit" folder. Returns the serials (file names without
// ".ini"), sorted; folders are skipped.
QStringList ListKnownDisplays();
QStringList ListKnownDisplaysIn(const QString& folder);

} // namespace cross
