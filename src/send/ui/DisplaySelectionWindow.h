#pragma once

#include <QDialog>
#include <functional>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace cross {

class DisplaySelection;

// The display selection "SELECT THE CROSSES": the check list
// `CheckListBox1` of the displays, the synchronisation question `rg1`, the
// master `edt1` (its serial and the text of the hidden `lbl3`) and "OK"
// (`Button1`). A view over DisplaySelection, which decides every tick; the
// selection belongs to the send workflow. "OK" closes the window only when
// the selection can be sent to, else it shows why.
class DisplaySelectionWindow : public QDialog {
    Q_OBJECT
  public:
    explicit DisplaySelectionWindow(DisplaySelection& selection, QWidget* parent = nullptr);

    DisplaySelection& selection() { return m_selection; }
    // Shows the list as the selection holds it now (after a Load).
    void refresh();

    // The message box for a refused "OK", replaceable in tests.
    void setMessageSink(std::function<void(const QString&)> show) { m_show = std::move(show); }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void confirm();

    DisplaySelection& m_selection;
    std::function<void(const QString&)> m_show;
    bool m_refreshing = false;

    QListWidget* m_list = nullptr;
    QGroupBox* m_syncQuestion = nullptr;
    QButtonGroup* m_answer = nullptr;
    QLineEdit* m_edt1 = nullptr;
    QLabel* m_lbl3 = nullptr;
    QPushButton* m_ok = nullptr;
};

} // namespace cross
