#include "shell/InstanceMessage.h"

namespace cross {

// Reads a text from another process into a history-window request; the three checks run
// independently, and every "CurrenShow" is removed before the number is read, so "CurrenShow1"
// presses button 3.
HistoryRequest ParseHistoryRequest(const QString& text) {
    HistoryRequest r;
    if (text == QLatin1String("ProgramShow")) {
        r.show = true;
        r.pressButton = 1;
    }
    const QLatin1String current("CurrenShow");
    if (text.contains(current)) {
        QString rest = text;
        rest.remove(current);
        bool ok = false;
        const int n = rest.toInt(&ok);
        if (ok) {
            r.show = true;
            if (n == 0 || n == 1)
                r.pressButton = n + 2;
        }
    }
    if (text.contains(QLatin1String("HistoryShow"))) {
        r.show = true;
        r.toFront = true;
    }
    return r;
}

} // namespace cross
