/*
 * Maps the stored port settings to the device path an exchange opens: a manual path in manual
 * mode, else the discovered device, else the numbered ttyUSB device.
 */
#include "link/PortSelection.h"

#include "settings/DataFolder.h"
#include "settings/PortSettings.h"

namespace cross {

QString NumberedDevice(int portNumber) {
    // Only 1..9 name a device: 3 gives /dev/ttyUSB2, while 0 or 10 give an empty name.
    if (portNumber < 1 || portNumber > 9)
        return {};
    return QStringLiteral("/dev/ttyUSB%1").arg(portNumber - 1);
}

PortSelection PortSelection::fromSettings() {
    const PortSettings stored = PortSettings::read(DataFolder::settingsFile());
    PortSelection s;
    s.portNumber = stored.commport;
    s.manualDevice = stored.commdevice;
    s.manualMode = stored.commmanual != 0;
    return s;
}

QString PortSelection::deviceName() const {
    if (manualMode && !manualDevice.isEmpty())
        return manualDevice;
    if (!manualMode && !discoveredName.isEmpty())
        return discoveredName;
    return NumberedDevice(portNumber);
}

} // namespace cross
