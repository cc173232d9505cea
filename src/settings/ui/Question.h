#pragma once

#include <QString>

class QWidget;

namespace cross {

// The program's yes/no question: a message box captioned with the
// `SystemMSG` message, question icon, "no" preselected so that Enter never
// confirms by accident. True for "yes".
bool AskQuestion(QWidget* parent, const QString& question);

} // namespace cross
