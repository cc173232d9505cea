#pragma once

#include "brightness/BrightnessSettings.h"
#include <QDialog>

#include <QDialog>
#include <array>

class QButtonGroup;
class QPushButton;
class QRadioButton;

namespace cross {

struct SendDatabase;
class BrightnessButtons;

// The brightness window "Luminosite": "Automatique" (`RadioButton1`) or
// "Manuelle" (`RadioButton2`) with the levels "Faible", "Normale", "Forte"
// (`RadioButton3`..`RadioButton5`); "Valider" (`Button1`) writes the
// settings of the program `kind`, "Quitter" (`Button2`) closes.
// Showing it loads the settings. A view over BrightnessForm.
class BrightnessWindow : public QDialog {
    Q_OBJECT
  public:
    BrightnessWindow(const QString& settingsPath, ProgramKind kind, QWidget* parent = nullptr);

    BrightnessForm& form() { return m_form; }
    void setKind(ProgramKind kind) { m_form.setKind(kind); }

  signals:
    // The settings file could not be written.
    void saveFailed();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void refresh();

    QString m_path;
    BrightnessForm m_form;
    QRadioButton* m_auto = nullptr;
    QRadioButton* m_manual = nullptr;
    std::array<QRadioButton*, 3> m_levels{};
    QButtonGroup* m_levelGroup = nullptr;
    QPushButton* m_confirm = nullptr;
    QPushButton* m_quit = nullptr;
};

// The brightness chooser: the four picture buttons `btn7`..`btn10`
// (automatic, low, normal, high) and "OK" (`Button1`). A view over
// BrightnessChooser, which whoever shows it has loaded (`FormShow`): it
// shows the chooser's highlighted choice; a picture button sets the send
// list's `Brightness` at once; "OK" saves the choice, rebuilds `Brightness`
// from what was saved and accepts the window. The chooser and the send list
// belong to whoever runs the send.
class BrightnessChooserWindow : public QDialog {
    Q_OBJECT
  public:
    BrightnessChooserWindow(BrightnessChooser& chooser, SendDatabase& send,
                            QWidget* parent = nullptr);

    BrightnessChooser& chooser() { return m_chooser; }
    // The program whose settings and command bytes apply, set before showing.
    void setKind(ProgramKind kind) { m_chooser.setKind(kind); }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    BrightnessChooser& m_chooser;
    SendDatabase& m_send;
    BrightnessButtons* m_buttons = nullptr;
    QPushButton* m_confirm = nullptr;
};

} // namespace cross
