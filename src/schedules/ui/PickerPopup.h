#pragma once

#include <QFrame>
#include <QStringList>
#include <functional>

namespace cross {

// The hour or minute list of a schedule field: a small grid of values that
// opens under the field and closes on a pick or a click elsewhere.
class PickerPopup : public QFrame {
    Q_OBJECT
  public:
    PickerPopup(const QString& objectName, const QStringList& items, QWidget* parent = nullptr);

    // Opens a picker under `anchor`; `picked` gets the chosen item's text.
    // The popup deletes itself when it closes.
    static PickerPopup* open(QWidget* anchor, const QString& objectName, const QStringList& items,
                             std::function<void(const QString&)> picked);

  signals:
    void picked(const QString& text);
};

} // namespace cross
