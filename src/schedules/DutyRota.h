#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTimeZone>
#include <optional>

namespace cross {

class SpecialDays;

// The duty rota a pharmacy receives as an iCalendar file: its coming duty
// periods, ready for the three periods of the special-days model.

// A duty period in the time the sign keeps, on the five-minute steps of the
// duty-period fields.
struct DutyPeriod {
    QDateTime start;
    QDateTime end;
    bool operator==(const DutyPeriod&) const = default;
};

inline constexpr int kDutyRotaPeriods = 3;

struct DutyRota {
    QString error; // empty when the file was read; otherwise names its line
    // The next periods (at most three) that have not ended at `now`, in
    // order; overlapping or touching events count as one period.
    QList<DutyPeriod> periods;
    bool ok() const { return error.isEmpty(); }
};

// Reads iCalendar text: every event, recurring ones expanded (EXDATE and
// moved or cancelled occurrences respected), times converted from their
// time zone into `zone` (the local time when none), all-day events as
// whole days from midnight to midnight. A start is rounded down and an end
// up to five minutes, so a period always covers its event; a period that
// has begun starts at `now`, rounded down.
DutyRota ReadDutyRota(const QByteArray& ics, const QDateTime& now,
                      const std::optional<QTimeZone>& zone = std::nullopt);
DutyRota ReadDutyRotaFile(const QString& path, const QDateTime& now);

// Fills the three periods as a pharmacist would type them: period k gets
// `periods[k-1]`; a period without one becomes empty at the end of the last
// one (start = end); no period stays frozen. `periods` must not be empty.
void FillDutyPeriods(SpecialDays& model, const QList<DutyPeriod>& periods);

} // namespace cross
