#pragma once

#include <QWidget>
#include <memory>

namespace cross {

// The link's windows with demonstration data, for screenshots; each owns a
// settings file (language "FRANCAIS") in a temporary folder.

// The status window after a sign that did not answer: `AnswerError` in
// red, the troubleshooting advice, "OK" enabled.
std::unique_ptr<QWidget> DemoFormerror();
// The driver-problem window for a device the user may not open.
std::unique_ptr<QWidget> DemoPortErr();
// The Port window over three known displays (in a temporary folder), a
// link that is never used and two serial devices for manual mode.
std::unique_ptr<QWidget> DemoSetform();

} // namespace cross
