/*
 * Builds the opening-hours dialog as a view over the form's OpeningHours model: each control
 * writes into the model through a callback, then refresh() rewrites every control from the model,
 * so the widgets keep no state of their own. The constructor runs build() once, which lays out the
 * day grid, the nightly switch-off row and the buttons and ends with a refresh. showEvent
 * refreshes again on each non-spontaneous showing, and Writeini refreshes after the form restores
 * a time string. Picker fields open a PickerPopup whose chosen text is read as a number, applied
 * to the model, then shown. validate hands the send list to the form before accepting.
 */
#include "schedules/ui/OpeningHoursWindow.h"

#include "schedules/ui/PickerPopup.h"
#include "schedules/ui/TimeField.h"
#include "settings/Localization.h"
#include "settings/ui/WindowTranslator.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>
#include <array>
#include <string_view>

namespace cross {

namespace {

// Design texts of the day labels `Label1`..`Label7`, Monday first.
constexpr std::array<std::string_view, 7> kDayNames{"Lundi",    "Mardi",  "Wercredi", "Jeudi",
                                                    "Vendredi", "Samedi", "Dimanche"};

// A centred label placed between time fields; the text is read as UTF-8 so the en dash between the
// periods' ends comes through intact.
QLabel* separator(const char* text, QWidget* parent) {
    auto* l = new QLabel(QString::fromUtf8(text), parent);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

} // namespace

OpeningHoursWindow::OpeningHoursWindow(OpeningHoursForm& form, SendDatabase& send, QWidget* parent)
    : QDialog(parent), m_form(form), m_send(send) {
    build();
}

TimeField* OpeningHoursWindow::pickerField(const QString& name, bool hours,
                                           std::function<void(int value)> apply) {
    auto* f = new TimeField(name, this);
    // The popup's object name follows the field's name: "rzdt…" fields get PumuShow3, "edt…"
    // fields get PumuShow2, and every other field, such as Edit<n>, gets PumuShow.
    const QString picker = name.startsWith(QLatin1String("rzdt"))  ? QStringLiteral("PumuShow3")
                           : name.startsWith(QLatin1String("edt")) ? QStringLiteral("PumuShow2")
                                                                   : QStringLiteral("PumuShow");
    // `apply` and `hours` are copied into the lambda, so each click on the field opens a fresh
    // popup with the right list and the same model setter.
    connect(f, &TimeField::pickRequested, this, [this, f, hours, picker, apply] {
        PickerPopup::open(f, picker, hours ? hourPickerItems() : minutePickerItems(),
                          [this, apply](const QString& text) {
                              // The item text becomes the value, e.g. "07" gives 7; QString::toInt
                              // gives 0 for a text that is not a number. The refresh then shows
                              // the value as the model now holds it.
                              apply(text.toInt());
                              refresh();
                          });
    });
    return f;
}

QWidget* OpeningHoursWindow::period(int day, int p) {
    // One period: start hour : start minute - end hour : end minute.
    auto* box = new QWidget(this);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    // The four fields of a period are reached by adding 0 to 3 to its first DayField, so the code
    // relies on start hour, start minute, end hour and end minute following each other in
    // DayField.
    const DayField first = p == 1 ? DayField::P1SH : DayField::P2SH;
    for (int i = 0; i < 4; ++i) {
        const int n = fieldNumber(day, DayField(int(first) + i));
        // isHourField decides by field number whether the hour or the minute list opens.
        TimeField* f = pickerField(QStringLiteral("Edit%1").arg(n), isHourField(n),
                                   [this, n](int v) { m_form.model().SetTime(n, v); });
        connect(f, &TimeField::keyReleased, this, [this, n] { moveFocusOn(n); });
        // Slots are indexed by field number minus one; refresh() later writes to every slot up to
        // kOpeningFieldCount, so every number must be built here.
        m_edit[size_t(n - 1)] = f;
        row->addWidget(f);
        // Separators give "HH : MM – HH : MM": a colon after each hour, the dash after the start
        // minute and none after the end minute.
        if (i == 0 || i == 2)
            row->addWidget(separator(":", box));
        else if (i == 1)
            row->addWidget(separator("–", box));
    }
    return box;
}

void OpeningHoursWindow::build() {
    setObjectName(QStringLiteral("timeForm"));
    setWindowTitle(QStringLiteral("Heures d'ouverture"));
    // The default sink shows a modal box with only OK; setMessageSink replaces it.
    m_show = [this](const QString& text) {
        QMessageBox box(QMessageBox::Question, QString(), text, QMessageBox::Ok, this);
        box.exec();
    };

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(14);
    auto* head1 = new QLabel(QStringLiteral("Période 1"), this);
    head1->setObjectName(QStringLiteral("Label8"));
    auto* head2 = new QLabel(QStringLiteral("Période 2"), this);
    head2->setObjectName(QStringLiteral("Label9"));
    for (QLabel* h : {head1, head2}) {
        h->setAlignment(Qt::AlignCenter);
        QFont f = h->font();
        f.setBold(true);
        h->setFont(f);
    }
    grid->addWidget(head1, 0, 1);
    grid->addWidget(head2, 0, 2);
    // Row 0 holds the period headers; rows 1 to 7 are the days, with columns for the name, period
    // 1, period 2, Non-Stop, "closed all day" and "copy this day".
    for (int d = 1; d <= 7; ++d) {
        auto* name = new QLabel(QString::fromUtf8(kDayNames[size_t(d - 1)].data()), this);
        name->setObjectName(QStringLiteral("Label%1").arg(d));
        grid->addWidget(name, d, 0);
        grid->addWidget(period(d, 1), d, 1);
        grid->addWidget(period(d, 2), d, 2);
        auto* flag = new QCheckBox(QStringLiteral("Non-Stop"), this);
        flag->setObjectName(QStringLiteral("CheckBox%1").arg(d));
        // `clicked` fires only on user action, so refresh()'s setChecked does not feed back into
        // the model.
        connect(flag, &QCheckBox::clicked, this, [this, d](bool on) {
            m_form.model().setNonStop(d, on);
            refresh();
        });
        m_nonStop[size_t(d - 1)] = flag;
        grid->addWidget(flag, d, 3);
        // dayButton stores the new button in the day's slot of m_closed or m_copy, where refresh()
        // gives it its text and helpText reads it.
        grid->addWidget(
            dayButton(m_closed[size_t(d - 1)], [this, d] { m_form.model().closeAllDay(d); }), d, 4);
        grid->addWidget(
            dayButton(m_copy[size_t(d - 1)], [this, d] { m_form.model().copyDayToEveryDay(d); }), d,
            5);
    }

    // The nightly switch-off: off at edt1:edt2, on again at rzdt1:rzdt2.
    auto* night = new QHBoxLayout;
    m_chk1 = new QCheckBox(QStringLiteral("JE SOUHAITE QUE MA CROIX S'ETEIGNE A"), this);
    m_chk1->setObjectName(QStringLiteral("chk1"));
    connect(m_chk1, &QCheckBox::clicked, this, [this](bool on) {
        m_form.model().setSwitchOff(on);
        refresh();
    });
    // The four switch-off setters capture the model by reference, so they reach whatever
    // OpeningHours m_form.model() returned at build time.
    OpeningHours& model = m_form.model();
    m_edt1 =
        pickerField(QStringLiteral("edt1"), true, [&model](int v) { model.pickSwitchOffHour(v); });
    m_edt2 = pickerField(QStringLiteral("edt2"), false,
                         [&model](int v) { model.pickSwitchOffMinute(v); });
    m_rzdt1 =
        pickerField(QStringLiteral("rzdt1"), true, [&model](int v) { model.pickSwitchOnHour(v); });
    m_rzdt2 = pickerField(QStringLiteral("rzdt2"), false,
                          [&model](int v) { model.pickSwitchOnMinute(v); });
    auto* onAgain = new QLabel(QStringLiteral("ET SE RALLUME A"), this);
    onAgain->setObjectName(QStringLiteral("Label10"));
    night->addWidget(m_chk1);
    night->addWidget(m_edt1);
    night->addWidget(separator(":", this));
    night->addWidget(m_edt2);
    night->addSpacing(16);
    night->addWidget(onAgain);
    night->addWidget(m_rzdt1);
    night->addWidget(separator(":", this));
    night->addWidget(m_rzdt2);
    night->addStretch(1);

    m_help = new QPushButton(QStringLiteral("?"), this);
    m_help->setObjectName(QStringLiteral("btn1"));
    m_help->setToolTip(QStringLiteral("JOUR DE FERMETURE ?"));
    m_help->setAutoDefault(false);
    connect(m_help, &QPushButton::clicked, this, [this] { m_show(helpText()); });
    m_validate = new QPushButton(QStringLiteral("Valider"), this);
    m_validate->setObjectName(QStringLiteral("Button9"));
    m_validate->setAutoDefault(false);
    connect(m_validate, &QPushButton::clicked, this, &OpeningHoursWindow::validate);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_help);
    buttons->addStretch(1);
    buttons->addWidget(m_validate);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addSpacing(8);
    layout->addLayout(night);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    // The dialog takes its layout's size hint and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // The row buttons have no text until this first refresh, and helpText reads the first "closed"
    // button's text.
    refresh();
}

QToolButton* OpeningHoursWindow::dayButton(QToolButton*& slot, std::function<void()> apply) {
    slot = new QToolButton(this);
    slot->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // `apply` is moved into the handler; after the model change the whole window is redrawn,
    // because closing or copying a day changes other rows and fields too.
    connect(slot, &QToolButton::clicked, this, [this, apply = std::move(apply)] {
        apply();
        refresh();
    });
    return slot;
}

// The message takes the "closed all day" button text as %1 and the switch-off check box caption as
// %2, each passed through withoutMnemonic.
QString OpeningHoursWindow::helpText() const {
    // The help names the controls as the window labels them, in its language.
    return Messages::text("AskTimeClose")
        .arg(withoutMnemonic(m_closed[0]->text()), withoutMnemonic(m_chk1->text()));
}

// Rewrites every control from the model in full, so any model change is shown by a single call,
// whoever made it.
void OpeningHoursWindow::refresh() {
    const OpeningHours& m = m_form.model();
    // The row buttons take their texts from the messages of the language in
    // force, which may have changed since the last showing.
    for (int d = 1; d <= 7; ++d) {
        QToolButton* closed = m_closed[size_t(d - 1)];
        closed->setText(Messages::text("HoursClosedDay"));
        closed->setToolTip(Messages::text("HoursClosedDayHint"));
        closed->setAccessibleName(Messages::text("HoursClosedDayHint"));
        // Each "closed" button mirrors closedAllDay for its day; a click on it runs closeAllDay
        // again rather than toggling from the checked state.
        closed->setCheckable(true);
        closed->setChecked(m.closedAllDay(d));
        m_copy[size_t(d - 1)]->setText(Messages::text("HoursCopyDay"));
        m_copy[size_t(d - 1)]->setToolTip(Messages::text("HoursCopyDayHint"));
        m_copy[size_t(d - 1)]->setAccessibleName(Messages::text("HoursCopyDayHint"));
    }
    for (int n = 1; n <= kOpeningFieldCount; ++n) {
        m_edit[size_t(n - 1)]->setText(m.field(n));
        // Whether a field may be picked comes from the model, so the same rules apply to the
        // window and to restored strings.
        m_edit[size_t(n - 1)]->setEnabled(m.fieldEnabled(n));
    }
    for (int d = 1; d <= 7; ++d)
        m_nonStop[size_t(d - 1)]->setChecked(m.nonStop(d));
    m_chk1->setChecked(m.switchOff());
    m_edt1->setText(m.switchOffHour());
    m_edt2->setText(m.switchOffMinute());
    m_rzdt1->setText(m.switchOnHour());
    m_rzdt2->setText(m.switchOnMinute());
    for (TimeField* f : {m_edt1, m_edt2, m_rzdt1, m_rzdt2})
        f->setEnabled(m.switchOffFieldsEnabled());
}

// After a key release in field `number`, focus moves on only once the field holds exactly two
// characters, e.g. "09" but not "9": to the next field of the row, or to the day's Non-Stop box
// after the row's last field.
void OpeningHoursWindow::moveFocusOn(int number) {
    if (m_edit[size_t(number - 1)]->text().size() != 2)
        return;
    if (const auto next = nextFieldInRow(number))
        m_edit[size_t(*next - 1)]->setFocus();
    else
        m_nonStop[size_t(dayOfField(number) - 1)]->setFocus();
}

void OpeningHoursWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Restoring a minimised window is no new showing.
    if (!event->spontaneous())
        refresh();
}

// The form's result is returned as is; the window is refreshed whether or not the string was
// taken.
bool OpeningHoursWindow::Writeini(const QString& timestring) {
    const bool ok = m_form.Writeini(timestring);
    refresh();
    return ok;
}

void OpeningHoursWindow::validate() {
    // The send list is filled before accept() closes the dialog, so whoever waits on the dialog
    // finds it filled.
    m_form.Validate(m_send);
    accept();
}

} // namespace cross
