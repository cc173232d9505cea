#include "link/DeviceAccess.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <unistd.h>

namespace cross {

DeviceDiagnosis DiagnoseDevice(const QString& device) {
    DeviceDiagnosis d;
    if (device.isEmpty()) {
        d.problem = DeviceProblem::Missing;
        return d;
    }
    d.device = QFileInfo(device).isAbsolute() ? device : QStringLiteral("/dev/") + device;
    const QFileInfo info(d.device);
    if (!info.exists()) {
        d.problem = DeviceProblem::Missing;
        return d;
    }
    d.group = info.group();
    if (d.group.isEmpty())
        d.group = QString::number(info.groupId());
    // access() answers for the real user, with every group it belongs to.
    const QByteArray path = QFile::encodeName(d.device);
    if (::access(path.constData(), R_OK | W_OK) != 0 && errno == EACCES)
        d.problem = DeviceProblem::NoPermission;
    return d;
}

} // namespace cross
