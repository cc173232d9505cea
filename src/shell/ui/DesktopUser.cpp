/*
 * Answers the desk's DeskUser calls with the windows held by the attached DesktopWindows. Send
 * windows run modally and report whether they were accepted; the status window takes state and
 * progress. Questions and file pickers are standard Qt dialogs parented to the main window. attach
 * must precede every call except mainWindow, which returns null until then.
 */
#include "shell/ui/DesktopUser.h"

#include "brightness/ui/BrightnessWindows.h"
#include "link/ui/StatusWindow.h"
#include "programs/ui/ProgramKindWindow.h"
#include "schedules/ui/OpeningHoursWindow.h"
#include "schedules/ui/SpecialDaysWindow.h"
#include "send/ui/DisplaySelectionWindow.h"
#include "settings/Localization.h"
#include "settings/ui/Question.h"
#include "shell/ui/DesktopWindows.h"
#include "shell/ui/MainWindow.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QUrl>

namespace cross {

QWidget* DesktopUser::mainWindow() const {
    return m_windows ? m_windows->tpform : nullptr;
}

bool DesktopUser::selectDisplays(DisplaySelection& selection) {
    Q_ASSERT(&selection == &m_windows->FRegeditShow->selection());
    // refresh() runs before every exec, so each showing starts from the refreshed list.
    m_windows->FRegeditShow->refresh();
    return m_windows->FRegeditShow->exec() == QDialog::Accepted;
}

// The windows were built over the workflow's models and its send list.
bool DesktopUser::chooseBrightness(BrightnessChooser& chooser, SendDatabase&) {
    Q_ASSERT(&chooser == &m_windows->frmNewBright->chooser());
    return m_windows->frmNewBright->exec() == QDialog::Accepted;
}

bool DesktopUser::editOpeningHours(OpeningHoursForm& form, SendDatabase&) {
    Q_ASSERT(&form == &m_windows->timeForm->form());
    return m_windows->timeForm->exec() == QDialog::Accepted;
}

bool DesktopUser::editSpecialDays(SpecialDaysForm& form, SendDatabase&) {
    Q_ASSERT(&form == &m_windows->newTime->form());
    return m_windows->newTime->exec() == QDialog::Accepted;
}

void DesktopUser::showStatus(const QString& text, StatusColour colour, bool buttonEnabled) {
    StatusWindow* status = m_windows->formerror;
    // Every call restarts the window with begin, then sets the coloured text and the finished
    // state from buttonEnabled.
    status->begin(text);
    status->setStatus(text, colour);
    status->setSendFinished(buttonEnabled);
}

void DesktopUser::sequenceEnded() {
    m_windows->formerror->setSendFinished(true);
}

void DesktopUser::showProgress(const SendProgress& progress) {
    m_windows->formerror->showProgress(progress);
}

std::optional<ProgramKind> DesktopUser::chooseProgramKind() {
    return m_windows->frmAskOpen->ask();
}

Answer DesktopUser::ask(Question question, const QString& argument) {
    const QString text = QuestionText(question, argument);
    // A question whose row is not cancellable gets the two-button form; a true answer maps to Yes
    // and anything else to No.
    if (!questionRow(question).cancellable)
        return AskQuestion(mainWindow(), text) ? Answer::Yes : Answer::No;
    QMessageBox box(QMessageBox::Question, Messages::text("SystemMSG"), text,
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, mainWindow());
    box.setDefaultButton(QMessageBox::Cancel);
    box.setEscapeButton(QMessageBox::Cancel);
    // Save maps to Yes and Discard to No. Cancel, Escape or closing the box fall to the default
    // branch and give Cancel.
    switch (box.exec()) {
    case QMessageBox::Save:
        return Answer::Yes;
    case QMessageBox::Discard:
        return Answer::No;
    default:
        return Answer::Cancel;
    }
}

QString DesktopUser::chooseFileToSave(const QString& folder) {
    // The filter lists only *.db files; a cancelled dialog gives an empty string.
    return QFileDialog::getSaveFileName(mainWindow(), QString(), folder, QStringLiteral("*.db"));
}

QString DesktopUser::chooseFileToOpen(const QString& folder, const QStringList& samples) {
    QFileDialog dialog(mainWindow(), QString(), folder, QStringLiteral("*.db"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    // The sidebar shows the folder first, then each sample path in order. value(0) gives an empty
    // string when nothing was selected.
    QList<QUrl> places{QUrl::fromLocalFile(folder)};
    for (const QString& sample : samples)
        places << QUrl::fromLocalFile(sample);
    dialog.setSidebarUrls(places);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

void DesktopUser::tell(const QString& text) {
    QMessageBox::information(mainWindow(), Messages::text("SystemMSG"), text);
}

} // namespace cross
