#pragma once

#include "shell/Desk.h"

namespace cross {

class DesktopWindows;

// The desktop program's user of the run: the real windows of a send, each
// shown modally over the workflow's own models, the status window, the
// questions and file dialogs of the main window. Tests replace the
// questions, dialogs and messages by deriving from it.
class DesktopUser : public DeskUser {
  public:
    // The windows, once created (the entry sequence creates them around
    // the splash).
    void attach(const DesktopWindows& windows) { m_windows = &windows; }

    bool selectDisplays(DisplaySelection& selection) override;
    bool chooseBrightness(BrightnessChooser& chooser, SendDatabase& send) override;
    bool editOpeningHours(OpeningHoursForm& form, SendDatabase& send) override;
    bool editSpecialDays(SpecialDaysForm& form, SendDatabase& send) override;
    void showStatus(const QString& text, StatusColour colour, bool buttonEnabled) override;
    void sequenceEnded() override;
    void showProgress(const SendProgress& progress) override;
    std::optional<ProgramKind> chooseProgramKind() override;

    // A message box with the question: yes and no ("no" preselected), or
    // save, do not save and cancel ("cancel" preselected).
    Answer ask(Question question, const QString& argument) override;
    QString chooseFileToSave(const QString& folder) override;
    QString chooseFileToOpen(const QString& folder, const QStringList& samples) override;
    void tell(const QString& text) override;

  protected:
    // The main window, parent of the message boxes and dialogs.
    QWidget* mainWindow() const;

  private:
    const DesktopWindows* m_windows = nullptr;
};

} // namespace cross
