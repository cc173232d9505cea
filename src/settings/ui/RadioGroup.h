#pragma once

#include <QGroupBox>
#include <QList>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

namespace cross {

// A titled group of exclusive choices addressed by index, as the windows'
// radio groups (`rdcom`, `rg1`, `rgStyle`) are. Translation reaches its
// title as W.C.Caption and its choices as W.C.Items.i.
class RadioGroup : public QGroupBox {
    Q_OBJECT
  public:
    RadioGroup(const QString& objectName, const QString& title, const QStringList& items,
               int columns = 1, QWidget* parent = nullptr);

    int count() const { return int(m_buttons.size()); }
    QString itemText(int index) const;
    void setItemText(int index, const QString& text);
    // The checked choice, -1 when none is.
    int itemIndex() const;
    // Checks a choice; an index outside the items checks none.
    void setItemIndex(int index);
    QRadioButton* button(int index) const { return m_buttons.value(index); }

  signals:
    // A choice clicked by the user.
    void itemClicked(int index);

  private:
    QButtonGroup* m_group;
    QList<QRadioButton*> m_buttons;
};

} // namespace cross
