/*
 * A modal editor for one item's date window. Every calendar click, time pick or mode click goes
 * first into `m_window` (an ItemDateWindow), and then `refresh()` copies the model's whole state
 * back into the widgets. `showEvent` rebuilds `m_window` from the stored windows for `m_slot` and
 * today's date, so `setSlot` and `setToday` must be called before the dialog is shown. `m_windows`
 * is held by reference, so the TheDateAndTime given to the constructor must outlive the dialog.
 */
#include "programs/ui/ItemDateWindowDialog.h"

#include "schedules/SpecialDays.h"
#include "schedules/TwoDigits.h"
#include "schedules/ui/PickerPopup.h"
#include "schedules/ui/TimeField.h"
#include "settings/ui/RadioGroup.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace cross {

ItemDateWindowDialog::ItemDateWindowDialog(const TheDateAndTime& windows, QWidget* parent)
    : QDialog(parent), m_windows(windows) {
    build();
}

void ItemDateWindowDialog::build() {
    setObjectName(QStringLiteral("FDTsel"));
    setWindowTitle(QStringLiteral("Date"));
    // This is the default clock; `setToday` can replace it, and it is read again at each
    // non-spontaneous show.
    m_today = [] { return QDate::currentDate(); };

    auto* dates = new QGridLayout;
    const std::array<const char*, 2> names{"cal1", "cal2"};
    const std::array<const char*, 2> fields{"edt1", "edt2"};
    const std::array<const char*, 2> labels{"DEBUT", "FIN"};
    // Column 0 holds the start and column 1 the end; the conditional assignments below store each
    // widget into the start or end members, which the connects and `refresh` use afterwards.
    for (int i = 0; i < 2; ++i) {
        auto* cal = new QCalendarWidget(this);
        cal->setObjectName(QLatin1String(names[size_t(i)]));
        cal->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(fields[size_t(i)]));
        // The text changes only through `refresh`, after a calendar click has gone through the
        // model.
        edit->setReadOnly(true);
        auto* label = new QLabel(QLatin1String(labels[size_t(i)]), this);
        label->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        auto* head = new QHBoxLayout;
        head->addWidget(label);
        head->addWidget(edit, 1);
        dates->addLayout(head, 0, i);
        dates->addWidget(cal, 1, i);
        (i == 0 ? m_cal1 : m_cal2) = cal;
        (i == 0 ? m_edt1 : m_edt2) = edit;
    }
    // The widget does not show the clicked day itself; `refresh` shows the start and end dates the
    // model holds after the click.
    connect(m_cal1, &QCalendarWidget::clicked, this, [this](const QDate& d) {
        m_window.clickStartDay(d);
        refresh();
    });
    connect(m_cal2, &QCalendarWidget::clicked, this, [this](const QDate& d) {
        m_window.clickEndDay(d);
        refresh();
    });

    // Start time under the start calendar, end time under the end calendar.
    for (int f = ItemDateWindow::SH; f <= ItemDateWindow::EM; ++f) {
        // `m_time` is indexed by the field's enum value, and the object names count from 1, giving
        // Edit1 to Edit4.
        auto* field = new TimeField(QStringLiteral("Edit%1").arg(f + 1), this);
        const bool hours = f == ItemDateWindow::SH || f == ItemDateWindow::EH;
        connect(field, &TimeField::pickRequested, this, [this, field, f, hours] {
            PickerPopup::open(field, QStringLiteral("PumuShow"),
                              hours ? SpecialDays::hourItems() : SpecialDays::minuteItems(),
                              [this, f](const QString& text) {
                                  // `QString::toInt` gives 0 for text that is not a number, so a
                                  // picked entry that is not numeric sets the time to 0.
                                  m_window.SetTime(ItemDateWindow::TimeField(f), text.toInt());
                                  refresh();
                              });
        });
        m_time[size_t(f)] = field;
    }
    // Row i takes fields 2i and 2i+1, so row 0 shows start hour and minute and row 1 shows end
    // hour and minute, each in grid row 2 under its own calendar.
    for (int i = 0; i < 2; ++i) {
        auto* row = new QHBoxLayout;
        row->addStretch(1);
        row->addWidget(m_time[size_t(2 * i)]);
        row->addWidget(new QLabel(QStringLiteral(":"), this));
        row->addWidget(m_time[size_t(2 * i + 1)]);
        row->addStretch(1);
        dates->addLayout(row, 2, i);
    }

    // Captions of the two modes come from the translation file.
    m_mode = new RadioGroup(QStringLiteral("rg1"), QString(),
                            {QStringLiteral("CHAQUE JOUR"), QStringLiteral("NON-STOP")}, 2, this);
    connect(m_mode, &RadioGroup::itemClicked, this, [this](int i) { setNonStop(i == 1); });
    m_nonStopBox = new QCheckBox(QStringLiteral("NON-STOP"), this);
    m_nonStopBox->setObjectName(QStringLiteral("CheckBox1"));
    // The check box stays hidden but keeps the same state as the radio group, because `refresh`
    // sets both from `nonStop()`.
    m_nonStopBox->hide();
    connect(m_nonStopBox, &QCheckBox::clicked, this, &ItemDateWindowDialog::setNonStop);

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("Button1"));
    // With auto-default off, neither button becomes the dialog's default, so pressing Enter does
    // not press OK or Cancel.
    m_ok->setAutoDefault(false);
    connect(m_ok, &QPushButton::clicked, this, &ItemDateWindowDialog::confirm);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("Button2"));
    m_cancel->setAutoDefault(false);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_mode);
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);

    // The window in words, as the sign will keep it.
    m_readAs = new QLabel(this);
    m_readAs->setAlignment(Qt::AlignCenter);
    QFont bold = m_readAs->font();
    bold.setBold(true);
    m_readAs->setFont(bold);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(dates);
    layout->addWidget(m_readAs);
    layout->addLayout(buttons);
    // The dialog takes the size of its layout and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void ItemDateWindowDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when the window is
    // restored. Only an explicit show reloads the model, so an edit in progress is kept otherwise.
    if (event->spontaneous())
        return;
    m_window = ItemDateWindow::show(m_windows, m_slot, m_today());
    refresh();
}

void ItemDateWindowDialog::setNonStop(bool on) {
    // The mode is the whole program's: it changes at once, even on Cancel.
    TheDateAndTime mode;
    m_window.setNonStop(on, &mode);
    refresh();
    // The program-wide change is left to whoever listens to this signal.
    emit nonStopChosen(on);
}

// `setSelectedDate` and `setChecked` do not emit `clicked`, so refreshing the calendars and the
// check box does not call their handlers again.
void ItemDateWindowDialog::refresh() {
    m_cal1->setSelectedDate(m_window.startDate());
    m_cal2->setSelectedDate(m_window.endDate());
    m_edt1->setText(DateWindowDateText(m_window.startDate()));
    m_edt2->setText(DateWindowDateText(m_window.endDate()));
    for (int f = ItemDateWindow::SH; f <= ItemDateWindow::EM; ++f)
        m_time[size_t(f)]->setText(twoDigits(m_window.time(ItemDateWindow::TimeField(f))));
    m_nonStopBox->setChecked(m_window.nonStop());
    m_mode->setItemIndex(m_window.nonStop() ? 1 : 0);
    m_readAs->setText(m_window.readAs());
}

// This only closes the dialog with Accepted; the caller then reads the accepted window through
// `window()`.
void ItemDateWindowDialog::confirm() {
    accept();
}

} // namespace cross
