#include "link/KnownDisplays.h"

#include "settings/DataFolder.h"

#include <QDir>
#include <QFileInfo>

namespace cross {

QStringList ListKnownDisplaysIn(const QString& folder) {
    const QFileInfoList files =
        QDir(folder).entryInfoList({QStringLiteral("*.ini")}, QDir::Files, QDir::Name);
    QStringList serials;
    for (const QFileInfo& f : files)
        serials.append(f.fileName().chopped(4));
    return serials;
}

QStringList ListKnownDisplays() {
    return ListKnownDisplaysIn(DataFolder::path(QStringLiteral("Regedit")));
}

} // namespace cross
