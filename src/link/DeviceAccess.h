#pragma once

#include <QString>

namespace cross {

// Why a serial device could not be opened, as far as the file system tells.
// On Linux the usual reason is that the user is not in the group that owns
// the device (mostly "dialout").
enum class DeviceProblem {
    Unknown,      // the device is there and usable by this user: busy, say
    Missing,      // no such device (unplugged, wrong name, no device given)
    NoPermission, // the device exists but this user may not read and write it
};

struct DeviceDiagnosis {
    DeviceProblem problem = DeviceProblem::Unknown;
    QString device; // full path
    QString group;  // the group that owns the device
};

// Looks at the device the port opens (a bare name is taken under "/dev").
DeviceDiagnosis DiagnoseDevice(const QString& device);

} // namespace cross
