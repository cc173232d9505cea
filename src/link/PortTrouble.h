#pragma once

#include "link/DeviceAccess.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <string_view>

namespace cross {

// Why the transmitter's port could not be used, as the user is told: each
// has its own message saying what to do.
enum class PortTrouble {
    Vanished,   // it was open during this send, then went away (unplugged)
    NoRights,   // it exists, but this user may not open it
    NoSuchPort, // the device named does not exist, but a transmitter is plugged in
    NoDriver,   // no transmitter port at all: not plugged in, or its driver is missing
    Other,      // it exists and may be opened, yet opening failed (busy, say)
};

// Judges a port that could not be opened: `diagnosis` of the device,
// `lostDuringSend` whether the send had it open before, `transmitters` the
// transmitter ports plugged in now.
PortTrouble JudgePortTrouble(const DeviceDiagnosis& diagnosis, bool lostDuringSend,
                             const QStringList& transmitters);

// What to tell the user, from the messages `text` gives by key (the
// translation of the user's language); empty for Other.
QString PortTroubleAdvice(PortTrouble trouble, const DeviceDiagnosis& diagnosis,
                          const QStringList& transmitters,
                          const std::function<QString(std::string_view key)>& text);

// The transmitter ports plugged in now ("/dev/ttyUSB0", ...).
QStringList PluggedTransmitters();

} // namespace cross
