#pragma once

#include <QString>

class QButtonGroup;
class QGroupBox;
class QWidget;

namespace cross {

// A yes/no choice: two radio buttons (id 0 yes, id 1 no) in a titled box.
// Their captions come from the `YES_NO` message only: the buttons carry no
// object name, so the generic translation passes them by.
QGroupBox* YesNoChoice(const QString& name, const QString& title, QButtonGroup** group,
                       QWidget* parent);

// Gives every yes/no choice of `window` the captions of `YES_NO` (in the
// languages that use it) and an accessible name made of the box title and
// the caption.
void ApplyYesNoCaptions(QWidget* window, const QString& language);

} // namespace cross
