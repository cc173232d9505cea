// The schedule windows driven like a user would: clicks on the fields, picks
// from the lists, the check boxes, the calendars, validation and closing.
#include "link/SendDatabase.h"
#include "programs/ItemEditor.h"
#include "programs/ProgramModel.h"
#include "programs/ui/ItemDateWindowDialog.h"
#include "programs/ui/ProgramDemos.h"
#include "schedules/ui/OpeningHoursWindow.h"
#include "schedules/ui/ScheduleDemos.h"
#include "schedules/ui/SpecialDaysWindow.h"
#include "settings/Localization.h"
#include "settings/ui/RadioGroup.h"
#include "support/TempDataFolder.h"
#include "support/WindowCheck.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <gtest/gtest.h>

using namespace cross;

namespace {

// Looks up a child by type and object name. A missing child is recorded as a non-fatal failure
// that names it, and null is returned, so helpers such as text() that use the result straight away
// rely on the name existing.
template <typename T> T* child(QWidget* w, const QString& name) {
    T* c = w->findChild<T*>(name);
    EXPECT_NE(c, nullptr) << name.toStdString();
    return c;
}

// Opens the picker of a field with a left click and picks `item`.
void pick(QWidget* window, const QString& field, const QString& item) {
    auto* f = child<QLineEdit>(window, field);
    // ASSERT_TRUE in a void helper returns only from pick, not from the calling test, so a missing
    // field stops the pick while the test goes on and fails on its own checks.
    ASSERT_TRUE(f);
    QTest::mouseClick(f, Qt::LeftButton);
    // The left click is expected to open the field's list. The assertion reports both the field
    // and the item when the item could not be chosen from it.
    ASSERT_TRUE(crosstest::pickFromPopup(item)) << field.toStdString() << " " << item.toStdString();
}

// Fields are named "Edit" plus a number. In the opening-hours grid the number comes from
// fieldNumber(day, field); in the special-days window point p uses number 2p-1 for its hour and 2p
// for its minute.
QString edit(int n) {
    return QStringLiteral("Edit%1").arg(n);
}

// ---- Opening hours ---------------------------------------------------------

class OpeningHoursWindowTest : public ::testing::Test {
  protected:
    // Each call writes the settings file afresh and replaces the form and window, which is how the
    // looped cases below each start from their own stored values. The empty default leaves every
    // key to the window's defaults.
    void open(const QByteArray& settings = "") {
        data.write("hours.ini", settings);
        form = std::make_unique<OpeningHoursForm>(data.path("hours.ini"));
        window = std::make_unique<OpeningHoursWindow>(*form, send);
        // Messages the window would show are gathered here, so tests can count and read them
        // without a dialog appearing.
        window->setMessageSink([this](const QString& m) { messages << m; });
        // As a send shows it: the form loaded first.
        form->FormShow();
        window->show();
        // Waits until the window is mapped, so the clicks and key presses that follow reach its
        // widgets.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    QString text(const QString& name) { return child<QLineEdit>(window.get(), name)->text(); }
    // The eight fields of a day in row order.
    QStringList day(int d) {
        QStringList out;
        // DayField(f) casts 0 to 7, so this relies on the enum listing the day's eight fields in
        // row order from zero.
        for (int f = 0; f < 8; ++f)
            out << text(edit(fieldNumber(d, DayField(f))));
        return out;
    }

    crosstest::TempDataFolder data;
    // Receives what a validation sends: the Timeness string and TimeStop.
    SendDatabase send;
    std::unique_ptr<OpeningHoursForm> form;
    std::unique_ptr<OpeningHoursWindow> window;
    QStringList messages;
};

// With an empty file every day shows 09:00-17:00 and 09:00-17:00, and no day is non-stop. The
// switch-off box is off with 18:00, the rzdt fields show 09:00, and edt1 is disabled while chk1 is
// off.
TEST_F(OpeningHoursWindowTest, NoKeysShowTheWindowDefaults) {
    open();
    for (int d = 1; d <= 7; ++d) {
        EXPECT_EQ(day(d), QStringList({"09", "00", "17", "00", "09", "00", "17", "00"})) << d;
        EXPECT_FALSE(
            child<QCheckBox>(window.get(), QStringLiteral("CheckBox%1").arg(d))->isChecked());
    }
    EXPECT_FALSE(child<QCheckBox>(window.get(), "chk1")->isChecked());
    EXPECT_EQ(QStringList({text("edt1"), text("edt2"), text("rzdt1"), text("rzdt2")}),
              QStringList({"18", "00", "09", "00"}));
    EXPECT_FALSE(child<QLineEdit>(window.get(), "edt1")->isEnabled());
}

// Monday as stored, a pick in one of its fields, Monday (and the switch-off)
// afterwards.
struct PickCase {
    const char* name;
    const char* stored;
    // Which of Monday's eight fields receives the pick.
    DayField field;
    const char* item;
    // All eight Monday fields expected after the pick, in row order.
    QStringList monday;
    const char* switchOff; // edt1:edt2 afterwards, or nullptr
};

TEST_F(OpeningHoursWindowTest, PicksFollowTheOrderingRules) {
    // Monday is stored as 09:30-12:00 and 14:00-18:00; every other key keeps its default.
    const char* split = "[time]\nstarth1.1=09\nstartm1.1=30\nendh1.1=12\nendm1.1=00\n"
                        "starth1.2=14\nstartm1.2=00\nendh1.2=18\nendm1.2=00\n";
    // Traces: end hour 7 is before the 09:30 start, so the start drops to 07:00 and both minutes
    // to 00. End hour 17 passes the second period's 14:00 start, which becomes 17:00, while its
    // 18:00 end is already later and stays. A 19:00 closing is below a stored 23:45 switch-off,
    // which therefore stays, but it passes the default 18:00 switch-off, which then becomes 19:00.
    const PickCase cases[] = {
        {"a start hour keeps the day's other fields",
         split,
         DayField::P1SH,
         "8",
         {"08", "30", "12", "00", "14", "00", "18", "00"},
         nullptr},
        {"a minute changes its field alone",
         split,
         DayField::P2EM,
         "5",
         {"09", "30", "12", "00", "14", "00", "18", "05"},
         nullptr},
        {"an end hour before the start moves the start with it",
         split,
         DayField::P1EH,
         "7",
         {"07", "00", "07", "00", "14", "00", "18", "00"},
         nullptr},
        {"an end hour pushes only the moments it passed",
         split,
         DayField::P1EH,
         "17",
         {"09", "30", "17", "00", "17", "00", "18", "00"},
         nullptr},
        {"the switch-off stays while no closing reaches it",
         "[time]\nNormalCheck=1\nNormalCloseth=23\nNormalClosetm=45\n",
         DayField::P2EH,
         "19",
         {"09", "00", "17", "00", "09", "00", "19", "00"},
         "23:45"},
        {"the switch-off follows a closing that passes it",
         "[time]\nNormalCheck=1\n",
         DayField::P2EH,
         "19",
         {"09", "00", "17", "00", "09", "00", "19", "00"},
         "19:00"},
    };
    for (const PickCase& c : cases) {
        // Adds the case name to every failure reported inside this iteration.
        SCOPED_TRACE(c.name);
        open(c.stored);
        pick(window.get(), edit(fieldNumber(1, c.field)), QString::fromLatin1(c.item));
        EXPECT_EQ(day(1), c.monday);
        if (c.switchOff) {
            EXPECT_EQ(text("edt1") + ":" + text("edt2"), QString::fromLatin1(c.switchOff));
        }
        // Closed before the next open() replaces the window.
        window->close();
    }
}

TEST_F(OpeningHoursWindowTest, FlagsEnableTheirFieldsAndFocusMovesAlongTheRow) {
    open();
    // Checking CheckBox3 makes Wednesday non-stop: its own hour fields are disabled while
    // Thursday's stay enabled, so a flag acts on its own row only.
    QTest::mouseClick(child<QCheckBox>(window.get(), "CheckBox3"), Qt::LeftButton);
    EXPECT_FALSE(child<QLineEdit>(window.get(), edit(fieldNumber(3, DayField::P2EM)))->isEnabled());
    EXPECT_TRUE(child<QLineEdit>(window.get(), edit(fieldNumber(4, DayField::P1SH)))->isEnabled());

    QTest::mouseClick(child<QCheckBox>(window.get(), "chk1"), Qt::LeftButton);
    EXPECT_TRUE(child<QLineEdit>(window.get(), "rzdt2")->isEnabled());
    // chk1 has just enabled the rzdt fields. A pick of 23 is held at 18, the default switch-off.
    pick(window.get(), "rzdt1", "23"); // never later than the switch-off
    EXPECT_EQ(text("rzdt1"), "18");

    auto* first = child<QLineEdit>(window.get(), edit(fieldNumber(2, DayField::P1SH)));
    first->setFocus();
    // Right arrow moves the focus to the next field of the row.
    QTest::keyClick(first, Qt::Key_Right);
    EXPECT_EQ(window->focusWidget()->objectName(), edit(fieldNumber(2, DayField::P1SM)));
    auto* last = child<QLineEdit>(window.get(), edit(fieldNumber(2, DayField::P2EM)));
    last->setFocus();
    // In the row's last field a typed letter leaves the text as it was, and focus passes to the
    // row's check box.
    QTest::keyClick(last, Qt::Key_A);
    EXPECT_EQ(last->text(), "00"); // typing is discarded
    EXPECT_EQ(window->focusWidget()->objectName(), "CheckBox2");
}

// The "closed" and "copy to every day" buttons of each day's row, in day
// order.
QList<QToolButton*> rowButtons(QWidget* window, const QString& caption) {
    // Collects every tool button with this caption and sorts them top to bottom, so index 0 is day
    // 1's row and index 6 is day 7's.
    QList<QToolButton*> out;
    for (QToolButton* b : window->findChildren<QToolButton*>())
        if (b->text() == caption)
            out << b;
    std::sort(out.begin(), out.end(),
              [](QToolButton* a, QToolButton* b) { return a->y() < b->y(); });
    return out;
}

TEST_F(OpeningHoursWindowTest, ADayClosesOrIsCopiedToEveryDayAndTheHelpNamesTheBoxes) {
    // English captions, so the buttons can be found as "Closed" and "Copy to all".
    Messages::load("ENGLISH");
    open();
    const QList<QToolButton*> closed = rowButtons(window.get(), "Closed");
    const QList<QToolButton*> copy = rowButtons(window.get(), "Copy to all");
    ASSERT_EQ(closed.size(), 7);
    ASSERT_EQ(copy.size(), 7);

    // Tuesday becomes 08:00-12:00 and 14:00-19:00; copy[1] is Tuesday's button.
    pick(window.get(), edit(fieldNumber(2, DayField::P1SH)), "8");
    pick(window.get(), edit(fieldNumber(2, DayField::P1EH)), "12");
    pick(window.get(), edit(fieldNumber(2, DayField::P2SH)), "14");
    pick(window.get(), edit(fieldNumber(2, DayField::P2EH)), "19");
    QTest::mouseClick(copy[1], Qt::LeftButton);
    for (int d = 1; d <= 7; ++d)
        EXPECT_EQ(day(d), QStringList({"08", "00", "12", "00", "14", "00", "19", "00"})) << d;

    // Sunday is made non-stop first; its Closed button then clears that flag, zeroes the fields
    // and enables them again. Saturday is closed as well, and only its button stays checked.
    QTest::mouseClick(child<QCheckBox>(window.get(), "CheckBox7"), Qt::LeftButton);
    QTest::mouseClick(closed[6], Qt::LeftButton);
    QTest::mouseClick(closed[5], Qt::LeftButton);
    EXPECT_EQ(day(6), QStringList(8, "00"));
    EXPECT_FALSE(child<QCheckBox>(window.get(), "CheckBox7")->isChecked());
    EXPECT_TRUE(child<QLineEdit>(window.get(), edit(fieldNumber(7, DayField::P1SH)))->isEnabled());
    EXPECT_TRUE(closed[5]->isChecked());
    EXPECT_FALSE(closed[4]->isChecked());

    QTest::mouseClick(child<QPushButton>(window.get(), "Button9"), Qt::LeftButton);
    // Button9 validates: five copied days of 16 digits each, then 32 zeros for the two closed
    // days, 112 characters in all.
    EXPECT_EQ(send.Timeness, QByteArray("0800120014001900").repeated(5) + QByteArray(32, '0'));

    // "?" names the closed-day button and the switch-off box as labelled.
    window->show();
    QTest::mouseClick(child<QPushButton>(window.get(), "btn1"), Qt::LeftButton);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains("\"Closed\"")) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains(child<QCheckBox>(window.get(), "chk1")->text()))
        << messages[0].toStdString();
}

