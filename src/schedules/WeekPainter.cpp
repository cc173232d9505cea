/*
 * Draws a WeekPlan onto any QPainter as a grid of seven day columns over 24 hour rows, followed by
 * a colour legend and two text columns listing the items and the conflicts. PaintWeek lays out the
 * title, day heads and hour lines, fills each day's lanes through fillSpans and paintItems, and
 * frames conflicts with paintConflicts. Every size is scaled from one unit, a sixtieth of the area
 * height. WriteWeekPng and WriteWeekPdf choose the paint device and its size, call PaintWeek, and
 * report any failure as text.
 */
#include "schedules/WeekPainter.h"

#include <QFileInfo>
#include <QFont>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace cross {

namespace {

// Double, so the minute-to-height ratio in Grid::y is computed in floating point.
constexpr double kMinutesPerDay = 24 * 60;

// One colour per kind of time, and the frame of a conflict.
const QColor kOpenColour(0x7c, 0xc8, 0x7c);
const QColor kOffColour(0x55, 0x55, 0x55);
const QColor kDutyColour(0xf0, 0x9a, 0x2a);
const QColor kItemColours[2] = {QColor(0x3a, 0x7b, 0xd5), QColor(0x8e, 0x44, 0xad)};
const QColor kConflictColour(0xd0, 0x1c, 0x1c);
const QColor kGridColour(0xc8, 0xc8, 0xc8);

// Maps times to vertical positions inside the body rectangle and day indexes to column offsets;
// lane combines both into one rectangle.
struct Grid {
    QRectF body;     // the 24 hours of the seven days
    double dayWidth; // one column

