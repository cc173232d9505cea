#pragma once

#include "common/ProgramKind.h"
#include "schedules/WeekPlan.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace cross {

class ProgramModel;

// The week at a glance from what is stored: the opening hours and special
// days of the settings file, and for each program the newest program file
// saved in its folder (or the one given).

// The enabled items of the selected program with their date windows (an
// item switched off in the list is sent as disabled and never shows); text
// items named by their text, the others by their caption.
QList<WeekItem> WeekItemsOf(const ProgramModel& model);

// The newest program file of a kind in the data folder ("Data1" or "Data2"
// and their family folders); empty when there is none.
QString NewestProgramFile(ProgramKind kind);

struct StoredWeek {
    WeekSources sources;
    QString files[2];   // the program files read, per kind; empty: none
    QStringList errors; // what could not be read
};

// Reads the settings at `now` (special days before today count from now,
// as a send takes them) and the program files; an empty file name takes the
// newest one of its kind.
StoredWeek LoadStoredWeek(const QDateTime& now, const QString& normalFile = {},
                          const QString& dutyFile = {});

} // namespace cross
