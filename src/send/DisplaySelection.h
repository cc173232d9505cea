#pragma once

#include "link/KnownDisplays.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace cross {

// The display selection window ("SELECT THE CROSSES") as a model: the check
// list `CheckListBox1`, the synchronisation question `rg1` and the master
// shown in `edt1`. One send addresses one display family; the window binds
// its controls to this and calls `Click` and `setSyncAnswer`.
class DisplaySelection {
  public:
    struct Row {
        KnownDisplay display;
        bool ticked = false;
    };

    // Lists the displays offered (`KnownDisplays`, or a restored entry's
    // displays), ticked as their `using` keys say. Ticks of
    // other families than the first ticked one's are dropped, so the list
    // starts as one family.
    void Load(const QList<KnownDisplay>& displays);

    const QList<Row>& rows() const { return m_rows; }
    QStringList ticked() const;

    // A click on row `row`'s check box. Ticking a display of another family
    // than the ticked ones ticks every display of its family and unticks all
    // others; when no display is left ticked, the first one is ticked. A
    // display that cannot be sent to is never ticked. Afterwards the
    // synchronisation answer is "no" again.
    void Click(int row);

    // `rg1` is enabled when at least two displays are ticked and all ticked
    // serials begin with the same three characters as the first ticked one.
    bool syncPossible() const;
    bool syncAnswer() const { return m_syncAnswer; }
    // "yes" is taken only while synchronising is possible.
    void setSyncAnswer(bool yes);
    // The first ticked serial: the synchronisation master.
    QString master() const;
    // `edt1`: the master, " ", then the text of `lbl3`.
    QString masterText(const QString& lbl3) const;

    // Why "OK" cannot close the window (no display ticked, or more than a
    // send list holds), in the language in force; empty when it can.
    QString refusal() const;

  private:
    void tickFamilyOnly(int family);
    void afterChange();

    QList<Row> m_rows;
    bool m_syncAnswer = false;
};

} // namespace cross