// Sunday is made non-stop and the window validated with Button9.
TEST_F(OpeningHoursWindowTest, ValidationFillsTheSendListAndClosingWithoutItCancels) {
    open();
    QTest::mouseClick(child<QCheckBox>(window.get(), "CheckBox7"), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>(window.get(), "Button9"), Qt::LeftButton);
    EXPECT_EQ(window->result(), QDialog::Accepted);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(send.Timeness.size(), kTimenessLength);
    // The non-stop Sunday is sent as this fixed 16-digit day, and TimeStop is expected as "2400".
    EXPECT_TRUE(send.Timeness.endsWith("0000235923590000"));
    EXPECT_EQ(send.TimeStop, "2400");
    // A close after a validation does not cancel; it returns the current time string and has saved
    // the non-stop flag to the file.
    const OpeningHoursForm::Closed closed = form->FormClose();
    EXPECT_FALSE(closed.cancelSend);
    EXPECT_EQ(closed.NormalTimeSnapshot.size(), kTimeStringLength);
    EXPECT_TRUE(data.read("hours.ini").contains("non-stop7=1"));

    // Shown again and closed with the title bar: the send is cancelled and
    // the send list keeps what the validation put there.
    send.Timeness.clear();
    form->FormShow();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    window->close();
    EXPECT_EQ(window->result(), QDialog::Rejected);
    EXPECT_TRUE(form->FormClose().cancelSend);
    EXPECT_TRUE(send.Timeness.isEmpty());
}

