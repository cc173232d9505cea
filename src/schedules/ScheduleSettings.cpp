/*
 * A path that does not exist yet passes the permission check and goes straight to the save.
 */
#include "schedules/ScheduleSettings.h"

#include "settings/IniFile.h"

#include <QFileInfo>

namespace cross {

bool saveScheduleSettings(const IniDocument& ini, const QString& path) {
    const QFileInfo info(path);
    if (info.exists() && !info.isWritable())
        return false;
    return ini.save(path);
}

} // namespace cross
