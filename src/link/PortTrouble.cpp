/*
 * Classifies why the sign's port could not be opened and turns that class into a message for the
 * user. JudgePortTrouble picks the class from the device diagnosis and the transmitters plugged in
 * now, which PluggedTransmitters lists. PortTroubleAdvice then looks up the matching text by key.
 */
#include "link/PortTrouble.h"

#include "link/PortDiscovery.h"

namespace cross {

PortTrouble JudgePortTrouble(const DeviceDiagnosis& diagnosis, bool lostDuringSend,
                             const QStringList& transmitters) {
    if (diagnosis.problem == DeviceProblem::NoPermission)
        return PortTrouble::NoRights;
    // A problem other than a missing device or missing rights counts as Other, which gets no
    // advice.
    if (diagnosis.problem != DeviceProblem::Missing)
        return PortTrouble::Other;
    if (lostDuringSend)
        return PortTrouble::Vanished;
    // A missing device while a transmitter is plugged in elsewhere means the wrong port is named;
    // with none plugged in, the adapter or its driver is absent.
    return transmitters.isEmpty() ? PortTrouble::NoDriver : PortTrouble::NoSuchPort;
}

QString PortTroubleAdvice(PortTrouble trouble, const DeviceDiagnosis& diagnosis,
                          const QStringList& transmitters,
                          const std::function<QString(std::string_view key)>& text) {
    const QString device = diagnosis.device.isEmpty() ? QStringLiteral("?") : diagnosis.device;
    switch (trouble) {
    case PortTrouble::Vanished:
        return text("PortVanished").arg(device);
    case PortTrouble::NoRights:
        return AccessAdvice(diagnosis, text);
    case PortTrouble::NoSuchPort:
        return text("PortMissing").arg(device, transmitters.join(QStringLiteral(", ")));
    case PortTrouble::NoDriver:
        return text("PortNoDriver").arg(device);
    case PortTrouble::Other:
        break;
    }
    return {};
}

QStringList PluggedTransmitters() {
    QStringList out;
    for (const SerialDeviceEntry& e : Transmitters(ListSerialDevices()))
        out << e.device;
    return out;
}

} // namespace cross
