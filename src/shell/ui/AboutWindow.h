#pragma once

#include <QDialog>

class QLabel;

namespace cross {

// The about and contact window (`AboutWindow`).
class AboutWindow : public QDialog {
    Q_OBJECT
  public:
    explicit AboutWindow(QWidget* parent = nullptr);

  protected:
    // The data folder's line is a message with the folder in it, written
    // in the language in force whenever the window is shown.
    void showEvent(QShowEvent* event) override;

  private:
    QLabel* m_folder = nullptr;
};

} // namespace cross
