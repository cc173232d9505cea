#pragma once

#include "settings/IniFile.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace cross {

// Some sections of a settings file as they stand, to be put back whole: a
// change that writes keys (a history restore: the opening hours, the special
// days, the brightness) can so be taken back, keys it added included.
struct SettingsSnapshot {
    struct Key {
        QString section;
        QString key;
        QString value;
    };
    QStringList sections;
    QList<Key> keys;
};

SettingsSnapshot TakeSettingsSnapshot(const QString& path, const QStringList& sections);

// Every key of the snapshot's sections gets its value again, and a key added
// since is removed; the rest of the file stays as it is.
IniUpdate RestoreSettingsSnapshot(const QString& path, const SettingsSnapshot& snapshot);

} // namespace cross
