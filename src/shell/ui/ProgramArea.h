#pragma once

#include "programs/ProgramKind.h"

#include <QGroupBox>
#include <array>

class QLabel;
class QMenu;
class QPushButton;
class QTreeWidget;

namespace cross {

class AppState;
class QuickBrightnessButtons;

// The two programs (`Area_C` of the main window): the normal program's list
// `listview2` and the duty program's `ListView3`, each with its delete, move
// and delete-all buttons and its preview and send buttons, and the quick
// brightness buttons `btn7`..`btn10` of the panel `Bringh`. The lists mirror
// the program model; every operation goes through the model or the editor.
class ProgramArea : public QGroupBox {
    Q_OBJECT
  public:
    ProgramArea(AppState& state, QWidget* parent);

    // Shows both programs as the model holds them (committed items only) and
    // selects the current item in the selected program's list.
    void refresh();
    QTreeWidget* list(ProgramKind kind) const { return m_lists[size_t(kind)]; }
    QPushButton* previewButton(ProgramKind kind) const { return m_preview[size_t(kind)]; }
    QPushButton* sendButton(ProgramKind kind) const { return m_send[size_t(kind)]; }
    // Delete, move and delete-all buttons and the list of one program.
    void setListControlsEnabled(ProgramKind kind, bool on);
    // The preview and send buttons of one program, the other's disabled.
    void enableProgramButtons(ProgramKind kind);
    // `BitmapSeltct`: highlights quick brightness button `index` (0..3).
    void BitmapSeltct(int index);
    // The quick buttons show the stored choice of the selected program.
    void refreshBrightness();
    QMenu* popupMenu() const { return m_popup; }

  signals:
    void itemSelected(cross::ProgramKind kind, int index);
    void itemsChanged(); // items were deleted or moved
    void deleteAllRequested(cross::ProgramKind kind);
    void previewClicked(cross::ProgramKind kind); // button16 / cxButton6
    void sendClicked(cross::ProgramKind kind);    // button6 / cxButton5
    void dateWindowRequested(int index);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget* buildProgram(ProgramKind kind);
    QWidget* buildBrightness();
    void select(ProgramKind kind, int index);
    int currentRow(ProgramKind kind) const;
    void deleteItem(ProgramKind kind);
    void move(ProgramKind kind, bool up);

    AppState& m_state;
    std::array<QTreeWidget*, 2> m_lists{};
    std::array<QList<QPushButton*>, 2> m_listButtons;
    std::array<QPushButton*, 2> m_preview{};
    std::array<QPushButton*, 2> m_send{};
    QuickBrightnessButtons* m_bright = nullptr;
    QMenu* m_popup = nullptr;
    bool m_refreshing = false;
    bool m_justSelected = false;
    // Ctrl held in the normal program's list, and the item selected then.
    bool Ctrlpress = false;
    int Ctrlindex = -1;
};

} // namespace cross
