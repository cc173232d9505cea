#pragma once

#include <QDir>
#include <QString>
#include <QTemporaryDir>

namespace cross {

// The files of a window built with demonstration data (its settings file,
// display files): a temporary folder that goes with the window when kept
// with Kept<DemoFolder>.
struct DemoFolder {
    QTemporaryDir dir;
    QString file(const QString& name) const { return QDir(dir.path()).filePath(name); }
    QString settings() const { return file(QStringLiteral("tiaoping.ini")); }
};

} // namespace cross
