#pragma once

#include <QDialog>

namespace cross {

// The about and contact window (`AboutWindow`).
class AboutWindow : public QDialog {
    Q_OBJECT
  public:
    explicit AboutWindow(QWidget* parent = nullptr);
};

} // namespace cross
