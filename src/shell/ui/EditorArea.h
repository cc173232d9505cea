#pragma once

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

class AppState;

// The item editor (`Area_B` of the main window): the type buttons, the page
// of the item's content, the effect list, the option panels, the speed and
// pause bars and `OK`. Every control writes through the core's `ItemEditor`
// and then shows the item again; the main window restarts the preview.
class EditorArea : public QGroupBox {
    Q_OBJECT
  public:
    EditorArea(AppState& state, QWidget* parent);

    // Type buttons `btn1`..`btn6`, by editor type (0 animation .. 5 two-line).
    QPushButton* typeButton(int editorType) const { return m_typeButtons[editorType]; }
    void setTypeButtonsEnabled(bool on);
    // Shows the current item of the selected program (pending or committed)
    // with the panels of its type; a program without a current item shows
    // the controls disabled.
    void showCurrent();
    // The texts that come from the messages: the hint above the text, the
    // yes/no captions and the size box's fourth entry.
    void applyMessages(const QString& language);
    // The effect names of the settings; the list is filled again from them.
    void setEffectNames(const QStringList& names);

  signals:
    void itemEdited();            // restart the current item's preview
    void infoFileRequested();     // a date or time item plays its file
    void inverseChanged(bool on); // the preview's inverse flag
    void committed();             // OK took the pending item
    void pickerRequested();       // left press on btn1

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void build();
    QWidget* buildTextPage();
    QWidget* buildOptionPanels();
    void typeClicked(int editorType);
    void animationChosen(int row);
    // After an option: show the item again and say what the preview does.
    void edited(bool accepted, bool infoFile = false);
    void freeTextTyped();
    void twoLinesTyped(int field);
    void moveTwoLineCursor(int field, int key);
    void fillEffectList(int offered);
    void setSpeedBarEnabled();

    AppState& m_state;
    QStringList m_effectNames;
    bool m_showing = false; // controls are being filled from the item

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
    QComboBox* m_cbb1 = nullptr;
    QComboBox* m_img3 = nullptr;
    QComboBox* m_img7 = nullptr;
    QList<QPushButton*> m_sizeButtons;  // Button7, Button8, Button9
    QList<QPushButton*> m_styleButtons; // Button4 bold, Button10 italic, Button11 underline
    QWidget* m_sizeRow = nullptr;
    QWidget* m_styleRow = nullptr;
    QWidget* m_colourRow = nullptr;
    QLabel* m_effectLabel = nullptr;
    QListWidget* m_lst2 = nullptr;
    QGroupBox* m_crossOp = nullptr;
    QGroupBox* m_static = nullptr;
    QGroupBox* m_inverse = nullptr;
    QGroupBox* m_colour = nullptr;
    QButtonGroup* m_rg2 = nullptr;
    QButtonGroup* m_rg1 = nullptr;
    QButtonGroup* m_cxrdgrp1 = nullptr;
    QButtonGroup* m_cxrdgrp2 = nullptr;
    QLabel* m_speedLabel = nullptr;
    QSlider* m_inTb = nullptr;
    QLabel* m_pauseLabel = nullptr;
    QSlider* m_stoptb = nullptr;
    QPushButton* m_ok = nullptr;
};

} // namespace cross
