#include "support/SampleAssets.h"

#include "render/SampleAnimations.h"

#include <QTemporaryDir>

namespace crosstest {

QString SampleAssetsFolder() {
    static QTemporaryDir dir;
    static const bool generated = [] {
        const bool ok = cross::generateSampleAnimations(dir.path()).error.isEmpty();
        qputenv("CROSSDESK_SHARE", dir.path().toUtf8());
        return ok;
    }();
    return generated ? dir.path() : QString();
}

} // namespace crosstest
