#pragma once

#include <QString>

namespace cross {

// The files the main window uses at start, on request and at close.

// The FAQ of an interface language, relative to the asset folders
// ("FAQ/FAQ_fr.html", ...); another language reads the English one. The
// FAQ pages are the program's own, shipped in the share folder.
QString FaqDocumentFile(const QString& language);

// Loads the font file "aa.ttf" for this process (no system folder is
// touched); while the settings say `font` = 0, writes `font` and
// `Aministrator` = 1. A missing file is no error: false, nothing reported.
bool LoadProgramFont(const QString& settingsPath);

// Deletes every "*.bmp" file directly in `folder` (the text bitmaps and
// "1.bmp" of the run); folders are left alone. Returns how many went.
int DeleteRunBitmaps(const QString& folder);

} // namespace cross
