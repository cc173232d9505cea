#pragma once

#include "schedules/ItemDateWindow.h"

#include <QDialog>
#include <array>
#include <functional>

class QCalendarWidget;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace cross {

class RadioGroup;
class TimeField;

// The date window of one item ("Date"): start calendar `cal1` and end
// calendar `cal2` with their date fields `edt1`/`edt2`, the times `Edit1`
// (start hour), `Edit2` (start minute), `Edit3` (end hour), `Edit4` (end
// minute), the mode `rg1` (0 daily, 1 "NON-STOP") mirrored by the hidden
// `CheckBox1`, "OK" (`Button1`) and "Cancel" (`Button2`), and a line that
// reads the window out ("14/12 08:00 → 20/12 23:55"). A view over
// ItemDateWindow, shown over the program's date windows: "OK" accepts the
// window, which the run stores with its prefix in front of the item's
// caption.
class ItemDateWindowDialog : public QDialog {
    Q_OBJECT
  public:
    explicit ItemDateWindowDialog(const TheDateAndTime& windows, QWidget* parent = nullptr);

    // The slot (item index) the next showing edits.
    void setSlot(int slot) { m_slot = slot; }
    int slot() const { return m_slot; }
    const ItemDateWindow& window() const { return m_window; }
    // Today's date, replaceable in tests.
    void setToday(std::function<QDate()> today) { m_today = std::move(today); }

  signals:
    // The mode was chosen; it is the whole program's and changes at once,
    // whether the window is then accepted or not.
    void nonStopChosen(bool on);

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void build();
    void refresh();
    void setNonStop(bool on);
    void confirm();

    const TheDateAndTime& m_windows;
    ItemDateWindow m_window;
    int m_slot = 0;
    std::function<QDate()> m_today;

    QCalendarWidget* m_cal1 = nullptr;
    QCalendarWidget* m_cal2 = nullptr;
    QLineEdit* m_edt1 = nullptr;
    QLineEdit* m_edt2 = nullptr;
    std::array<TimeField*, 4> m_time{};
    RadioGroup* m_mode = nullptr;
    QCheckBox* m_nonStopBox = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QLabel* m_readAs = nullptr;
};

} // namespace cross
