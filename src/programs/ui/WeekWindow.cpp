/*
 * TfrmWeek keeps its sources and a WeekPlan. Each change of start date or sources goes through
 * `rebuild`, which computes the plan again and repaints WeekView, and WeekView reads the plan by
 * reference. Printing paints the same plan onto one landscape page. ShowWeekWindow reuses one
 * window per parent and reloads it from the stored data each time it is called.
 */
#include "programs/ui/WeekWindow.h"

#include "programs/ProgramWeek.h"
#include "schedules/WeekPainter.h"
#include "settings/IniFile.h"
#include "settings/Localization.h"
#include "settings/ui/WindowTranslator.h"

#include <QHBoxLayout>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

namespace cross {

// The drawing, at the window's size.
class WeekView : public QWidget {
  public:
    explicit WeekView(const WeekPlan& plan, QWidget* parent) : QWidget(parent), m_plan(plan) {
        setObjectName(QStringLiteral("WeekView"));
        // 1000 by 707 is close to the √2 ratio of an A-series landscape page, which matches the
        // printed layout.
        setMinimumSize(1000, 707);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // The week is painted again from the plan each time, at the widget's current size.
        PaintWeek(p, QRectF(rect()), m_plan, CurrentWeekTexts());
    }

  private:
    // This refers to the dialog's `m_plan`; the view is a child of the dialog, so it is destroyed
    // with the plan's owner.
    const WeekPlan& m_plan;
};

TfrmWeek::TfrmWeek(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmWeek"));
    setWindowTitle(QStringLiteral("La semaine en un coup d'œil"));
    m_view = new WeekView(m_plan, this);
    auto* earlier = new QPushButton(QStringLiteral("< Semaine"), this);
    earlier->setObjectName(QStringLiteral("btnEarlier"));
    auto* later = new QPushButton(QStringLiteral("Semaine >"), this);
    later->setObjectName(QStringLiteral("btnLater"));
    auto* print = new QPushButton(QStringLiteral("Imprimer..."), this);
    print->setObjectName(QStringLiteral("btnPrint"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(earlier);
    buttons->addWidget(later);
    buttons->addStretch(1);
    buttons->addWidget(print);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_view, 1);
    layout->addLayout(buttons);
    connect(earlier, &QPushButton::clicked, this, [this] {
        // Only the start date moves here; `rebuild` then computes the plan for the new week from
        // the same sources.
        m_plan.from = m_plan.from.addDays(-kWeekDays);
        rebuild();
    });
    connect(later, &QPushButton::clicked, this, [this] {
        m_plan.from = m_plan.from.addDays(kWeekDays);
        rebuild();
    });
    connect(print, &QPushButton::clicked, this, &TfrmWeek::print);
    // Until `load` or `setSources` is called, the plan is built from empty sources starting today.
    m_plan.from = QDate::currentDate();
    rebuild();
}

QString TfrmWeek::load(const QDate& from) {
    const StoredWeek stored = LoadStoredWeek(QDateTime::currentDateTime());
    setSources(stored.sources, from);
    // Each read error goes on its own line, and the text is empty when nothing failed.
    return stored.errors.join(QLatin1Char('\n'));
}

void TfrmWeek::setSources(const WeekSources& sources, const QDate& from) {
    m_sources = sources;
    m_plan.from = from;
    rebuild();
}

void TfrmWeek::rebuild() {
    // The whole plan is replaced, using the start date that was just set as input.
    m_plan = BuildWeekPlan(m_sources, m_plan.from);
    m_view->update();
}

bool TfrmWeek::printTo(QPrinter& printer) const {
    // Landscape orientation is set here too, so a printer that was not prepared by `print()` also
    // gets a landscape page.
    printer.setPageOrientation(QPageLayout::Landscape);
    QPainter p;
    // If the printer cannot be opened, the function returns false without drawing anything.
    if (!p.begin(&printer))
        return false;
    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    // Only the size of the page rectangle is used, and the drawing starts at the painter's origin.
    PaintWeek(p, QRectF(0, 0, page.width(), page.height()), m_plan, CurrentWeekTexts());
    return p.end();
}

void TfrmWeek::print() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setDocName(windowTitle());
    QPrintDialog dialog(&printer, this);
    // The warning appears only when the dialog was accepted and printing failed; a cancelled
    // dialog does nothing.
    if (dialog.exec() == QDialog::Accepted && !printTo(printer))
        QMessageBox::warning(this, windowTitle(), Messages::text("WeekNotPrinted"));
}

void ShowWeekWindow(QWidget* parent) {
    // The window is looked up by its object name among the parent's children, so repeated commands
    // reuse one window.
    auto* window = parent->findChild<TfrmWeek*>(QStringLiteral("frmWeek"));
    if (!window)
        window = new TfrmWeek(parent);
    // The window is translated again on every call, so a change of language takes effect.
    translateWindow(window, translationFile(Messages::language()));
    const QString errors = window->load(QDate::currentDate());
    window->show();
    window->raise();
    // The warning comes after `show` and `raise` so that it opens over the week window.
    if (!errors.isEmpty())
        QMessageBox::warning(window, window->windowTitle(), errors);
}

} // namespace cross
