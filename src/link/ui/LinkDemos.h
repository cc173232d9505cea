#pragma once

#include <QWidget>
#include <memory>

namespace cross {

class SendProgress;

// The link's windows with demonstration data, for screenshots; each owns a
// settings file (language "FRANCAIS") in a temporary folder.

// The status window after a send to two displays of which one did not
// answer: one line per display in red, the troubleshooting advice, "OK"
// enabled.
std::unique_ptr<QWidget> DemoFormerror();
// A full send of a 12-item program to LD010-0006 and LD010-0007: under way
// (item 3 of the first display's program, second attempt), or ended with
// the second display silent.
void DemoSendAccount(SendProgress& progress, bool ended);
// The driver-problem window for a device the user may not open.
std::unique_ptr<QWidget> DemoPortErr();
// The Port window over three known displays (in a temporary folder), a
// link that is never used and two serial devices for manual mode.
std::unique_ptr<QWidget> DemoSetform();

} // namespace cross
