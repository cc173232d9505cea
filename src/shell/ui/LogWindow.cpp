/*
 * Shows the run log held by the Desk in a read-only monospace view and saves it to a file. The
 * whole text is rebuilt on each show and when the bytes box is toggled, and each line the Desk
 * logs while the window is open is appended. m_shown counts lines appended since the last rebuild,
 * so the window can rebuild once the log may have dropped its oldest lines. Saving proposes a
 * time-stamped file in the data folder and leaves the writing to the Desk. The file chooser and
 * the warning box are reached through the m_chooseFile and m_tell members, and save() calls only
 * those.
 */
#include "shell/ui/LogWindow.h"

#include "link/RunLog.h"
#include "settings/DataFolder.h"
#include "settings/Localization.h"
#include "settings/ui/SpokenName.h"
#include "shell/Desk.h"

#include <QCheckBox>
#include <QDateTime>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace cross {

LogWindow::LogWindow(Desk& desk, QWidget* parent) : QDialog(parent), m_desk(desk) {
    setObjectName(QStringLiteral("frmLog"));
    setWindowTitle(QStringLiteral("Journal"));
    // m_save is created later in the constructor, but the lambda reads its text only when save()
    // runs, to use as the dialog title.
    m_chooseFile = [this](const QString& proposed) {
        return QFileDialog::getSaveFileName(this, m_save->text(), proposed,
                                            QStringLiteral("*.txt"));
    };
    m_tell = [this](const QString& text) {
        QMessageBox::warning(this, Messages::text("SystemMSG"), text);
    };

    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("redt2"));
    m_text->setReadOnly(true);
    // No wrapping and a typewriter font keep each log entry on one line.
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    SetSpokenName(m_text, "SpokenLog");
    QFont mono(QStringLiteral("Monospace"));
    mono.setStyleHint(QFont::TypeWriter);
    m_text->setFont(mono);

    m_keeps = new QLabel(this);
    m_keeps->setObjectName(QStringLiteral("lblKeeps"));
    m_keeps->setWordWrap(true);
    m_bytes = new QCheckBox(QStringLiteral("Afficher les octets"), this);
    m_bytes->setObjectName(QStringLiteral("chkBytes"));
    connect(m_bytes, &QCheckBox::toggled, this, &LogWindow::rebuild);
    m_save = new QPushButton(QStringLiteral("Enregistrer..."), this);
    m_save->setObjectName(QStringLiteral("btnSave"));
    m_save->setAutoDefault(false);
    connect(m_save, &QPushButton::clicked, this, &LogWindow::save);

    auto* bar = new QHBoxLayout;
    bar->addWidget(m_bytes);
    bar->addStretch(1);
    bar->addWidget(m_save);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text, 1);
    layout->addWidget(m_keeps);
    layout->addLayout(bar);
    resize(860, 380);

    // Lines logged from now on are appended while the window is visible.
    connect(&desk, &Desk::logged, this, &LogWindow::lineAdded);
}

void LogWindow::applyMessages() {
    // The label states how many lines the run log keeps.
    m_keeps->setText(MessageText("LogKeeps").arg(m_desk.runLog().maxLines()));
}

// Lines logged while the window was hidden were skipped, so the whole log is drawn again on show.
void LogWindow::showEvent(QShowEvent* event) {
    applyMessages();
    rebuild();
    QDialog::showEvent(event);
}

void LogWindow::rebuild() {
    QString text;
    for (const RunLogLine& line : m_desk.runLog().lines())
        text += RunLogText(line, m_bytes->isChecked()) + QLatin1Char('\n');
    // Drops the newline after the last line. An empty log leaves an empty string.
    text.chop(1);
    m_text->setPlainText(text);
    // Scrolled to the newest line.
    m_text->verticalScrollBar()->setValue(m_text->verticalScrollBar()->maximum());
    // The text now matches the log exactly, so counting starts again from zero.
    m_shown = 0;
}

void LogWindow::lineAdded(const RunLogLine& line) {
    // A closed window is filled when it is shown again.
    if (!isVisible())
        return;
    // Past the log's bound the oldest lines have gone from it: show it anew.
    if (++m_shown > m_desk.runLog().maxLines()) {
        rebuild();
        return;
    }
    m_text->appendPlainText(RunLogText(line, m_bytes->isChecked()));
}

void LogWindow::save() {
    const QString proposed = DataFolder::path(
        QStringLiteral("crossdesk-log-%1.txt")
            .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"))));
    const QString path = m_chooseFile(proposed);
    // An empty path means the user cancelled the dialog.
    if (path.isEmpty())
        return;
    // The Desk returns an empty string on success, or an error text that is shown in a warning
    // box.
    if (const QString error = m_desk.saveRunLog(path, m_bytes->isChecked()); !error.isEmpty())
        m_tell(error);
}

} // namespace cross
