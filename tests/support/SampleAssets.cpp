/*
 * Finds the build's share folder once per process and, when it holds a video folder, exports it as
 * CROSSDESK_SHARE; otherwise the result is empty.
 */
#include "support/SampleAssets.h"

#include <QFileInfo>

namespace crosstest {

QString SampleAssetsFolder() {
    // The static initialiser runs once, so the environment is set at most once and later calls
    // return the cached path.
    static const QString folder = [] {
        const QString built = QStringLiteral(CROSSDESK_BUILD_SHARE_DIR);
        if (!QFileInfo(built + QStringLiteral("/video")).isDir())
            return QString();
        qputenv("CROSSDESK_SHARE", built.toUtf8());
        return built;
    }();
    return folder;
}

} // namespace crosstest
