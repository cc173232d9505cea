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

// Removes the text bitmaps this process made (its own folder of them), and
// the drawings not written yet; nothing else in the data folder.
void RemoveRunBitmaps();

} // namespace cross
