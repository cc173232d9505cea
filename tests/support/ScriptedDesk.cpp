/*
 * Implements the scripted user as a DeskUser that records each call under a short label in calls
 * and answers from its preset fields. Choosers and forms are validated only when their ok flag is
 * set, so a test can make a send stop at a chosen window. The ScriptedDesk constructor puts the
 * link's selection into manual mode on the simulated device before any send runs.
 */
#include "support/ScriptedDesk.h"

#include "settings/SettingsKeys.h"

#include <QFileInfo>

namespace crosstest {

using namespace cross;

bool ScriptedUser::selectDisplays(DisplaySelection& selection) {
    calls << "select";
    offered.clear();
    for (const DisplaySelection::Row& row : selection.rows())
        offered << row.display.serial;
    // A test hook replaces the default ticking entirely; without one, the first row is ticked only
    // when nothing is ticked yet.
    if (onSelect)
        onSelect(selection);
    else if (selection.ticked().isEmpty())
        selection.Click(0);
    // selectOk is returned whatever ended up ticked.
    return selectOk;
}

bool ScriptedUser::chooseBrightness(BrightnessChooser& chooser, SendDatabase& send) {
    calls << "brightness";
    if (whileChoosing)
        whileChoosing();
    // Ok runs only on acceptance and after whileChoosing, so a test can change state while the
    // chooser is still open.
    if (brightnessOk)
        chooser.Ok(send);
    return brightnessOk;
}

bool ScriptedUser::editOpeningHours(OpeningHoursForm& form, SendDatabase& send) {
    calls << "opening hours";
    if (scheduleOk)
        form.Validate(send);
    return scheduleOk;
}

bool ScriptedUser::editSpecialDays(SpecialDaysForm& form, SendDatabase& send) {
    calls << "special days";
    if (scheduleOk)
        form.Validate(send);
    return scheduleOk;
}

// Records the question's key from its table row; a preset answer wins, otherwise SendNow gets Yes
// and every other question No.
Answer ScriptedUser::ask(Question question, const QString&) {
    calls << qs(questionRow(question).key);
    const auto answer = answers.find(question);
    if (answer != answers.end())
        return answer->second;
    return question == Question::SendNow ? Answer::Yes : Answer::No;
}

QString ScriptedUser::chooseFileToSave(const QString& folder) {
    calls << "save in " + QFileInfo(folder).fileName();
    return saveFile;
}

std::optional<ProgramKind> ScriptedUser::chooseProgramKind() {
    calls << "program kind";
    return programKind;
}

QString ScriptedUser::chooseFileToOpen(const QString& folder, const QStringList&) {
    calls << "open in " + QFileInfo(folder).fileName();
    return openFile;
}

void ScriptedUser::showStatus(const QString& text, StatusColour, bool) {
    calls << "status " + text;
}

ScriptedDesk::ScriptedDesk(bool record) : desk(user, link, record) {
    link.selection().manualMode = true;
    link.selection().manualDevice = QStringLiteral("simulated");
}

} // namespace crosstest
