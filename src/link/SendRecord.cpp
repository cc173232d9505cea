/*
 * Sends one kind of setting to each display of the send list and returns one result per step made,
 * in the order made. Each step passes through a local sink that first hands it to the caller's
 * `onStep` and then appends it, so the callback and the returned list see the same steps in the
 * same order. `sendHours` chooses the schedule commands from the duty mode. A full send makes no
 * exchange and returns a single `NotAvailable` step with no serial.
 */
#include "link/SendRecord.h"

#include "link/CommandCatalogue.h"
#include "link/SendDatabase.h"
#include "link/SignLink.h"

namespace cross {

namespace {

using StepList = std::function<void(SendStep)>;

// A `Normal` mode makes three schedule uploads in this order, each its own transfer; `Duty` makes
// one. An empty `dutyMode` equals neither, so nothing is sent and no step is recorded for that
// display.
void sendHours(SignLink& link, const QByteArray& serial, std::optional<ProgramKind> dutyMode,
               const SendDatabase& send, const StepList& steps) {
    const QString s = QString::fromLatin1(serial);
    if (dutyMode == ProgramKind::Normal) {
        steps({s, QStringLiteral("opening hours"),
               link.UploadSchedule(serial, cmd::OpeningHours, send.Timeness)});
        steps({s, QStringLiteral("switch-off time"),
               link.UploadSchedule(serial, cmd::StopTime, send.TimeStop)});
        steps({s, QStringLiteral("switch-on time"),
               link.UploadSchedule(serial, cmd::StartTime, send.TimeStart)});
    } else if (dutyMode == ProgramKind::Duty) {
        steps({s, QStringLiteral("duty periods"),
               link.UploadSchedule(serial, cmd::DutyPeriods, send.Timeness)});
    }
}

} // namespace

QList<SendStep> SendRecord(SignLink& link, const SendDatabase& send, SendKind kind,
                           std::optional<ProgramKind> dutyMode,
                           const std::function<QDateTime()>& localTime,
                           const std::function<void(const SendStep&)>& onStep) {
    QList<SendStep> done;
    // The step is taken by value so it can be moved into `done` after `onStep` has seen it.
    // Because the sink runs inside each step's statement, `onStep` ends before the next exchange
    // starts.
    const StepList steps = [&](SendStep step) {
        if (onStep)
            onStep(step);
        done.append(std::move(step));
    };
    // The green status is shown once, before any exchange and also before the full-send early
    // return.
    link.observer().statusText("SendingOk", StatusColour::Green);
    if (kind == SendKind::Full) {
        steps({QString(), QStringLiteral("full send"),
               LinkResult::failure(LinkError::NotAvailable,
                                   QStringLiteral("the full send is made by the program upload"))});
        return done;
    }
    // Bounded by both the count and the list: a `Count` of 5 with 3 numbers sends to 3 displays,
    // and a `Count` of 0 sends to none.
    for (int i = 0; i < send.Count && i < int(send.Number.size()); ++i) {
        // The frames take the serial as Latin-1 bytes, while the step keeps it as a `QString`.
        const QByteArray serial = send.Number[size_t(i)].toLatin1();
        const QString s = send.Number[size_t(i)];
        switch (kind) {
        case SendKind::Clock:
            // `localTime` is called once per display, so each clock frame carries the time at
            // which that display's frame is built.
            steps({s, QStringLiteral("clock"),
                   link.EchoAckExchange(ClockFrame(serial, localTime()))});
            break;
        case SendKind::Brightness:
            steps({s, QStringLiteral("brightness"),
                   link.AckExchange(BrightnessFrame(serial, send.Brightness))});
            break;
        case SendKind::OpeningHours:
            sendHours(link, serial, dutyMode, send, steps);
            break;
        // Never reached, because the full send returned above; the case keeps every enumerator in
        // the switch.
        case SendKind::Full:
            break;
        }
    }
    return done;
}

} // namespace cross
