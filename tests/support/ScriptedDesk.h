#pragma once

// The run's core object over a simulated sign inside the process, with a
// scripted user: the desk as the command line and the desktop program drive
// it, without windows and without time.
#include "link/SignLink.h"
#include "link/SimulatedLine.h"
#include "link/Waiter.h"
#include "shell/Desk.h"

#include <QStringList>
#include <functional>
#include <map>
#include <utility>

namespace crosstest {

// What the user answers, and a note of everything asked. The windows of a
// send validate what the settings hold; the displays offered are ticked as
// they come (the first when none is).
struct ScriptedUser : cross::DeskUser {
    bool selectOk = true;
    // Ticks in the selection; by default the first when none is.
    std::function<void(cross::DisplaySelection&)> onSelect;
    bool brightnessOk = true;
    bool scheduleOk = true;
    std::map<cross::Question, cross::Answer> answers; // default: send yes, all else no
    std::optional<cross::ProgramKind> programKind = cross::ProgramKind::Normal;
    QString openFile;
    QString saveFile;
    // Runs while the brightness chooser is open, as the user could click
    // elsewhere meanwhile.
    std::function<void()> whileChoosing;

    QStringList calls;
    QStringList told;
    QStringList offered; // the displays the last selection listed
    QList<std::pair<cross::SendKind, cross::ProgramKind>> sends;

    bool selectDisplays(cross::DisplaySelection& selection) override;
    bool chooseBrightness(cross::BrightnessChooser& chooser, cross::SendDatabase& send) override;
    bool editOpeningHours(cross::OpeningHoursForm& form, cross::SendDatabase& send) override;
    bool editSpecialDays(cross::SpecialDaysForm& form, cross::SendDatabase& send) override;
    cross::Answer ask(cross::Question question, const QString& argument) override;
    QString chooseFileToSave(const QString& folder) override;
    std::optional<cross::ProgramKind> chooseProgramKind() override;
    QString chooseFileToOpen(const QString& folder, const QStringList& samples) override;
    void showStatus(const QString& text, cross::StatusColour, bool) override;
    void sequenceEnded() override { calls << "ended"; }
    void tell(const QString& text) override { told << text; }
    void sendSettled(cross::SendKind kind, cross::ProgramKind program, int) override {
        sends << std::pair{kind, program};
    }
};

// A desk over a simulated sign that answers at once; `record` keeps the
// sends in the data folder's history.
struct ScriptedDesk {
    explicit ScriptedDesk(bool record = true);

    cross::SimulatedLine line;
    cross::FakeClockWaiter waiter;
    cross::SignLink link{line, waiter};
    ScriptedUser user;
    cross::Desk desk;
};

} // namespace crosstest
