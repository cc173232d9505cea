#pragma once

#include "common/ProgramKind.h"

#include <QGroupBox>
#include <array>

class QLabel;
class QMenu;
class QPushButton;
class QTreeView;

namespace cross {

class Desk;
class QuickBrightnessButtons;

// The two programs (`Area_C` of the main window): the normal program's list
// `listview2` and the duty program's `ListView3`, each with its delete, move
// and delete-all buttons and its preview and send buttons, and the quick
// brightness buttons `btn7`..`btn10` of the panel `Bringh`. The lists are
// views over the run's item models; every button is a command of the run.
class ProgramArea : public QGroupBox {
    Q_OBJECT
  public:
    ProgramArea(Desk& desk, QWidget* parent);

    QTreeView* list(ProgramKind kind) const { return m_lists[size_t(kind)]; }
    QPushButton* previewButton(ProgramKind kind) const { return m_preview[size_t(kind)]; }
    QPushButton* sendButton(ProgramKind kind) const { return m_send[size_t(kind)]; }
    // `BitmapSeltct`: highlights quick brightness button `index` (0..3).
    void BitmapSeltct(int index);
    QMenu* popupMenu() const { return m_popup; }

  signals:
    // The popup's "Date": the date window of item `index`.
    void dateWindowRequested(int index);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget* buildProgram(ProgramKind kind);
    QWidget* buildBrightness();
    // Shows the run's state: enabled controls, the current item selected.
    void follow();
    void select(ProgramKind kind, int index);
    int currentRow(ProgramKind kind) const;

    Desk& m_desk;
    std::array<QTreeView*, 2> m_lists{};
    std::array<QList<QPushButton*>, 2> m_listButtons;
    std::array<QPushButton*, 2> m_preview{};
    std::array<QPushButton*, 2> m_send{};
    QuickBrightnessButtons* m_bright = nullptr;
    QMenu* m_popup = nullptr;
    bool m_following = false;
    bool m_justSelected = false;
    // Ctrl held in the normal program's list, and the item selected then.
    bool Ctrlpress = false;
    int Ctrlindex = -1;
};

} // namespace cross
