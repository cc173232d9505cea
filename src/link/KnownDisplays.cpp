/*
 * Keeps the known displays as one ini file per serial in a folder and rebuilds the list from the
 * folder on every call, so the files are the only state. Adding checks the typed serial, refuses a
 * duplicate in any letter case and writes a file with `using` false. Removing deletes only a file
 * the listing found. WriteUsing updates a listed display's key.
 */
#include "link/KnownDisplays.h"

#include "link/Serial.h"
#include "settings/DataFolder.h"
#include "settings/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace cross {

namespace {
const QString kSection = QStringLiteral("system");
const QString kUsingKey = QStringLiteral("using");
const QString kExtension = QStringLiteral(".ini");
} // namespace

QString KnownDisplay::problem() const {
    if (usable)
        return {};
    return QStringLiteral("\"%1\" is not a display serial (two capital letters, three digits, "
                          "\"-\", four digits, such as LD010-0006)")
        .arg(serial);
}

QString KnownDisplaysFolder() {
    return DataFolder::path(QStringLiteral("Regedit"));
}

QList<KnownDisplay> RebuildKnownDisplays(const QString& folder) {
    QList<KnownDisplay> displays;
    const QFileInfoList files =
        QDir(folder).entryInfoList({QLatin1Char('*') + kExtension}, QDir::Files, QDir::Name);
    for (const QFileInfo& f : files) {
        KnownDisplay d;
        d.serial = f.fileName().chopped(kExtension.size());
        d.file = f.absoluteFilePath();
        d.usable = IsDisplaySerial(d.serial);
        // A file without the key reads as not selected.
        d.Using = IniDocument::load(d.file).readBool(kSection, kUsingKey, false);
        displays.append(d);
    }
    return displays;
}

QStringList ListKnownDisplays(const QString& folder) {
    QStringList serials;
    for (const KnownDisplay& d : RebuildKnownDisplays(folder))
        if (d.usable)
            serials << d.serial;
    return serials;
}

bool WriteUsing(const KnownDisplay& display, bool selected) {
    // A display with no file has nothing to store, which counts as success.
    if (display.file.isEmpty())
        return true;
    return updateIniFile(display.file,
                         [&](IniDocument& ini) { ini.writeBool(kSection, kUsingKey, selected); })
        .ok;
}

AddDisplayResult AddKnownDisplay(const QString& typed, const QString& folder) {
    KnownDisplay d;
    d.serial = typed.trimmed().toUpper();
    d.usable = IsDisplaySerial(d.serial);
    if (!d.usable)
        return {AddDisplayOutcome::BadFormat, d.serial, d.problem()};
    for (const KnownDisplay& known : RebuildKnownDisplays(folder))
        if (known.serial.compare(d.serial, Qt::CaseInsensitive) == 0)
            return {AddDisplayOutcome::AlreadyKnown, d.serial, {}};
    QString why;
    // An empty path from writableFolder means the folder cannot be used; its reason becomes the
    // error.
    if (DataFolder::writableFolder(folder, &why).isEmpty())
        return {AddDisplayOutcome::WriteFailed, d.serial, why};
    d.file = QDir(folder).filePath(d.serial + kExtension);
    const IniUpdate written =
        updateIniFile(d.file, [&](IniDocument& ini) { ini.writeBool(kSection, kUsingKey, false); });
    if (!written.ok)
        return {AddDisplayOutcome::WriteFailed, d.serial, written.error};
    return {AddDisplayOutcome::Added, d.serial, {}};
}

bool RemoveKnownDisplay(const QString& serial, QString* error, const QString& folder) {
    for (const KnownDisplay& d : RebuildKnownDisplays(folder)) {
        // The match is exact in letter case and only against names the folder listed.
        if (d.serial != serial)
            continue;
        QFile file(d.file);
        if (file.remove())
            return true;
        *error = QStringLiteral("cannot remove %1: %2").arg(d.file, file.errorString());
        return false;
    }
    *error = QStringLiteral("%1 is not a known display").arg(serial);
    return false;
}

} // namespace cross