    // Minutes from the start of `day` to `moment`, clamped to 0..1440, as a fraction of the body
    // height. Example: 06:00 is 360/1440, a quarter of the way down; the next midnight lands on
    // the bottom edge.
    double y(const QDateTime& moment, const QDate& day) const {
        const double minutes = double(day.startOfDay().secsTo(moment)) / 60.0;
        return body.top() +
               std::clamp(minutes, 0.0, kMinutesPerDay) / kMinutesPerDay * body.height();
    }
    // Both ends are measured from the start's date, so a span ending at the next midnight reaches
    // the bottom and one running past midnight is cut there by the clamp. `from` and `width` are
    // fractions of a column. The height is at least one pixel, so very short spans stay visible.
    QRectF lane(int day, double from, double width, const TimeSpan& s) const {
        const QDate date = s.start.date();
        const double top = y(s.start, date);
        const double bottom = y(s.end, date);
        return QRectF(body.left() + day * dayWidth + from * dayWidth, top, width * dayWidth,
                      std::max(1.0, bottom - top));
    }
};

// The pixel size is truncated and never below 6, so text stays readable in small areas.
QFont sized(double pixels, bool bold = false) {
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(std::max(6, int(pixels)));
    f.setBold(bold);
    return f;
}

// Lanes of a day column, as fractions of its width.
constexpr double kOpenLane = 0.04, kOffLane = 0.20, kDutyLane = 0.32, kLaneWidth = 0.14;
constexpr double kItemsFrom = 0.50, kItemsWidth = 0.46;

// Each span becomes one rectangle, all with the same narrow lane width.
void fillSpans(QPainter& p, const Grid& g, int day, double from, const QList<TimeSpan>& spans,
               const QColor& colour) {
    for (const TimeSpan& s : spans)
        p.fillRect(g.lane(day, from, kLaneWidth, s), colour);
}

// Splits the item part of the column into n equal sub-lanes, one per entry of plan.items in order,
// and reads plan.days[day].itemRuns[i], so that list must be indexed like items. Example: 4 items
// give each 0.46/4 = 0.115 of the column.
void paintItems(QPainter& p, const Grid& g, int day, const WeekPlan& plan, double unit) {
    const int n = int(plan.items.size());
    if (n == 0)
        return;
    const double each = kItemsWidth / n;
    // The font must fit both one text line and 80% of the sub-lane width.
    p.setFont(sized(std::min(unit * 0.9, each * g.dayWidth * 0.8)));
    for (int i = 0; i < n; ++i) {
        const WeekItem& item = plan.items[i];
        // The program value indexes the two-entry colour table.
        QColor colour = kItemColours[int(item.program)];
        if (!item.run)
            colour.setAlpha(90); // runs always: the background of the lane
        for (const TimeSpan& s : plan.days[size_t(day)].itemRuns[i]) {
            QRectF r = g.lane(day, kItemsFrom + i * each, each, s);
            // A half-pixel inset on each side keeps neighbouring sub-lanes visually apart.
            r.adjust(0.5, 0, -0.5, 0);
            p.fillRect(r, colour);
            // The position number is drawn only on blocks taller than 1.2 lines and at least 0.6
            // of a line wide.
            if (r.height() > unit * 1.2 && r.width() >= unit * 0.6) {
                p.setPen(Qt::white);
                p.drawText(r.adjusted(0, 2, 0, 0), Qt::AlignHCenter | Qt::AlignTop,
                           QString::number(item.position));
            }
        }
    }
}

// Each conflict span is cut per day with ClipSpans, so a span covering several days gets one frame
// per day column, spanning the lanes to the left of the items.
void paintConflicts(QPainter& p, const Grid& g, const WeekPlan& plan) {
    // The pen width scales with the column width and is at least 2.
    p.setPen(QPen(kConflictColour, std::max(2.0, g.dayWidth / 60)));
    p.setBrush(Qt::NoBrush);
    for (const WeekConflict& c : plan.conflicts) {
        if (c.kind == WeekConflictKind::DateWindowEnded)
            continue; // listed below the grid: it has no time in this week
        for (int d = 0; d < kWeekDays; ++d) {
            const QDate date = plan.days[size_t(d)].date;
            for (const TimeSpan& s :
                 ClipSpans({c.span}, {date.startOfDay(), date.addDays(1).startOfDay()}))
                p.drawRect(g.lane(d, 0.01, kItemsFrom - 0.03, s));
        }
    }
}

// A small square of colour and its word; returns where the next one goes.
double legendEntry(QPainter& p, double x, double y, double unit, const QColor& colour,
                   const QString& text) {
    // drawText reports the rectangle the text actually used, so the next entry starts 1.5 units
    // after the end of this word.
    p.fillRect(QRectF(x, y, unit, unit), colour);
    p.setPen(Qt::black);
    const QRectF r(x + unit * 1.4, y - unit * 0.2, unit * 30, unit * 1.4);
    QRectF used;
    p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, text, &used);
    return used.right() + unit * 1.5;
}

} // namespace

