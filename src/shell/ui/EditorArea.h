#pragma once

#include "programs/EditorView.h"

#include <QGroupBox>
#include <QList>
#include <QStringList>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSlider;
class QStackedWidget;

namespace cross {

class Desk;
enum class ItemOption;

// The item editor (`Area_B` of the main window): the type buttons, the page
// of the item's content, the effect list, the option panels, the speed and
// pause bars and `OK`. It lays out what the run's editor view says about
// the current item and hands every control's change to the run.
class EditorArea : public QGroupBox {
    Q_OBJECT
  public:
    EditorArea(Desk& desk, QWidget* parent);

    // The type buttons, by editor type (0 animation .. 5 two-line).
    QPushButton* typeButton(int editorType) const { return m_typeButtons[editorType]; }
    // The texts that come from the messages: the hint above the text, the
    // yes/no captions and the size box's fourth entry.
    void applyMessages(const QString& language);

  signals:
    void pickerRequested(); // left press on "Animation"

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void build();
    QWidget* buildTextPage();
    QWidget* buildOptionPanels();
    // Shows the run's editor view.
    void follow();
    void setOption(ItemOption option, int value);
    void freeTextTyped();
    // The hint above the free text: what to type, a text too long for a
    // program file (`refused`), or where the sign stops showing it.
    void showTextHint(const EditorView& v, bool refused);
    void twoLinesTyped(int field);

    Desk& m_desk;
    bool m_showing = false; // controls are being filled from the view

    QLabel* m_title = nullptr;
    QList<QPushButton*> m_typeButtons;
    QStackedWidget* m_pages = nullptr;
    QWidget* m_animationPage = nullptr;
    QWidget* m_textPage = nullptr;
    QListWidget* m_lst1 = nullptr;
    QLineEdit* m_edt4 = nullptr;
    QPlainTextEdit* m_memo2 = nullptr;
    QPlainTextEdit* m_memo1 = nullptr;
    QLineEdit* m_edt5 = nullptr;
    QLineEdit* m_edt6 = nullptr;
    QComboBox* m_sizes = nullptr;
    QComboBox* m_img3 = nullptr;
    QComboBox* m_img7 = nullptr;
    QList<QPushButton*> m_sizeButtons;  // small, medium, large
    QList<QPushButton*> m_styleButtons; // bold, italic, underline
    QWidget* m_sizeRow = nullptr;
    QWidget* m_styleRow = nullptr;
    QWidget* m_colourRow = nullptr;
    QLabel* m_effectLabel = nullptr;
    QListWidget* m_lst2 = nullptr;
    QGroupBox* m_crossOp = nullptr;
    QGroupBox* m_static = nullptr;
    QGroupBox* m_inverse = nullptr;
    QGroupBox* m_colour = nullptr;
    QButtonGroup* m_crossAnswer = nullptr;
    QButtonGroup* m_staticAnswer = nullptr;
    QButtonGroup* m_cxrdgrp1 = nullptr;
    QButtonGroup* m_cxrdgrp2 = nullptr;
    QLabel* m_speedLabel = nullptr;
    QSlider* m_inTb = nullptr;
    QLabel* m_pauseLabel = nullptr;
    QSlider* m_stoptb = nullptr;
    QPushButton* m_ok = nullptr;
};

} // namespace cross
