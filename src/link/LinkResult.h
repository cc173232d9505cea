#pragma once

#include <QString>
#include <optional>

namespace cross {

enum class LinkError {
    None,
    Busy,          // another exchange was running; nothing was written
    PortNotOpened, // the device could not be opened; nothing was written
    WriteFailed,   // the device refused bytes (unplugged, stuck)
    NoAnswer,      // no acceptable reply within the limit
    WrongAnswer,   // the reply was not the expected one
    TooManyBytes,  // more bytes than any reply has: the line is flooded
    DeviceLost,    // the device failed while waiting
    NotAvailable,  // the operation is not part of this build
    Unsendable,    // what was to be sent cannot go to this display (an unreadable bitmap)
    Cancelled,     // the user stopped the send before this step or record
    NotSent,       // the send stopped before this step was made
};

// The outcome of one exchange or transfer.
struct LinkResult {
    LinkError error = LinkError::None;
    QString detail;                 // for the user, empty on success
    std::optional<QString> version; // firmware version, version query only
    std::optional<double> versionValue;

    bool ok() const { return error == LinkError::None; }
    static LinkResult success() { return {}; }
    static LinkResult failure(LinkError e, QString why) {
        LinkResult r;
        r.error = e;
        r.detail = std::move(why);
        return r;
    }
};

} // namespace cross
