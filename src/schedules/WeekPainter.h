#pragma once

#include "schedules/WeekPlan.h"
#include "schedules/WeekText.h"

#include <QRectF>
#include <QSize>
#include <QString>

class QPainter;

namespace cross {

// The week drawn on a grid, days across and hours down: per day a lane for
// the opening periods, the switch-off and the duty periods, then a thin lane
// per item of the programs; conflicts framed in red; below, the items with
// their windows and what to check. One drawing for any paint device: the
// window, the PNG and the printed or PDF page.
void PaintWeek(QPainter& painter, const QRectF& area, const WeekPlan& plan, const WeekTexts& texts);

// The size of the PNG picture.
inline constexpr QSize kWeekPictureSize{1600, 1131};

// Write the picture; each returns the reason it could not, else empty.
QString WriteWeekPng(const WeekPlan& plan, const WeekTexts& texts, const QString& path);
// One landscape A4 page.
QString WriteWeekPdf(const WeekPlan& plan, const WeekTexts& texts, const QString& path);

} // namespace cross
