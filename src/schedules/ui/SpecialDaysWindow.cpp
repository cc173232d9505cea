/*
 * A dialog over SpecialDaysForm's model: one row per period with a check box and two points, each
 * a date picker followed by hour and minute fields. Every user change goes into the model, then
 * refresh() copies the whole model back into the widgets. m_refreshing guards the date pickers,
 * whose dateChanged also fires on refresh's own setDate. The rota button reads an iCalendar file
 * through a replaceable file chooser and clock and fills the periods. validate hands the form the
 * send list, then accepts the window.
 */
#include "schedules/ui/SpecialDaysWindow.h"

#include "schedules/DutyRota.h"
#include "schedules/ui/PickerPopup.h"
#include "schedules/ui/TimeField.h"
#include "settings/Localization.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace cross {

SpecialDaysWindow::SpecialDaysWindow(SpecialDaysForm& form, SendDatabase& send, QWidget* parent)
    : QDialog(parent), m_form(form), m_send(send) {
    build();
}

QWidget* SpecialDaysWindow::point(int p) {
    // A point: its date, then hour : minute.
    auto* box = new QWidget(this);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    auto* picker = new QDateEdit(box);
    picker->setObjectName(QStringLiteral("DateTimePicker%1").arg(p));
    picker->setDisplayFormat(QLatin1StringView(kSpecialDateFormat));
    picker->setCalendarPopup(true);
    // A date typed digit by digit counts once it is complete.
    picker->setKeyboardTracking(false);
    connect(picker, &QDateEdit::dateChanged, this, [this, p](const QDate& d) {
        // Changes made by refresh() itself are ignored, so copying the model into the pickers does
        // not write back into it.
        if (m_refreshing)
            return;
        m_form.model().setDate(p, d);
        refresh();
    });
    m_pickers[size_t(p - 1)] = picker;
    row->addWidget(picker);
    row->addSpacing(6);
    // Point p owns edits 2p-1 (hour) and 2p (minute); e.g. point 3 has Edit5 and Edit6.
    for (int n : {2 * p - 1, 2 * p}) {
        auto* f = new TimeField(QStringLiteral("Edit%1").arg(n), box);
        connect(f, &TimeField::pickRequested, this, [this, f, n] {
            PickerPopup::open(f, QStringLiteral("PumuShow"),
                              n % 2 == 1 ? SpecialDays::hourItems() : SpecialDays::minuteItems(),
                              [this, n](const QString& text) {
                                  m_form.model().pick(n, text.toInt());
                                  refresh();
                              });
        });
        m_edits[size_t(n - 1)] = f;
        row->addWidget(f);
        if (n % 2 == 1) {
            auto* colon = new QLabel(QStringLiteral(":"), box);
            row->addWidget(colon);
        }
    }
    return box;
}

void SpecialDaysWindow::build() {
    setObjectName(QStringLiteral("newTime"));
    setWindowTitle(QStringLiteral("Jours de garde"));
    m_show = [this](const QString& text) { QMessageBox::information(this, QString(), text); };
    m_chooseRota = [this] {
        return QFileDialog::getOpenFileName(this, QString(), QDir::homePath(),
                                            QStringLiteral("iCalendar (*.ics);;* (*)"));
    };

    auto* explain = new QLabel(
        QStringLiteral("NON STOP : HEURE DE DEBUT PREMIER JOUR : HH:MM HEURE DE FIN DERNIER JOUR"),
        this);
    explain->setObjectName(QStringLiteral("Label1"));

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    auto* from = new QLabel(QStringLiteral("DEBUT"), this);
    from->setObjectName(QStringLiteral("Label2"));
    auto* to = new QLabel(QStringLiteral("FIN"), this);
    to->setObjectName(QStringLiteral("Label3"));
    grid->addWidget(from, 0, 1);
    grid->addWidget(to, 0, 2);
    // Period k sits in grid row k and holds points 2k-1 (start) and 2k (end); row 0 holds the
    // column headers.
    for (int k = 1; k <= kSpecialPeriodCount; ++k) {
        // The design gives the check boxes no caption; translations do.
        auto* check = new QCheckBox(this);
        check->setObjectName(QStringLiteral("chk%1").arg(k));
        connect(check, &QCheckBox::clicked, this, [this, k](bool on) {
            m_form.model().setChecked(k, on);
            refresh();
        });
        m_checks[size_t(k - 1)] = check;
        grid->addWidget(check, k, 0);
        grid->addWidget(point(2 * k - 1), k, 1);
        grid->addWidget(point(2 * k), k, 2);
    }

    m_validate = new QPushButton(QStringLiteral("VALIDER"), this);
    m_validate->setObjectName(QStringLiteral("Button1"));
    m_validate->setAutoDefault(false);
    connect(m_validate, &QPushButton::clicked, this, &SpecialDaysWindow::validate);
    m_rotaButton = new QPushButton(QStringLiteral("CALENDRIER..."), this);
    m_rotaButton->setObjectName(QStringLiteral("btnIcs"));
    m_rotaButton->setAutoDefault(false);
    connect(m_rotaButton, &QPushButton::clicked, this, &SpecialDaysWindow::fillFromRota);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_rotaButton);
    buttons->addStretch(1);
    buttons->addWidget(m_validate);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(explain);
    layout->addSpacing(6);
    layout->addLayout(grid);
    layout->addSpacing(6);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    refresh();
}

void SpecialDaysWindow::refresh() {
    // Set for the whole refresh so each picker's dateChanged from setDate returns early.
    m_refreshing = true;
    const SpecialDays& m = m_form.model();
    for (int p = 1; p <= kSpecialPointCount; ++p) {
        m_pickers[size_t(p - 1)]->setDate(m.date(p));
        m_pickers[size_t(p - 1)]->setEnabled(m.pointEnabled(p));
    }
    for (int n = 1; n <= kSpecialEditCount; ++n) {
        m_edits[size_t(n - 1)]->setText(m.edit(n));
        // An edit is enabled with its point: (n + 1) / 2 maps edits 5 and 6 both to point 3.
        m_edits[size_t(n - 1)]->setEnabled(m.pointEnabled((n + 1) / 2));
    }
    for (int k = 1; k <= kSpecialPeriodCount; ++k)
        m_checks[size_t(k - 1)]->setChecked(m.checked(k));
    m_refreshing = false;
}

void SpecialDaysWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous())
        refresh();
}

// The window is refreshed before any message, so it already shows the state the form kept when the
// message appears.
SpecialDaysResult SpecialDaysWindow::Writeini(const QString& timestring) {
    const SpecialDaysResult r = m_form.Writeini(timestring);
    refresh();
    if (!r.ok)
        m_show(r.message);
    return r;
}

// An empty path from the chooser ends the action with no change. The rota is read at m_now(); a
// read error or a rota with no periods to come is shown through m_show and leaves the model
// unchanged; otherwise the periods are filled and shown.
void SpecialDaysWindow::fillFromRota() {
    const QString path = m_chooseRota();
    if (path.isEmpty())
        return;
    const DutyRota rota = ReadDutyRotaFile(path, m_now());
    if (!rota.ok()) {
        m_show(rota.error);
        return;
    }
    if (rota.periods.isEmpty()) {
        m_show(MessageText("RotaNothingToCome").arg(path));
        return;
    }
    FillDutyPeriods(m_form.model(), rota.periods);
    refresh();
}

// The form fills the send list before accept() closes the dialog.
void SpecialDaysWindow::validate() {
    m_form.Validate(m_send);
    accept();
}

} // namespace cross
