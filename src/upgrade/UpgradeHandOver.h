#pragma once

#include <QString>

namespace cross {

// What an upgrade leaves for the desktop program's entry sequence, which
// reads it after its event loop has ended.
struct UpgradeHandOver {
    bool UpGradeRestar = false; // the package asked for the program to close
    QString Param;              // the package name, the external program's argument
};

// The external program that finishes such an upgrade, beside the executable.
inline constexpr char kUpgradeProgram[] = "UpGrade";

// Starts the external upgrade program from `programFolder` with the package
// name as its only argument, without waiting for it, when the hand-over asks
// for it. It runs in the data folder, where "UpGrade/<name>" is. Returns
// whether a program was started; a failure is not reported further.
bool StartUpgradeProgram(const UpgradeHandOver& handOver, const QString& programFolder);

} // namespace cross
