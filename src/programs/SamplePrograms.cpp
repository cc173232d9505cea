#include "programs/SamplePrograms.h"

#include "programs/ProgramFile.h"
#include "settings/DataFolder.h"

#include <QDir>
#include <QFileInfo>

namespace cross {

QStringList SampleProgramFolders(ProgramKind kind, int family) {
    // The program folder's place below the data folder ("Data1/FP").
    const QString programFolder =
        QDir(DataFolder::root()).relativeFilePath(ProgramFolder(kind, family));
    QStringList folders;
    for (const char* language : {"fr", "en"}) {
        const QString relative =
            QStringLiteral("samples/%1/%2").arg(QLatin1String(language), programFolder);
        for (const QString& root : DataFolder::assetRoots()) {
            // The data folder is where copies go, never where samples come from.
            if (root == DataFolder::root())
                continue;
            const QString folder = QDir(root).filePath(relative);
            if (QFileInfo(folder).isDir()) {
                folders << QDir::cleanPath(folder);
                break;
            }
        }
    }
    return folders;
}

} // namespace cross
