#pragma once

#include "schedules/WeekPlan.h"

#include <QDialog>

class QPrinter;
class QPushButton;

namespace cross {

class WeekView;

// "The week at a glance": the week drawn by `PaintWeek`, a week earlier or
// later, and printing through the system's print dialog. A view over the
// stored settings and programs (or the sources it is given).
class TfrmWeek : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmWeek(QWidget* parent = nullptr);

    // Reads the stored settings and programs again and shows the week from
    // `from`; what could not be read is listed in the returned text.
    QString load(const QDate& from);
    // Shows the week of given sources.
    void setSources(const WeekSources& sources, const QDate& from);

    const WeekPlan& plan() const { return m_plan; }
    // Draws the week on one page of `printer`.
    bool printTo(QPrinter& printer) const;

  private:
    void rebuild();
    void print();

    WeekSources m_sources;
    WeekPlan m_plan;
    WeekView* m_view = nullptr;
};

// The Tools menu's command: the window, created once under `parent`, shows
// the coming week in the language in force.
void ShowWeekWindow(QWidget* parent);

} // namespace cross
