#pragma once

#include "programs/SendWorkflow.h"

#include <QObject>

namespace cross {

class AppState;
class TFRegeditShow;
class TfrmNewBright;
class Tformerror;
class TnewTime;
class Ttpform;
class TtimeForm;

// The send workflow of the desktop program and how it meets the user: the
// real windows, each shown modally over the workflow's own models, the
// main window's questions and file dialog, and the status window. The
// windows are created over `workflow()`'s models and handed in as they
// come; the main window owns this.
class DesktopSendWindows final : public QObject, public SendWindows {
  public:
    DesktopSendWindows(AppState& state, Ttpform& tpform);

    SendWorkflow& workflow() { return m_workflow; }

    struct Windows {
        TFRegeditShow* selection = nullptr;
        TfrmNewBright* brightness = nullptr;
        TtimeForm* openingHours = nullptr;
        TnewTime* specialDays = nullptr;
        Tformerror* status = nullptr;
    };
    // The windows of the sequence, once created; the status window's "OK"
    // then ends the sequence's hold on it.
    void setWindows(const Windows& windows);

    // SendWindows.
    bool selectDisplays(DisplaySelection& selection) override;
    bool chooseBrightness(BrightnessChooser& chooser, SendDatabase& send) override;
    bool editOpeningHours(OpeningHoursForm& form, SendDatabase& send) override;
    bool editSpecialDays(SpecialDaysForm& form, SendDatabase& send) override;
    bool ask(std::string_view key) override;
    QString chooseProgramFile(const QString& folder) override;
    void showStatus(const QString& text, StatusColour colour, bool buttonEnabled) override;
    void sequenceEnded() override;
    void tell(const QString& text) override;
    void displaysSettled(int family, bool fpExists) override;

  private:
    AppState& m_state;
    Ttpform& m_tpform;
    SendWorkflow m_workflow;
    Windows m_windows;
};

} // namespace cross