TEST_F(OpeningHoursWindowTest, WriteiniShowsTheRestoredString) {
    open();
    // Built from defaults, with only Friday's second end hour set to 21. Writeini shows that
    // string, and the switch-off follows to 21 because it passes the default 18:00.
    OpeningHours m;
    m.SetTime(fieldNumber(5, DayField::P2EH), 21);
    ASSERT_TRUE(window->Writeini(m.CurrentTimeString()));
    EXPECT_EQ(text(edit(fieldNumber(5, DayField::P2EH))), "21");
    EXPECT_EQ(text("edt1"), "21");
}

// ---- Special days ---------------------------------------------------------

class SpecialDaysWindowTest : public ::testing::Test {
  protected:
    // Like the opening-hours fixture, but FormShow gets a fixed clock of 10 May 2030 10:00, and
    // its result is kept in `shown`.
    void open(const QByteArray& settings = "") {
        data.write("days.ini", settings);
        form = std::make_unique<SpecialDaysForm>(data.path("days.ini"));
        window = std::make_unique<SpecialDaysWindow>(*form, send);
        window->setMessageSink([this](const QString& m) { messages << m; });
        // As a send shows it: the form loaded first, on the send's clock.
        shown = form->FormShow(QDateTime(QDate(2030, 5, 10), QTime(10, 0)));
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    QDate date(int p) {
        return child<QDateEdit>(window.get(), QStringLiteral("DateTimePicker%1").arg(p))->date();
    }
    QString point(int p) {
        // Renders point p as "dd-MM-yyyy HH:MM" from its date picker, its hour field 2p-1 and its
        // minute field 2p.
        return date(p).toString("dd-MM-yyyy") + " " +
               child<QLineEdit>(window.get(), edit(2 * p - 1))->text() + ":" +
               child<QLineEdit>(window.get(), edit(2 * p))->text();
    }
    void setDate(int p, const QDate& d) {
        // Sets the date as code does. The tests rely on the window reacting to this change as it
        // would to a user's edit.
        child<QDateEdit>(window.get(), QStringLiteral("DateTimePicker%1").arg(p))->setDate(d);
    }

    crosstest::TempDataFolder data;
    SendDatabase send;
    std::unique_ptr<SpecialDaysForm> form;
    std::unique_ptr<SpecialDaysWindow> window;
    SpecialDaysResult shown;
    QStringList messages;
};

TEST_F(SpecialDaysWindowTest, PastDatesShowTodayAndPicksCascade) {
    // Point 1 is stored in 2020, before the clock, so it is shown as the clock's day.
    open("[time]\nSpecialTimeYear1=01-01-2020\nSpecialTimeYear2=01-06-2030\n"
         "SpecialTimeYear3=02-06-2030\nSpecialTimeYear4=03-06-2030\nSpecialTimeYear5=04-06-2030\n"
         "SpecialTimeYear6=05-06-2030\n");
    EXPECT_EQ(date(1), QDate(2030, 5, 10));

    // A start hour sets its period's end to the start; the end date is later,
    // so nothing else moves.
    pick(window.get(), edit(1), "18");
    EXPECT_EQ(point(1), "10-05-2030 18:00");
    EXPECT_EQ(point(2), "01-06-2030 18:00");

    // The end of period 1 moved before its start goes back to the start.
    setDate(2, QDate(2030, 5, 1));
    EXPECT_EQ(point(2), "10-05-2030 18:00");

    // Point 3 moved after point 6 drags 4, 5 and 6 along.
    setDate(3, QDate(2030, 7, 1));
    // Points 4 to 6 were stored on 2 to 4 June without times, all before 1 July, so each is
    // carried to 1 July at 00:00.
    for (int p = 4; p <= 6; ++p)
        EXPECT_EQ(point(p), "01-07-2030 00:00") << p;
}

TEST_F(SpecialDaysWindowTest, AFrozenPeriodIsSentWithItsEndAtItsStart) {
    open();
    // Edit5 is point 3's hour. chk2 then freezes period 2, that is points 3 and 4: point 4's date
    // and fields are disabled while point 5 stays enabled.
    pick(window.get(), edit(5), "08");
    QTest::mouseClick(child<QCheckBox>(window.get(), "chk2"), Qt::LeftButton);
    EXPECT_FALSE(child<QDateEdit>(window.get(), "DateTimePicker4")->isEnabled());
    EXPECT_FALSE(child<QLineEdit>(window.get(), edit(8))->isEnabled());
    EXPECT_TRUE(child<QLineEdit>(window.get(), edit(9))->isEnabled());
    QTest::mouseClick(child<QPushButton>(window.get(), "Button1"), Qt::LeftButton);
    EXPECT_EQ(window->result(), QDialog::Accepted);
    ASSERT_EQ(send.Timeness.size(), kDutyDataLength);
    // Each point takes 12 characters, so characters 24 to 35 are point 3 and 36 to 47 point 4; the
    // frozen end is sent equal to its start.
    EXPECT_EQ(send.Timeness.mid(24, 12), "203005100800");
    EXPECT_EQ(send.Timeness.mid(36, 12), send.Timeness.mid(24, 12));
    const SpecialDaysForm::Closed closed = form->FormClose();
    EXPECT_FALSE(closed.cancelSend);
    // The snapshot ends with the three period flags; only period 2's is set.
    EXPECT_EQ(closed.SpecialTimeSnapshot.mid(84), "010");

    // Shown again and closed with the title bar, without a validation: rejected, and the close
    // cancels the send.
    form->FormShow(QDateTime(QDate(2030, 5, 10), QTime(10, 0)));
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    window->close();
    EXPECT_EQ(window->result(), QDialog::Rejected);
    EXPECT_TRUE(form->FormClose().cancelSend);
}

TEST_F(SpecialDaysWindowTest, AStoredDateThatDoesNotParseIsSaid) {
    // 31 February does not parse, so FormShow reports failure with the expected date format as its
    // message.
    open("[time]\nSpecialTimeYear3=31-02-2031\n");
    EXPECT_FALSE(shown.ok);
    EXPECT_EQ(shown.message, "dd-MM-yyyy");
    // Closing it still cancels: nothing stale is sent.
    window->close();
    EXPECT_TRUE(form->FormClose().cancelSend);
}

// The duty-rota button fills the periods as typed ones; "VALIDER" sends
// them. A bad file or one without a coming period is said and changes
// nothing.
TEST_F(SpecialDaysWindowTest, ADutyRotaFillsThePeriods) {
    // English, so the message texts below match.
    Messages::load("ENGLISH");
    open();
    // Event a runs 11 May 19:30 to 12 May 09:00. Event b is a whole day on 20 May with no DTEND,
    // and it is expected to end at midnight the next day.
    data.write("rota.ics", "BEGIN:VCALENDAR\nBEGIN:VEVENT\nUID:a\n"
                           "DTSTART:20300511T193000\nDTEND:20300512T090000\nEND:VEVENT\n"
                           "BEGIN:VEVENT\nUID:b\nDTSTART;VALUE=DATE:20300520\nEND:VEVENT\n"
                           "END:VCALENDAR\n");
    data.write("bad.ics", "BEGIN:VCALENDAR\nBEGIN:VEVENT\nDTSTART:soon\n");
    // Its only event is in 2020, before the clock, so there is no period to come.
    data.write("old.ics", "BEGIN:VCALENDAR\nBEGIN:VEVENT\nUID:a\n"
                          "DTSTART;VALUE=DATE:20200511\nEND:VEVENT\nEND:VCALENDAR\n");
    QString file;
    // The chooser returns whatever `file` holds at click time, as it is captured by reference; the
    // clock pins "now" for the rota import.
    window->setRotaChooser([&] { return file; });
    window->setClock([] { return QDateTime(QDate(2030, 5, 10), QTime(10, 0)); });
    const auto points = [&] {
        QStringList all;
        for (int p = 1; p <= kSpecialPointCount; ++p)
            all << point(p);
        return all;
    };
    const QStringList before = points();
    // Neither file changes any point, and each adds exactly one message.
    for (const char* name : {"bad.ics", "old.ics"}) {
        file = data.path(name);
        QTest::mouseClick(child<QPushButton>(window.get(), "btnIcs"), Qt::LeftButton);
        EXPECT_EQ(points(), before) << name;
    }
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages[0].contains("line 3: \"DTSTART:soon\"")) << messages[0].toStdString();
    EXPECT_TRUE(messages[1].contains("no duty period to come")) << messages[1].toStdString();

