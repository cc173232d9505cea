#pragma once

#include <QString>

namespace cross {

// What a text sent to the running program by another process asks of the
// history window ("ProgramShow", "CurrenShow" + a number, "HistoryShow").
struct HistoryRequest {
    bool show = false;    // show the history window
    int pressButton = 0;  // its button to press: 1..3, 0 none
    bool toFront = false; // bring it to the front
};

// "ProgramShow" presses the first button; a text containing "CurrenShow" is
// read, without those words, as a number: 0 presses the second button, 1 the
// third, any other number only shows the window, and a text that is no
// number does nothing; a text containing "HistoryShow" shows the window in
// front.
HistoryRequest ParseHistoryRequest(const QString& text);

} // namespace cross
