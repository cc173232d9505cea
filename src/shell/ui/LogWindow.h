#pragma once

#include <QDialog>

class QPlainTextEdit;

namespace cross {

// The diagnostic log (`redt2`): the lines the link and the upgrade report
// while they talk to the signs, for support.
class LogWindow : public QDialog {
    Q_OBJECT
  public:
    explicit LogWindow(QWidget* parent = nullptr);
    void append(const QString& line);

  private:
    QPlainTextEdit* m_text = nullptr;
};

} // namespace cross
