/*
 * Finds the sign's transmitter among the system's serial ports. ListSerialDevices builds one entry
 * per port Qt reports, adding the driver name read from sysfs and an access diagnosis.
 * Transmitters keeps the FTDI-type entries in natural name order. DiscoverSignPort takes the first
 * of them into a PortSelection and, for a ttyUSB name, stores its port number as `commport` in the
 * settings file. Because the device list can be passed in, discovery also runs on any prepared set
 * of entries.
 */
#include "link/PortDiscovery.h"

#include "link/LinkLog.h"
#include "link/PortSelection.h"
#include "settings/DataFolder.h"
#include "settings/IniFile.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSerialPortInfo>
#include <algorithm>

namespace cross {

QString TtyDriver(const QString& sysfsRoot, const QString& ttyName) {
    // Resolves the device/driver symlink and keeps only its last path component; when the link is
    // missing or is no symlink the target is empty, so the driver stays empty.
    const QFileInfo link(sysfsRoot + QStringLiteral("/class/tty/") + ttyName +
                         QStringLiteral("/device/driver"));
    const QString target = link.symLinkTarget();
    return target.isEmpty() ? QString() : QFileInfo(target).fileName();
}

QList<SerialDeviceEntry> ListSerialDevices(const QString& sysfsRoot) {
    QList<SerialDeviceEntry> list;
    const auto ports = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo& info : ports) {
        SerialDeviceEntry e;
        e.device = info.systemLocation();
        e.name = info.portName();
        e.vendorId = info.hasVendorIdentifier() ? int(info.vendorIdentifier()) : -1;
        e.driver = TtyDriver(sysfsRoot, e.name);
        e.description = info.description();
        // The manufacturer is appended in parentheses only when the description does not already
        // contain it, so a description and manufacturer are joined once and never doubled.
        if (!info.manufacturer().isEmpty() && !e.description.contains(info.manufacturer()))
            e.description += QStringLiteral(" (%1)").arg(info.manufacturer());
        e.access = DiagnoseDevice(e.device);
        list.append(e);
    }
    return list;
}

bool IsTransmitter(const SerialDeviceEntry& entry) {
    // Either test is enough: the vendor id catches adapters whose driver could not be read, and
    // the driver name catches those Qt reports without a vendor id.
    return entry.vendorId == kFtdiVendorId || entry.driver == QLatin1String(kFtdiDriver);
}

namespace {
// Splits "ttyUSB10" into ("ttyUSB", 10); names without a number get -1.
std::pair<QString, int> nameKey(const QString& name) {
    // The lazy first group leaves all trailing digits to the second, so "ttyUSB10" splits into
    // "ttyUSB" and 10, not "ttyUSB1" and 0.
    static const QRegularExpression re(QStringLiteral("^(.*?)(\\d+)$"));
    const auto m = re.match(name);
    if (!m.hasMatch())
        return {name, -1};
    return {m.captured(1), m.captured(2).toInt()};
}
} // namespace

QList<SerialDeviceEntry> Transmitters(const QList<SerialDeviceEntry>& devices) {
    QList<SerialDeviceEntry> found;
    for (const SerialDeviceEntry& e : devices)
        if (IsTransmitter(e))
            found.append(e);
    // Pairs compare prefix first, then number, so ("ttyUSB", 2) sorts before ("ttyUSB", 10); a
    // name without digits (-1) sorts before the numbered names of its prefix, and stable_sort
    // keeps Qt's order for equal keys.
    std::stable_sort(found.begin(), found.end(),
                     [](const SerialDeviceEntry& a, const SerialDeviceEntry& b) {
                         return nameKey(a.name) < nameKey(b.name);
                     });
    return found;
}

std::optional<int> PortNumberOfDevice(const QString& name) {
    // Only ttyUSB names have a port number; a ttyACM or pseudo-terminal name yields nullopt.
    static const QRegularExpression re(QStringLiteral("^ttyUSB(\\d+)$"));
    const auto m = re.match(name);
    if (!m.hasMatch())
        return std::nullopt;
    // ttyUSB0 gives port 1 and ttyUSB3 gives 4, the inverse of NumberedDevice.
    return m.captured(1).toInt() + 1;
}

bool DiscoverSignPort(PortSelection& selection, const QList<SerialDeviceEntry>& devices) {
    const QList<SerialDeviceEntry> found = Transmitters(devices);
    if (found.isEmpty())
        return false;
    const SerialDeviceEntry& first = found.first();
    // The device path is taken even when the name has no port number, so deviceName() can still
    // open it outside manual mode.
    selection.discoveredName = first.device;
    if (const auto number = PortNumberOfDevice(first.name)) {
        selection.portNumber = *number;
        // The settings file is written only for a ttyUSB device and is skipped silently when it
        // cannot be made writable; the selection in memory is updated either way.
        IniFile settings(DataFolder::settingsFile());
        if (settings.makeWritable())
            settings.writeInteger(QStringLiteral("system"), QStringLiteral("commport"), *number);
    }
    qCDebug(lcLink) << "transmitter found at" << first.device;
    return true;
}

bool DiscoverSignPort(PortSelection& selection) {
    return DiscoverSignPort(selection, ListSerialDevices());
}

} // namespace cross
