// An upgrade package: unpacked into the data folder, then read as the
// upgrade reads it (firmware files and their headers, animations, their
// settings, "Change.ini").
#include "FuzzSupport.h"

#include "upgrade/AnimationConfig.h"
#include "upgrade/BlockBuffer.h"
#include "upgrade/PackageLayout.h"
#include "upgrade/UpgradePackage.h"
#include "upgrade/UpgradeVersions.h"

#include <QDir>
#include <QFileInfo>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace cross;
    // The reset also empties UpGrade, so any entry found there below came from this input.
    crossfuzz::resetDataFolder();
    const QString package =
        crossfuzz::writeInput(QStringLiteral("fuzz.cross"), crossfuzz::bytes(data, size));
    PackageLimits limits;
    limits.maxBytes = 8 * 1024 * 1024; // keeps each run short
    const QString folder = PackageFolder(QStringLiteral("fuzz"));
    // A package larger than 8 MiB leads to a failed extraction, not a long run.
    const ExtractResult x = ExtractPackage(package, folder, limits);
    // Nothing is ever written outside the package folder.
    const QDir upgrade(QDir(crossfuzz::dataFolder()).filePath(QStringLiteral("UpGrade")));
    // This runs before x.ok is tested, so failed extractions are checked too; any entry other than
    // "fuzz" aborts, and libFuzzer reports the abort as a crash.
    for (const QString& e :
         upgrade.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        if (e != QLatin1String("fuzz"))
            std::abort();
    if (!x.ok)
        return 0;
    // One buffer serves every firmware file and animation loaded below.
    BlockBuffer buffer;
    for (const QString& f : FirmwareFiles(folder)) {
        buffer.Load(f, kFirmwareBlockBytes);
        FirmwareFileProblem(QFileInfo(f).fileName(), buffer.head(kFirmwareHeaderBytes),
                            buffer.totalSize());
        VersionLabel(QStringLiteral("LD010-0006"),
                     FirmwareHeaderVersion(buffer.head(kFirmwareHeaderBytes)));
    }
    AnimationConfig config;
    for (const QString& model : AnimationModels(folder)) {
        QStringList skipped;
        // Each animation file is loaded into the buffer and its settings file is parsed.
        for (const AnimationEntry& a : AnimationsFor(folder, model, &skipped)) {
            buffer.Load(a.file, kAnimationBlockBytes);
            config.LoadFromFile(a.config);
        }
    }
    // These reads need only the folder and run even when no firmware or animation was found.
    AnimationFolderCount(folder);
    ReadWillUpdate(folder);
    return 0;
}
