#pragma once

#include <QDialog>

namespace cross {

// The about and contact window (`Toakfen`).
class Toakfen : public QDialog {
    Q_OBJECT
  public:
    explicit Toakfen(QWidget* parent = nullptr);
};

} // namespace cross
