/*
 * A Qt::Popup frame holding one tool button per item in rows of kColumns; a click emits `picked`
 * with the button's text and closes the popup, which WA_DeleteOnClose then deletes. open() makes
 * the popup a child of its anchor field, connects `picked` to the caller's callback, sizes it and
 * places it under the anchor, kept within the screen's available area.
 */
#include "schedules/ui/PickerPopup.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QScreen>
#include <QToolButton>

namespace cross {

namespace {
// Six columns: hours read as four rows of six, minutes as two rows.
constexpr int kColumns = 6;
} // namespace

PickerPopup::PickerPopup(const QString& objectName, const QStringList& items, QWidget* parent)
    : QFrame(parent, Qt::Popup) {
    setObjectName(objectName);
    setFrameShape(QFrame::StyledPanel);
    setAttribute(Qt::WA_DeleteOnClose);
    auto* grid = new QGridLayout(this);
    grid->setSpacing(2);
    grid->setContentsMargins(3, 3, 3, 3);
    // Every button gets the width of three zeros plus 10, so the grid stays even whatever the
    // items' digits are.
    const int width = fontMetrics().horizontalAdvance(QStringLiteral("000")) + 10;
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QToolButton(this);
        b->setText(items[i]);
        b->setAutoRaise(true);
        b->setMinimumWidth(width);
        connect(b, &QToolButton::clicked, this, [this, text = items[i]] {
            emit picked(text);
            close();
        });
        // Items fill rows left to right; e.g. item 13 goes to row 2, column 1.
        grid->addWidget(b, i / kColumns, i % kColumns);
    }
}

PickerPopup* PickerPopup::open(QWidget* anchor, const QString& objectName, const QStringList& items,
                               std::function<void(const QString&)> picked) {
    auto* popup = new PickerPopup(objectName, items, anchor);
    // The anchor is the connection's context, so the callback is dropped if the field is destroyed
    // first.
    connect(popup, &PickerPopup::picked, anchor, std::move(picked));
    // The popup must have its final size before width() and height() are used to place it.
    popup->adjustSize();
    QPoint at = anchor->mapToGlobal(QPoint(0, anchor->height()));
    // Keep the list on the screen of its field.
    if (const QScreen* screen = anchor->screen()) {
        const QRect area = screen->availableGeometry();
        // Keeps the popup's left edge within the area; std::max keeps the upper bound no lower
        // than the left edge when the popup is wider than the screen. E.g. right 1919, width 200,
        // x 1850 gives 1719.
        at.setX(
            std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - popup->width())));
        // When the popup would pass the bottom edge, it opens above the field instead, its bottom
        // at the field's top.
        if (at.y() + popup->height() > area.bottom())
            at.setY(anchor->mapToGlobal(QPoint(0, 0)).y() - popup->height());
    }
    popup->move(at);
    popup->show();
    return popup;
}

} // namespace cross
