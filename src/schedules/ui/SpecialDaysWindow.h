#pragma once

#include "schedules/SpecialDays.h"
#include <QDialog>

#include <array>
#include <functional>

class QCheckBox;
class QDateEdit;
class QPushButton;

namespace cross {

struct SendDatabase;
class TimeField;

// The special-days window of a duty program: three periods, each from a
// start point to an end point. Point p has the date picker
// `DateTimePicker<p>` ("dd-MM-yyyy") and the fields `Edit<2p-1>` (hour) and
// `Edit<2p>` (minute); period k has the check box `chk<k>` that freezes it;
// "VALIDER" is `Button1`; `btnIcs` fills the periods from a duty rota (an
// iCalendar file) as if typed. A view over SpecialDaysForm, which whoever shows
// it has loaded (`FormShow`): every pick runs the order cascade; "VALIDER"
// fills the send list's `Timeness` with the duty data and accepts the
// window. The form and the send list belong to whoever runs the send.
class SpecialDaysWindow : public QDialog {
    Q_OBJECT
  public:
    SpecialDaysWindow(SpecialDaysForm& form, SendDatabase& send, QWidget* parent = nullptr);

    SpecialDaysForm& form() { return m_form; }
    // `Writeini`: restores the window and the settings from a stored string;
    // a string that does not parse shows its message.
    SpecialDaysResult Writeini(const QString& timestring);
    // The message box for a restored string that does not parse;
    // replaceable in tests.
    void setMessageSink(std::function<void(const QString&)> show) { m_show = std::move(show); }
    // The file dialog of the duty-rota button; replaceable in tests.
    void setRotaChooser(std::function<QString()> choose) { m_chooseRota = std::move(choose); }
    // The clock the duty rota is read at (which periods are still to come);
    // replaceable in tests.
    void setClock(std::function<QDateTime()> now) { m_now = std::move(now); }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void build();
    void refresh();
    QWidget* point(int p);
    void validate();
    void fillFromRota();

    SpecialDaysForm& m_form;
    SendDatabase& m_send;
    std::function<void(const QString&)> m_show;
    std::function<QString()> m_chooseRota;
    std::function<QDateTime()> m_now = [] { return QDateTime::currentDateTime(); };
    bool m_refreshing = false;

    std::array<QDateEdit*, kSpecialPointCount> m_pickers{};
    std::array<TimeField*, kSpecialEditCount> m_edits{};
    std::array<QCheckBox*, kSpecialPeriodCount> m_checks{};
    QPushButton* m_validate = nullptr;
    QPushButton* m_rotaButton = nullptr;
};

} // namespace cross
