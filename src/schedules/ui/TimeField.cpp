#include "schedules/ui/TimeField.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace cross {

TimeField::TimeField(const QString& objectName, QWidget* parent) : QLineEdit(parent) {
    setObjectName(objectName);
    // Typed characters are discarded: values only come from the lists.
    setReadOnly(true);
    setAlignment(Qt::AlignCenter);
    setMaxLength(2);
    setCursor(Qt::PointingHandCursor);
}

QSize TimeField::sizeHint() const {
    const QSize base = QLineEdit::sizeHint();
    // Room for two digits and the frame, not a whole line of text.
    return {fontMetrics().horizontalAdvance(QStringLiteral("000")) + 12, base.height()};
}

void TimeField::mousePressEvent(QMouseEvent* event) {
    QLineEdit::mousePressEvent(event);
    if (event->button() == Qt::LeftButton && isEnabled())
        emit pickRequested();
}

void TimeField::keyReleaseEvent(QKeyEvent* event) {
    QLineEdit::keyReleaseEvent(event);
    // Tab has already moved the focus when it is released.
    if (event->key() != Qt::Key_Tab && event->key() != Qt::Key_Backtab)
        emit keyReleased();
}

} // namespace cross
