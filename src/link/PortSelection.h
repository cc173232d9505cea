#pragma once

#include <QString>

namespace cross {

// Which device the exchanges open. The port number 1..9 of the settings names
// the n-th USB serial adapter; discovery finds the transmitter itself; in
// manual mode a device path from the settings (or the command line) wins.
struct PortSelection {
    int portNumber = 1;      // `commport`
    QString discoveredName;  // device found by discovery, never saved
    bool manualMode = false; // no discovery, the numbered or given device
    QString manualDevice;    // `commdevice`: any device path, manual mode only

    // Reads `commport`, `commdevice` and whether the manual setting is
    // ticked (`commmanual`: the user's choice is kept across starts).
    static PortSelection fromSettings();
    // The device `OpenSignPort` opens; empty when none is usable.
    QString deviceName() const;
};

// "/dev/ttyUSB" + (number - 1) for 1..9; empty otherwise.
QString NumberedDevice(int portNumber);

} // namespace cross
