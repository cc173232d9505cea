#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace cross {

// `crossdesk --screenshot WINDOW FILE.png [--language NAME]`: every window
// by its object name (case ignored), built over a small demonstration
// program in a fresh data folder and written as a PNG.
QStringList ScreenshotWindowNames();

class DesktopWindows;

// The demonstration's data folder: the shipped settings, one known display,
// the sample animations. False when it cannot be made.
bool PrepareScreenshotFolder(const QString& folder);

// The windows of a run created in `language` over the demonstration
// program, and the window `name` (case ignored) built and translated as the
// screenshot shows it; nullptr for an unknown name. In a prepared folder.
void PrepareScreenshotRun(DesktopWindows& windows, const QString& language);
QWidget* PrepareScreenshotWindow(const QString& name, DesktopWindows& windows,
                                 const QString& language);

// Runs in the process's QApplication. Returns the exit status: 0 written,
// 1 the file could not be written, 2 an unknown window.
int TakeScreenshot(const QString& window, const QString& file, const QString& language);

} // namespace cross
