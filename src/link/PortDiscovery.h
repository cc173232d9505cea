#pragma once

#include "link/DeviceAccess.h"

#include <QList>
#include <QString>
#include <optional>

namespace cross {

struct PortSelection;

// One serial device of the system as discovery sees it.
struct SerialDeviceEntry {
    QString device;           // "/dev/ttyUSB0"
    QString name;             // "ttyUSB0"
    int vendorId = -1;        // USB vendor id, -1 when unknown
    QString driver;           // kernel driver, such as "ftdi_sio"
    QString description;      // what the device says it is, such as "FT232R USB UART"
    DeviceDiagnosis access{}; // NoPermission: seen, but this user may not open it
};

inline constexpr int kFtdiVendorId = 0x0403;
inline constexpr char kFtdiDriver[] = "ftdi_sio";

// The serial devices of this system: Qt's list, with each device's driver
// read from sysfs under `sysfsRoot` and whether this user may open it.
QList<SerialDeviceEntry> ListSerialDevices(const QString& sysfsRoot = QStringLiteral("/sys"));
// The driver bound to a tty, from "<root>/class/tty/<name>/device/driver".
QString TtyDriver(const QString& sysfsRoot, const QString& ttyName);

// The transmitter is a USB serial adapter of FTDI type.
bool IsTransmitter(const SerialDeviceEntry& entry);
// The transmitters in a stable order: by device name, numbers compared as
// numbers (ttyUSB2 before ttyUSB10).
QList<SerialDeviceEntry> Transmitters(const QList<SerialDeviceEntry>& devices);
// The port number of a ttyUSB device: its index + 1; nullopt for other names.
std::optional<int> PortNumberOfDevice(const QString& name);

// Takes the first transmitter: it becomes the discovered device, its port
// number the selection's number and, when the settings file can be made
// writable, `commport`. With no transmitter nothing changes. Returns whether
// one was found.
bool DiscoverSignPort(PortSelection& selection, const QList<SerialDeviceEntry>& devices);
bool DiscoverSignPort(PortSelection& selection);

} // namespace cross
