#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace cross {

// Where things are inside an extracted package folder:
//   bin/                          firmware files "*.bin", one per model
//   AnimData/<n>/<model>/<n>.txtbin  animation package number n
//   AnimData/<n>/<model>/Config.ini  its settings
//   Change.ini                    [System] WillUpdate
// Packages are made on Windows, so these fixed names are matched without
// regard to case when the exact spelling is absent.

// Packages are extracted into "UpGrade/<package name>" in the data folder.
inline constexpr char kUpgradeFolder[] = "UpGrade";
inline constexpr char kPackageSuffix[] = "cross";

// The package name: the file name without folder and extension; empty when
// that is no usable folder name ("", "." or "..").
QString PackageName(const QString& packagePath);
// "UpGrade/<name>" in the data folder.
QString PackageFolder(const QString& packageName);

// A child of `dir`: `name` exactly, else the first entry whose name matches
// it without regard to case; empty when there is none.
QString FindChild(const QString& dir, const QString& name);

// The firmware files of the package ("bin/*.bin"), by name.
QStringList FirmwareFiles(const QString& packageFolder);
// The firmware file of a model: the first firmware file whose name contains
// the model's three-character prefix; empty when there is none.
QString FirmwareFileFor(const QString& packageFolder, const QString& model);

// One animation package of a model.
struct AnimationEntry {
    int number = 0; // the folder name read as a number, sent in the 0xE7 header
    QString file;   // ".../AnimData/<n>/<model>/<n>.txtbin"
    QString config; // its "Config.ini" (may not exist: defaults apply)
};

// Animation numbers go in two bytes.
inline constexpr int kMaxAnimationNumber = 0xFFFF;

// The number of subfolders of "AnimData" (the progress share of the
// animations is divided by it); links and files are not counted.
int AnimationFolderCount(const QString& packageFolder);
// The animations for `model` in ascending number order (folders "7" and "07"
// both read as 7 stay in name order). Folders whose name is not a decimal
// number up to 65535 have no animation number: they are left out and named
// in `skipped`. Folders without "<model>/<n>.txtbin" are left out silently.
QList<AnimationEntry> AnimationsFor(const QString& packageFolder, const QString& model,
                                    QStringList* skipped = nullptr);

// The model folders found under any animation folder, sorted, no repeats.
QStringList AnimationModels(const QString& packageFolder);

// [System] WillUpdate of "Change.ini": the desktop program must close so the
// external upgrade program can finish. A missing file is false.
bool ReadWillUpdate(const QString& packageFolder);

} // namespace cross
