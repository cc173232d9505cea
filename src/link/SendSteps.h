#pragma once

#include "common/ProgramKind.h"
#include "link/LinkResult.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace cross {

// Pending send kind (`SendType`): what the next transmission carries.
enum class SendKind { Full = 0, Clock = 1, Brightness = 2, OpeningHours = 3 };

// The steps of a send, as they are named to the user.
namespace step {
inline constexpr char Sync[] = "sync";
inline constexpr char Clock[] = "clock";
inline constexpr char Brightness[] = "brightness";
inline constexpr char OpeningHours[] = "opening hours";
inline constexpr char SwitchOff[] = "switch-off time";
inline constexpr char SwitchOn[] = "switch-on time";
inline constexpr char DutyPeriods[] = "duty periods";
inline constexpr char Program[] = "program";
inline constexpr char StartDisplay[] = "start display";
} // namespace step

// One exchange or transfer of a send.
struct SendStep {
    QString serial; // empty for "Startdisplay", which addresses no display
    QString what;   // one of the `step` names
    LinkResult result;
};

// One step of a send as planned, before it is made: the display it
// addresses (none for "Startdisplay") and what it carries.
struct PlannedStep {
    QString serial;
    QString what;
    bool operator==(const PlannedStep&) const = default;
};

// Who follows a send step by step (the command line's progress lines; the
// status window needs only the link's own reports).
class SendStepObserver {
  public:
    virtual ~SendStepObserver() = default;
    virtual void stepBegins(const QString& serial, const QString& what) {
        (void)serial;
        (void)what;
    }
    // Runs as the step ends, before the next one begins.
    virtual void stepEnds(const SendStep& step) { (void)step; }
    // The program transfer reaches item `index` (from 0) of `count`.
    virtual void itemBegins(int index, int count) {
        (void)index;
        (void)count;
    }
    // The user asked to stop: no step or record starts after this.
    virtual bool cancelRequested() const { return false; }
};

// Runs the steps of a send in order, tells the observer and keeps them. Once
// the observer asks to cancel, every later step is kept as cancelled
// without touching the line, so each display's result says what it missed.
class StepRunner {
  public:
    explicit StepRunner(SendStepObserver* observer) : m_observer(observer) {}
    const SendStep& run(const QString& serial, const char* what,
                        const std::function<LinkResult()>& exchange);
    SendStepObserver* observer() const { return m_observer; }
    const QList<SendStep>& steps() const { return m_steps; }

  private:
    SendStepObserver* m_observer;
    QList<SendStep> m_steps;
};

} // namespace cross