    file = data.path("rota.ics");
    QTest::mouseClick(child<QPushButton>(window.get(), "btnIcs"), Qt::LeftButton);
    // The two events fill periods 1 and 2. The unused period 3 takes the last end, 21 May 00:00,
    // for both of its points.
    EXPECT_EQ(points(), (QStringList{"11-05-2030 19:30", "12-05-2030 09:00", "20-05-2030 00:00",
                                     "21-05-2030 00:00", "21-05-2030 00:00", "21-05-2030 00:00"}));
    QTest::mouseClick(child<QPushButton>(window.get(), "Button1"), Qt::LeftButton);
    // Each point is sent as yyyyMMddHHmm, six in a row.
    EXPECT_EQ(send.Timeness, "203005111930203005120900203005200000"
                             "203005210000203005210000203005210000");
}

// ---- Item date window ------------------------------------------------------

// Clicks the cell of `day` in a calendar's month grid.
void clickDay(QCalendarWidget* cal, const QDate& day) {
    // Makes the day's month the visible page before its grid is searched.
    cal->setCurrentPage(day.year(), day.month());
    auto* view = cal->findChild<QTableView*>();
    ASSERT_TRUE(view);
    QAbstractItemModel* model = view->model();
    // The grid also shows the ends of the neighbour months: a high number
    // appears first in the previous month's row, a low one last in the next
    // month's.
    QModelIndex found;
    for (int r = 0; r < model->rowCount(); ++r)
        for (int c = 0; c < model->columnCount(); ++c) {
            const QModelIndex i = model->index(r, c);
            // Only cells whose number is the wanted day count; header cells do not match.
            if (model->data(i).toInt() != day.day())
                continue;
            // For days 15 and up the last matching row wins, skipping an earlier row that shows
            // the previous month's tail. Lower days keep the first match, skipping the next
            // month's start in the bottom rows.
            if (!found.isValid() || (day.day() >= 15 && r > found.row()))
                found = i;
        }
    ASSERT_TRUE(found.isValid());
    // Clicks the centre of the cell, in the coordinates of the view's viewport.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(found).center());
}

class DateWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A normal program with one added item; its caption is kept to check the prefix OK adds
        // later.
        model.DutyMode = ProgramKind::Normal;
        ASSERT_TRUE(model.AddItem(1));
        caption = model.entry(0).caption;
        window = std::make_unique<ItemDateWindowDialog>(model.dates);
        // What the run does with the window's answers.
        QObject::connect(window.get(), &QDialog::accepted, [this] {
            ItemEditor(model).applyDateWindow(window->slot(), window->window());
        });
        // The dialog only announces the non-stop choice; this handler is what writes Ctimeflag.
        QObject::connect(window.get(), &ItemDateWindowDialog::nonStopChosen,
                         [this](bool on) { model.dates.Ctimeflag = on ? 1 : 0; });
        // Today is pinned to 20 Dec 2021, and slot 0 is the item whose flag[0] and date_time[0]
        // are read later.
        window->setToday([] { return QDate(2021, 12, 20); });
        window->setSlot(0);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    QString text(const char* name) { return child<QLineEdit>(window.get(), name)->text(); }
    QStringList times() { return {text("Edit1"), text("Edit2"), text("Edit3"), text("Edit4")}; }
    QCalendarWidget* cal(const char* name) { return child<QCalendarWidget>(window.get(), name); }

    crosstest::TempDataFolder data;
    ProgramModel model;
    QString caption;
    std::unique_ptr<ItemDateWindowDialog> window;
};

