#include "link/KnownDisplays.h"

#include "link/Serial.h"
#include "settings/DataFolder.h"
#include "settings/IniFile.h"
#include "settings/SettingsKeys.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace cross {

namespace {
const QString kIni = QStringLiteral(".ini");
} // namespace

QStringList ListKnownDisplaysIn(const QString& folder) {
    const QFileInfoList files =
        QDir(folder).entryInfoList({QStringLiteral("*.ini")}, QDir::Files, QDir::Name);
    QStringList serials;
    for (const QFileInfo& f : files)
        serials.append(f.fileName().chopped(4));
    return serials;
}

QString KnownDisplaysFolder() {
    return DataFolder::path(QStringLiteral("Regedit"));
}

QStringList ListKnownDisplays() {
    return ListKnownDisplaysIn(KnownDisplaysFolder());
}

AddDisplayResult AddKnownDisplay(const QString& folder, const QString& typed) {
    const QString serial = typed.trimmed().toUpper();
    if (!isSerialFormat(serial))
        return {AddDisplayOutcome::BadFormat, serial};
    if (ListKnownDisplaysIn(folder).contains(serial, Qt::CaseInsensitive))
        return {AddDisplayOutcome::AlreadyKnown, serial};
    if (!QDir().mkpath(folder))
        return {AddDisplayOutcome::WriteFailed, serial};
    IniDocument file;
    file.writeBool(qs(kSystem), QStringLiteral("using"), false);
    if (!file.save(QDir(folder).filePath(serial + kIni)))
        return {AddDisplayOutcome::WriteFailed, serial};
    return {AddDisplayOutcome::Added, serial};
}

bool RemoveKnownDisplay(const QString& folder, const QString& serial) {
    // Only names read from the folder itself: a typed "../x" never reaches
    // the file system.
    if (!ListKnownDisplaysIn(folder).contains(serial))
        return false;
    return QFile::remove(QDir(folder).filePath(serial + kIni));
}

} // namespace cross
