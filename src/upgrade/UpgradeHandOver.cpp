/*
 * Starts the external upgrade program when a package asked the desktop program to close, giving it
 * the package name.
 */
#include "upgrade/UpgradeHandOver.h"

#include "settings/DataFolder.h"
#include "upgrade/UpgradeLog.h"

#include <QDir>
#include <QProcess>

namespace cross {

bool StartUpgradeProgram(const UpgradeHandOver& handOver, const QString& programFolder) {
    if (!handOver.UpGradeRestar)
        return false;
    const QString program = QDir(programFolder).filePath(QLatin1String(kUpgradeProgram));
    // It is detached so it keeps running after this process exits, and it runs in the data folder,
    // where "UpGrade/<name>" resolves.
    const bool started = QProcess::startDetached(program, {handOver.Param}, DataFolder::root());
    if (!started)
        qCWarning(lcUpgrade) << "cannot start" << program;
    return started;
}

} // namespace cross
