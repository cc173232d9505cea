#pragma once

#include "schedules/ItemDateWindowTable.h"

#include <QDate>
#include <QString>

namespace cross {

// The date-window dialog of one item as a model: two dates, four time
// fields and the "NON-STOP" mode. The window binds its calendars, edits and
// radio group to it; `accept` writes the result into `TheDateAndTime`.
class ItemDateWindow {
  public:
    enum TimeField { SH = 0, SM = 1, EH = 2, EM = 3 };

    // Loads slot `slot`: its stored window, or today to today, 00:00 to
    // 23:59 when the slot has none. `nonStop` mirrors `Ctimeflag`.
    static ItemDateWindow show(const TheDateAndTime& windows, int slot, const QDate& today);

    // Clicking a day of the start calendar: the start becomes that day, the
    // end only when it was earlier. The times stay, except an end time the
    // start time now passes where they must be in order (see below).
    void clickStartDay(const QDate& day);
    // Clicking a day of the end calendar; an earlier day than the start is
    // refused (false) and the end date stays.
    bool clickEndDay(const QDate& day);
    // The mode choice. Writes `Ctimeflag` at once, as the window does
    // (Cancel keeps it).
    void setNonStop(bool on, TheDateAndTime* windows);
    // A pick from the hour list ("00".."23") or minute list ("00".."55").
    // The end time of a daily or one-day window never precedes its start: a
    // start picked past it takes it along, an earlier end hour is refused.
    void SetTime(TimeField field, int value);

    // The window as the user reads it: "14/12 08:00 → 20/12 23:55", or the
    // days and the daily times, in the language in force.
    QString readAs() const;

    // "OK": dates text, flag, the packed block and Tanswer of `slot`.
    // Returns the caption prefix for the item.
    QString accept(TheDateAndTime* windows, int slot) const;

    QDate startDate() const { return m_start; }
    QDate endDate() const { return m_end; }
    int time(TimeField f) const { return m_time[f]; }
    bool nonStop() const { return m_nonStop; }

  private:
    bool timesOrdered() const;
    void keepEndAfterStart();

    QDate m_start;
    QDate m_end;
    int m_time[4] = {0, 0, 23, 59};
    bool m_nonStop = true;
};

// "Cancle": clears the flag of `slot` and rebuilds Tanswer; the dates and
// the block stay for the next time the window is shown.
void RemoveDateWindow(TheDateAndTime* windows, int slot);

// The caption prefix of a window: "25/12 To 2/1  ".
QString DateWindowPrefix(const QDate& start, const QDate& end);
// The caption without a date prefix ("25/12 To 2/1  12:Texte" -> "12:Texte").
QString StripDateWindowPrefix(const QString& caption);
// The date prefix at the head of a caption, or an empty text.
QString DateWindowPrefixOf(const QString& caption);

// Dates as the window shows and stores them ("25/12/2021"), and back; the
// reader also takes ISO dates and the system's short format.
QString DateWindowDateText(const QDate& date);
QDate ParseDateWindowDate(const QString& text);

} // namespace cross
