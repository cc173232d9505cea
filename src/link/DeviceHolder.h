#pragma once

#include <QString>
#include <optional>

namespace cross {

// A program that holds a serial device.
struct DeviceHolder {
    qint64 pid = 0;
    QString program; // empty when unknown
};

// Who holds `device` (a full path), as far as this machine tells: the
// writer of its lock file ("LCK..ttyUSB0" in the usual lock folders, as
// serial programs write them), a process with a lock on the device
// (/proc/locks), or one that has it open (/proc/<pid>/fd, for the processes
// this user may look into). Never this process. Nothing when none is found.
std::optional<DeviceHolder> FindDeviceHolder(const QString& device);

// "<device> is in use by another program (crossctl, process 1234)", or
// without the parenthesis when the holder is unknown.
QString DeviceInUseText(const QString& device);

} // namespace cross
