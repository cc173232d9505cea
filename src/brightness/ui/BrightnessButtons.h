#pragma once

#include "common/ProgramKind.h"

#include <QWidget>
#include <array>
#include <functional>

class QToolButton;

namespace cross {

// The four brightness picture buttons `btn7` (automatic), `btn8` (low),
// `btn9` (normal) and `btn10` (high). `BitmapSeltct(flag)` gives button
// `flag` its highlighted picture and the others their plain one.
class BrightnessButtons : public QWidget {
    Q_OBJECT
  public:
    // With `captions`, each button has its name under it (`Label1` ..
    // `Label4`, translated with the window).
    explicit BrightnessButtons(QWidget* parent = nullptr,
                               Qt::Orientation orientation = Qt::Horizontal, bool captions = false);

    void BitmapSeltct(int flag);
    int highlighted() const { return m_highlighted; }
    QToolButton* button(int index) const { return m_buttons[size_t(index)]; }

  signals:
    // Button 0..3 clicked.
    void chosen(int index);

  private:
    std::array<QToolButton*, 4> m_buttons{};
    int m_highlighted = -1;
};

// The main window's quick buttons: a click selects the choice in the
// settings of the current program and saves it (the command data is left
// alone) and highlights the button; refresh() highlights the stored choice.
class QuickBrightnessButtons : public BrightnessButtons {
    Q_OBJECT
  public:
    // `kind` tells the program whose settings apply at each click
    // (BrightnessProgram of the model's `DutyMode`).
    QuickBrightnessButtons(QString settingsPath, std::function<ProgramKind()> kind,
                           QWidget* parent = nullptr, Qt::Orientation orientation = Qt::Horizontal);

    void refresh();

  signals:
    // The settings file could not be written.
    void saveFailed();

  private:
    QString m_path;
    std::function<ProgramKind()> m_kind;
};

} // namespace cross
