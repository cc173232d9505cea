#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class QWidget;

namespace cross {

// The windows of a full translation, by object name, in the order they are
// translated; windows that exist but are not listed follow in creation
// order.
QStringList translationOrder();

// Every window that exists (top-level widgets with an object name) in the
// order of a full translation.
QList<QWidget*> windowsToTranslate();

// A full translation: the messages and every existing window from the
// translation file of `language`. The main window's own extras (flag
// picture, yes/no captions) are the main window's.
void TranslateAllWindows(const QString& language);

// The texts of every existing window for the translators' template
// ("example.ini").
QList<QPair<QString, QString>> collectAllWindowTexts();

} // namespace cross
