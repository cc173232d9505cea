#pragma once

#include "send/FamilyChoice.h"

#include <QDialog>

class QTreeWidget;

namespace cross {

// The display family chooser (`TFormStyle`): the known displays with check
// boxes, one family ticked at a time; OK makes it the family of new items.
class TFormStyle : public QDialog {
    Q_OBJECT
  public:
    explicit TFormStyle(QWidget* parent = nullptr);

    // Lists the displays (file names of "Regedit"), the first one ticked.
    void load(const QStringList& displays);
    const FamilyChoice& choice() const { return m_choice; }

  private:
    void showChoice();

    FamilyChoice m_choice{QStringList()};
    QTreeWidget* m_list = nullptr;
};

} // namespace cross
