#pragma once

#include <QString>
#include <string_view>

namespace cross {

enum class StatusColour { Green, Red };

// What the exchanges tell the user. The communication status window
// implements it on the desktop; the command line prints each report.
class LinkObserver {
  public:
    virtual ~LinkObserver() = default;
    // Status text by message key: "Sending", "SendingOk" or "AnswerError".
    virtual void statusText(std::string_view key, StatusColour colour) {
        (void)key;
        (void)colour;
    }
    // Progress bar, 0..100.
    virtual void progress(int percent) { (void)percent; }
    // Attempt `number` of `of` of a checked record starts; each waits up to
    // the reply limit for its answer.
    virtual void attempt(int number, int of) {
        (void)number;
        (void)of;
    }
    // The troubleshooting panel is shown after a failure.
    virtual void troubleshooting() {}
    // The port could not be opened or configured; the desktop closes the
    // status window and shows the driver-problem window.
    virtual void portOpenFailed(const QString& device, const QString& error) {
        (void)device;
        (void)error;
    }
};

} // namespace cross
