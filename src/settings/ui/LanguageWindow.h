#pragma once

#include <QDialog>

class QComboBox;
class QPushButton;

namespace cross {

// The language chooser "Language": `languagecombobox` lists the translation
// files of the "language" folder (never "Corsandel") and shows "FRANCAIS";
// nothing can be typed into it; "OK" (`Button1`), enabled only while a name
// is shown, translates every window, stores the language and closes.
//
// While the chooser exists, Ctrl+0 anywhere in the program writes the texts
// of every window to "example.ini" in the data folder for translators.
class LanguageWindow : public QDialog {
    Q_OBJECT
  public:
    explicit LanguageWindow(const QString& settingsPath, QWidget* parent = nullptr);
    // Over the data folder's settings file.
    explicit LanguageWindow(QWidget* parent = nullptr);
    ~LanguageWindow() override;

    // Writes the translators' template now; false when it could not be
    // written.
    bool exportTemplate();

  signals:
    // The language was applied to every window and stored; the main window
    // sets its flag and yes/no captions.
    void languageChosen(const QString& language);

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void applyChoice();

    QString m_settingsPath;
    QComboBox* m_combo = nullptr;
    QPushButton* m_ok = nullptr;
};

} // namespace cross
