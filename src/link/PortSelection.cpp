#include "link/PortSelection.h"

#include "settings/DataFolder.h"
#include "settings/IniFile.h"
#include "settings/SettingsKeys.h"

namespace cross {

QString NumberedDevice(int portNumber) {
    if (portNumber < 1 || portNumber > 9)
        return {};
    return QStringLiteral("/dev/ttyUSB%1").arg(portNumber - 1);
}

PortSelection PortSelection::fromSettings() {
    const IniDocument doc = IniDocument::load(DataFolder::settingsFile());
    PortSelection s;
    s.portNumber = settingInt(doc, kSystem, "commport");
    s.manualDevice = settingText(doc, kSystem, "commdevice").trimmed();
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