TEST_F(DateWindowTest, OkStoresTheWindowAndPrefixesTheCaption) {
    EXPECT_EQ(text("edt1"), "20/12/2021");
    EXPECT_EQ(text("edt2"), "20/12/2021");
    EXPECT_EQ(times(), QStringList({"00", "00", "23", "59"}));

    // The end date equalled the start, so it follows the new start day.
    clickDay(cal("cal1"), QDate(2021, 12, 25));
    EXPECT_EQ(text("edt1"), "25/12/2021");
    EXPECT_EQ(text("edt2"), "25/12/2021");
    clickDay(cal("cal2"), QDate(2021, 12, 24)); // before the start: refused
    EXPECT_EQ(text("edt2"), "25/12/2021");
    clickDay(cal("cal2"), QDate(2022, 1, 2));
    EXPECT_EQ(text("edt2"), "02/01/2022");
    pick(window.get(), "Edit1", "08");
    pick(window.get(), "Edit2", "30");
    pick(window.get(), "Edit3", "19");
    pick(window.get(), "Edit4", "00");
    EXPECT_EQ(times(), QStringList({"08", "30", "19", "00"}));

    // OK hides the dialog and, through the accepted handler, sets flag[0] and stores the block.
    // The caption gains "25/12 To 2/1  " with no leading zeros.
    QTest::mouseClick(child<QPushButton>(window.get(), "Button1"), Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(model.dates.flag[0], 1);
    const DateTimeBlock expected{0x21, 0x12, 0x25, 0x22, 0x01, 0x02, 0x08,
                                 0x30, 0x19, 0x00, 0,    0,    0,    0};
    EXPECT_EQ(model.dates.date_time[0], expected);
    EXPECT_EQ(model.entry(0).caption, "25/12 To 2/1  " + caption);
}

TEST_F(DateWindowTest, TheStartChangesWithoutTouchingTheEndAndTheWindowReadsOut) {
    Messages::load("ENGLISH");
    // Days first, as a pharmacist does: the end keeps 23:59 of the new day.
    clickDay(cal("cal1"), QDate(2021, 12, 22));
    // Finds the read-out label by its arrow; the lambda runs at once, before any readout change
    // below.
    auto* readAs = [this] {
        for (QLabel* l : window->findChildren<QLabel*>())
            if (l->text().contains(QStringLiteral("→")))
                return l;
        return static_cast<QLabel*>(nullptr);
    }();
    clickDay(cal("cal2"), QDate(2021, 12, 28));
    EXPECT_EQ(times(), QStringList({"00", "00", "23", "59"}));
    // The start hour and then the end minute and hour are picked, so the readout below shows all
    // four changed values.
    pick(window.get(), "Edit1", "08");
    pick(window.get(), "Edit4", "55");
    pick(window.get(), "Edit3", "20");
    // Moving the start day later keeps the end day and time.
    clickDay(cal("cal1"), QDate(2021, 12, 23));
    EXPECT_EQ(text("edt2"), "28/12/2021");
    EXPECT_EQ(times(), QStringList({"08", "00", "20", "55"}));
    ASSERT_TRUE(readAs);
    EXPECT_EQ(readAs->text(), QStringLiteral("23/12 08:00 → 28/12 20:55"));
    // Past the end day, the end day follows; the times stay.
    clickDay(cal("cal1"), QDate(2021, 12, 30));
    EXPECT_EQ(text("edt2"), "30/12/2021");
    EXPECT_EQ(readAs->text(), QStringLiteral("30/12 08:00 → 30/12 20:55"));

    // Button 0 of rg1 switches to the every-day mode, and the readout turns into a sentence.
    QTest::mouseClick(child<RadioGroup>(window.get(), "rg1")->button(0), Qt::LeftButton);
    EXPECT_EQ(readAs->text(), "From 30/12 to 30/12, every day from 08:00 to 20:55");
    QTest::mouseClick(child<QPushButton>(window.get(), "Button1"), Qt::LeftButton);
    // The end hour 20 and minute 55 are expected as bytes whose hex digits match them.
    EXPECT_EQ(model.dates.date_time[0][size_t(EndHour)], 0x20);
    EXPECT_EQ(model.dates.date_time[0][size_t(EndMinute)], 0x55);
}

TEST_F(DateWindowTest, DailyModeKeepsTheEndAfterTheStartAndCancelChangesNothing) {
    auto* rg1 = child<RadioGroup>(window.get(), "rg1");
    // Choosing this mode leaves Ctimeflag at 0, the box unchecked and the default times in place.
    QTest::mouseClick(rg1->button(0), Qt::LeftButton);
    EXPECT_EQ(model.dates.Ctimeflag, 0);
    EXPECT_FALSE(child<QCheckBox>(window.get(), "CheckBox1")->isChecked());
    EXPECT_EQ(times(), QStringList({"00", "00", "23", "59"}));
    pick(window.get(), "Edit1", "09");
    pick(window.get(), "Edit3", "07"); // before the start hour: refused
    EXPECT_EQ(times(), QStringList({"09", "00", "23", "59"}));
    pick(window.get(), "Edit3", "10");
    pick(window.get(), "Edit1", "11"); // past the end: takes it along
    EXPECT_EQ(times(), QStringList({"11", "00", "11", "00"}));

    // Button2 cancels: the dialog hides without the accepted handler, so the flag, the block and
    // the caption stay as they were.
    QTest::mouseClick(child<QPushButton>(window.get(), "Button2"), Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(model.dates.flag[0], 0);
    EXPECT_EQ(model.entry(0).caption, caption);
    EXPECT_EQ(model.dates.Ctimeflag, 0); // the mode is the program's, even on Cancel
}

// ---- Every window as a user sees it ---------------------------------------

TEST(ScheduleWindowsLook, DemosShowEveryTextInFull) {
    crosstest::TempDataFolder data;
    // French texts, with a fresh data folder for any settings the demos touch.
    Messages::load("FRANCAIS");
    // Each demo is named, paired with the function that builds it, and checked to show all of its
    // texts in full.
    crosstest::expectDemosLookRight(
        {{"timeForm", DemoTimeForm}, {"newTime", DemoNewTime}, {"FDTsel", DemoFDTsel}});
}

} // namespace