// Saves and restores the painter state, so callers keep their pen, font and hints. Layout from top
// to bottom: a 2.4-unit title, day heads from 2.8 units, a grid body taking 62% of the height, a
// legend 0.8 units below it, then both lists down to the bottom of the area.
void PaintWeek(QPainter& p, const QRectF& area, const WeekPlan& plan, const WeekTexts& texts) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(area, Qt::white);
    // Example: the 1131-pixel PNG gives a unit of about 18.9 pixels.
    const double unit = area.height() / 60.0; // one line of small text
    p.setPen(Qt::black);
    p.setFont(sized(unit * 1.5, true));
    p.drawText(QRectF(area.left(), area.top(), area.width(), unit * 2.4),
               Qt::AlignHCenter | Qt::AlignVCenter, WeekTitleText(plan, texts));

    const double hoursWidth = unit * 3.2;
    const double headTop = area.top() + unit * 2.8;
    const double headHeight = unit * 2.6;
    Grid g;
    // The width leaves the hour-label column on the left and one unit of margin on the right.
    g.body = QRectF(area.left() + hoursWidth, headTop + headHeight,
                    area.width() - hoursWidth - unit, area.height() * 0.62);
    g.dayWidth = g.body.width() / kWeekDays;

    // Day heads, with the Non-Stop mark.
    for (int d = 0; d < kWeekDays; ++d) {
        const WeekDay& day = plan.days[size_t(d)];
        const QRectF head(g.body.left() + d * g.dayWidth, headTop, g.dayWidth, headHeight);
        p.setFont(sized(unit, true));
        p.drawText(head, Qt::AlignHCenter | Qt::AlignTop,
                   texts.locale.toString(day.date, QStringLiteral("dddd d/MM")));
        if (day.nonStop) {
            p.setFont(sized(unit * 0.9));
            p.drawText(head, Qt::AlignHCenter | Qt::AlignBottom, texts.nonStop);
        }
    }
    // Hour lines and labels.
    p.setFont(sized(unit * 0.9));
    // Draws 25 lines so that the bottom edge at 24h appears. Only hours 0..23 get labels, and
    // every sixth line is thicker.
    for (int h = 0; h <= 24; ++h) {
        const double y = g.body.top() + h * g.body.height() / 24.0;
        p.setPen(QPen(kGridColour, h % 6 == 0 ? 1.5 : 0.5));
        p.drawLine(QPointF(g.body.left(), y), QPointF(g.body.right(), y));
        if (h < 24) {
            p.setPen(Qt::black);
            p.drawText(QRectF(area.left(), y, hoursWidth - unit * 0.4, g.body.height() / 24.0),
                       Qt::AlignRight | Qt::AlignTop, QStringLiteral("%1h").arg(h));
        }
    }
    // Lanes are filled before the column separators and the conflict frames, so those are drawn on
    // top of them.
    for (int d = 0; d < kWeekDays; ++d) {
        const WeekDay& day = plan.days[size_t(d)];
        fillSpans(p, g, d, kOpenLane, day.open, kOpenColour);
        fillSpans(p, g, d, kOffLane, day.switchedOff, kOffColour);
        fillSpans(p, g, d, kDutyLane, day.duty, kDutyColour);
        paintItems(p, g, d, plan, unit);
    }
    p.setPen(QPen(Qt::black, 1));
    // kWeekDays + 1 separators close both outer edges of the grid.
    for (int d = 0; d <= kWeekDays; ++d) {
        const double x = g.body.left() + d * g.dayWidth;
        p.drawLine(QPointF(x, g.body.top()), QPointF(x, g.body.bottom()));
    }
    paintConflicts(p, g, plan);

    // Legend, then the items and what to check in two columns.
    p.setFont(sized(unit));
    double x = g.body.left();
    const double legendTop = g.body.bottom() + unit * 0.8;
    x = legendEntry(p, x, legendTop, unit, kOpenColour, texts.open);
    x = legendEntry(p, x, legendTop, unit, kOffColour, texts.switchOff);
    x = legendEntry(p, x, legendTop, unit, kDutyColour, texts.duty);
    x = legendEntry(p, x, legendTop, unit, kItemColours[0], texts.programs[0]);
    x = legendEntry(p, x, legendTop, unit, kItemColours[1], texts.programs[1]);
    // The conflict entry is an outline matching the frames in the grid, so it cannot use
    // legendEntry's filled square.
    p.setPen(QPen(kConflictColour, 2));
    p.drawRect(QRectF(x, legendTop, unit, unit));
    p.setPen(Qt::black);
    p.drawText(QRectF(x + unit * 1.4, legendTop - unit * 0.2, unit * 30, unit * 1.4),
               Qt::AlignLeft | Qt::AlignVCenter, texts.toCheck);

    const double listTop = legendTop + unit * 2;
    const QRectF itemsBox(area.left() + unit, listTop, area.width() * 0.48,
                          area.bottom() - listTop);
    const QRectF checkBox(area.left() + area.width() * 0.5, listTop, area.width() * 0.49,
                          area.bottom() - listTop);
    // Builds one heading per program kind, followed by indented lines for its items; a kind with
    // no items gets the noItem text on its heading.
    QStringList itemLines;
    for (int kind = 0; kind < 2; ++kind) {
        QStringList lines;
        for (const WeekItem& item : plan.items)
            if (int(item.program) == kind)
                lines << QStringLiteral("%1:%2  %3")
                             .arg(item.position)
                             .arg(item.caption, ItemRunText(item, texts));
        itemLines << texts.programs[size_t(kind)] + QStringLiteral(": ") +
                         (lines.isEmpty() ? texts.noItem : QString());
        for (const QString& l : lines)
            itemLines << QStringLiteral("   ") + l;
    }
    const double lineHeight = unit * 1.25;
    // The number of lines that fit in the list height, at least one; the same count also limits
    // the check column.
    const int fits = std::max(1, int(itemsBox.height() / lineHeight));
    // When there are too many lines, the last line that fits becomes an ellipsis: fits = 10 keeps
    // nine lines and adds "...".
    if (itemLines.size() > fits) {
        itemLines = itemLines.mid(0, fits - 1);
        itemLines << QStringLiteral("   ...");
    }
    p.setFont(sized(unit * 0.95));
    // Line i of a box, cut with "..." where it is too long.
    const auto line = [&](const QRectF& box, int i, const QString& text) {
        p.drawText(QRectF(box.left(), box.top() + i * lineHeight, box.width(), lineHeight),
                   Qt::AlignLeft | Qt::AlignVCenter,
                   p.fontMetrics().elidedText(text, Qt::ElideRight, int(box.width())));
    };
    for (int i = 0; i < itemLines.size(); ++i)
        line(itemsBox, i, itemLines[i]);
    // The first line is a heading: nothingToCheck when there are no conflicts, toCheck otherwise.
    QStringList checkLines{plan.conflicts.isEmpty() ? texts.nothingToCheck : texts.toCheck};
    for (const WeekConflict& c : plan.conflicts)
        checkLines << QStringLiteral("! ") + ConflictText(plan, c, texts);
    if (checkLines.size() > fits) {
        checkLines = checkLines.mid(0, fits - 1);
        checkLines << QStringLiteral("...");
    }
    for (int i = 0; i < checkLines.size(); ++i) {
        // The heading is drawn in black and conflict lines in red.
        p.setPen(i == 0 || plan.conflicts.isEmpty() ? Qt::black : kConflictColour);
        line(checkBox, i, checkLines[i]);
    }
    p.restore();
}

// The painter is scoped so that it finishes before the image is saved. An empty string means
// success.
QString WriteWeekPng(const WeekPlan& plan, const WeekTexts& texts, const QString& path) {
    QImage image(kWeekPictureSize, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        PaintWeek(p, QRectF(QPointF(0, 0), QSizeF(kWeekPictureSize)), plan, texts);
    }
    if (!image.save(path, "PNG"))
        return QStringLiteral("cannot write %1").arg(path);
    return {};
}

QString WriteWeekPdf(const WeekPlan& plan, const WeekTexts& texts, const QString& path) {
    // Landscape A4 with 10 mm margins at 150 dpi; the painting area is the writer's page size in
    // device pixels.
    QPdfWriter writer(path);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                     QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
    writer.setResolution(150);
    writer.setTitle(WeekTitleText(plan, texts));
    QPainter p;
    if (!p.begin(&writer))
        return QStringLiteral("cannot write %1").arg(path);
    PaintWeek(p, QRectF(0, 0, writer.width(), writer.height()), plan, texts);
    // A failed end, or a file that is empty afterwards, counts as failure.
    if (!p.end() || !QFileInfo(path).size())
        return QStringLiteral("cannot write %1").arg(path);
    return {};
}

} // namespace cross
