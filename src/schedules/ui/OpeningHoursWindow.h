#pragma once

#include "schedules/OpeningHours.h"
#include <QDialog>

#include <array>
#include <functional>

class QCheckBox;
class QPushButton;
class QToolButton;

namespace cross {

struct SendDatabase;
class TimeField;

// The opening-hours window "Heures d'ouverture": seven days of two periods
// (`Edit1`..`Edit56`), the Non-Stop flags `CheckBox1`..`CheckBox7`, the
// nightly switch-off `chk1` with `edt1`/`edt2` (switch-off) and
// `rzdt1`/`rzdt2` (switch-on), "?" (`btn1`) and "Valider" (`Button9`).
// Each day's row also has "closed all day" and "copy this day to every
// day" buttons.
// A view over OpeningHoursForm, which whoever shows it has loaded
// (`FormShow`). "Valider" fills the send list's `Timeness`, `TimeStop` and
// `TimeStart` and accepts the window. The form and the send list belong to
// whoever runs the send.
class OpeningHoursWindow : public QDialog {
    Q_OBJECT
  public:
    OpeningHoursWindow(OpeningHoursForm& form, SendDatabase& send, QWidget* parent = nullptr);

    OpeningHoursForm& form() { return m_form; }
    // `Writeini`: restores the window and the settings from a stored time
    // string.
    bool Writeini(const QString& timestring);

    // The message box of "?", replaceable where no user sits in front of it.
    void setMessageSink(std::function<void(const QString&)> show) { m_show = std::move(show); }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void build();
    void refresh();
    QWidget* period(int day, int period);
    TimeField* pickerField(const QString& name, bool hours, std::function<void(int value)> apply);
    void pickGrid(int number);
    void moveFocusOn(int number);
    void validate();
    // A button of a day's row: `apply` changes the model, then the window
    // shows the result.
    QToolButton* dayButton(QToolButton*& slot, std::function<void()> apply);
    QString helpText() const;

    OpeningHoursForm& m_form;
    SendDatabase& m_send;
    std::function<void(const QString&)> m_show;

    std::array<TimeField*, kOpeningFieldCount> m_edit{};
    std::array<QCheckBox*, 7> m_nonStop{};
    std::array<QToolButton*, 7> m_closed{};
    std::array<QToolButton*, 7> m_copy{};
    QCheckBox* m_chk1 = nullptr;
    TimeField* m_edt1 = nullptr;
    TimeField* m_edt2 = nullptr;
    TimeField* m_rzdt1 = nullptr;
    TimeField* m_rzdt2 = nullptr;
    QPushButton* m_help = nullptr;
    QPushButton* m_validate = nullptr;
};

} // namespace cross
