#pragma once

#include <QLineEdit>

namespace cross {

// An hour or minute field of the schedule windows: two digits that cannot
// be typed; a left press asks for the picker list.
class TimeField : public QLineEdit {
    Q_OBJECT
  public:
    explicit TimeField(const QString& objectName, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

  signals:
    void pickRequested();
    // A key other than Tab was released while the field had focus.
    void keyReleased();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
};

} // namespace cross
