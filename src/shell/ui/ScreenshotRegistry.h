#pragma once

#include <QString>
#include <QStringList>

namespace cross {

// `crossdesk --screenshot WINDOW FILE.png [--language NAME]`: every window
// by its object name (case ignored), built over a small demonstration
// program in a fresh data folder and written as a PNG.
QStringList ScreenshotWindowNames();

// Runs in the process's QApplication. Returns the exit status: 0 written,
// 1 the file could not be written, 2 an unknown window.
int TakeScreenshot(const QString& window, const QString& file, const QString& language);

} // namespace cross
