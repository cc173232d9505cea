#pragma once

#include <QString>

namespace cross {

// The Port window's values in section `system` of the settings file.
struct PortSettings {
    int commport = 1;    // port number, `rdcom` index + 1
    int Outline = 0;     // `rg1`: 0 "BB1", 1 "BB2"
    int regulateTem = 0; // `SpinEdit1`, -10..10 °C
    int HardStyle = 0;   // `rgStyle`: 0 "DM13", 1 "595"
    QString HardSN;      // `cbb1`: the display the settings go to
    QString commdevice;  // device path of the manual mode
    int commmanual = 0;  // `CheckBox1`: 1 when the manual setting is ticked

    // Every value with the settings object's defaults.
    static PortSettings read(const QString& settingsPath);
};

// Which keys a Port window button writes.
enum PortKey : unsigned {
    CommPortKey = 1u << 0,
    OutlineKey = 1u << 1,
    RegulateTemKey = 1u << 2,
    HardStyleKey = 1u << 3,
    HardSNKey = 1u << 4,
    CommDeviceKey = 1u << 5,
    CommManualKey = 1u << 6,
};

// Writes the chosen keys in one save, when the settings file can be made
// writable; false (nothing written) when it cannot.
bool WritePortSettings(const QString& settingsPath, const PortSettings& values, unsigned keys);

} // namespace cross
