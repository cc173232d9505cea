#pragma once

#include "link/LinkResult.h"
#include "programs/ProgramKind.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace cross {

class SignLink;
struct SendDatabase;

// Pending send kind.
enum class SendKind { Full = 0, Clock = 1, Brightness = 2, OpeningHours = 3 };

// One exchange or transfer made by `SendRecord`.
struct SendStep {
    QString serial;
    QString what; // "clock", "brightness", "opening hours", ...
    LinkResult result;
};

// Sends one kind to every display of the send list, in list order; a failed
// step stops nothing that follows. Recording the send in the history and
// port discovery are the caller's, before this call. `dutyMode` chooses the
// opening-hours variant; without a program no hours are sent.
// The full send belongs to the program upload and is not handled here.
// `onStep` runs as each step ends, before the next one starts.
QList<SendStep>
SendRecord(SignLink& link, const SendDatabase& send, SendKind kind,
           std::optional<ProgramKind> dutyMode,
           const std::function<QDateTime()>& localTime = &QDateTime::currentDateTime,
           const std::function<void(const SendStep&)>& onStep = {});

} // namespace cross
