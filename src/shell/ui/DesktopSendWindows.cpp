/*
 * Implements the send workflow's SendWindows callbacks over the desktop windows. The workflow
 * calls back into this object, which shows the matching modal window, the main window's question
 * or file dialog, or the status window. setWindows must come before any callback that uses a
 * window, since m_windows starts with null pointers. The QObject parent is the main window.
 */
#include "shell/ui/DesktopSendWindows.h"

#include "brightness/ui/BrightnessWindows.h"
#include "history/SendHistory.h"
#include "link/ui/StatusWindow.h"
#include "programs/ui/DisplaySelectionWindow.h"
#include "schedules/ui/OpeningHoursWindow.h"
#include "schedules/ui/SpecialDaysWindow.h"
#include "settings/IniFile.h"
#include "settings/Localization.h"
#include "settings/SettingsKeys.h"
#include "shell/AppState.h"
#include "shell/ui/MainWindow.h"

namespace cross {

// m_workflow gets *this as its windows. The recorder's lambda reads the current language each time
// an entry is recorded, not once here.
DesktopSendWindows::DesktopSendWindows(AppState& state, Ttpform& tpform)
    : QObject(&tpform), m_state(state), m_tpform(tpform),
      m_workflow(state.model(), state.link(), *this) {
    // Entries are named in the language in force when they are written.
    m_workflow.setRecorder(HistorySendRecorder(
        state.history(), [] { return HistoryNamesOf(translationFile(currentLanguage())); }));
}

void DesktopSendWindows::setWindows(const Windows& windows) {
    m_windows = windows;
    // finished fires for both accept and reject, so any way of closing the status window calls
    // StatusOk.
    connect(windows.status, &QDialog::finished, this, [this] { m_workflow.StatusOk(); });
}

bool DesktopSendWindows::selectDisplays(DisplaySelection& selection) {
    // The assert ties the workflow's model to the one the window edits. The list is refreshed
    // before each exec, and acceptance alone decides the result.
    Q_ASSERT(&selection == &m_windows.selection->selection());
    m_windows.selection->refresh();
    return m_windows.selection->exec() == QDialog::Accepted;
}

// The windows were built over the workflow's models and its send list.
bool DesktopSendWindows::chooseBrightness(BrightnessChooser& chooser, SendDatabase&) {
    Q_ASSERT(&chooser == &m_windows.brightness->chooser());
    return m_windows.brightness->exec() == QDialog::Accepted;
}

bool DesktopSendWindows::editOpeningHours(OpeningHoursForm& form, SendDatabase&) {
    Q_ASSERT(&form == &m_windows.openingHours->form());
    return m_windows.openingHours->exec() == QDialog::Accepted;
}

bool DesktopSendWindows::editSpecialDays(SpecialDaysForm& form, SendDatabase&) {
    Q_ASSERT(&form == &m_windows.specialDays->form());
    return m_windows.specialDays->exec() == QDialog::Accepted;
}

bool DesktopSendWindows::ask(std::string_view key) {
    const QString text = Messages::text(key);
    // A key with no message text is shown as the key itself.
    return m_tpform.dialogs().ask(text.isEmpty() ? qs(key) : text);
}

QString DesktopSendWindows::chooseProgramFile(const QString& folder) {
    return m_tpform.chooseSaveFile(folder);
}

void DesktopSendWindows::showStatus(const QString& text, StatusColour colour, bool buttonEnabled) {
    Tformerror* status = m_windows.status;
    status->begin(text);
    status->setStatus(text, colour);
    status->setSendFinished(buttonEnabled);
}

void DesktopSendWindows::sequenceEnded() {
    m_windows.status->setSendFinished(true);
}

void DesktopSendWindows::tell(const QString& text) {
    m_tpform.dialogs().inform(text);
}

void DesktopSendWindows::displaysSettled(int family, bool fpExists) {
    if (family < 0)
        return;
    // Example: family 3 with fpExists gives displays {0, 3}; family 0, or no fp, gives {family}
    // alone; a negative family changes nothing.
    m_state.chooseDisplays(fpExists && family != 0 ? QList<int>{0, family} : QList<int>{family});
}

} // namespace cross
