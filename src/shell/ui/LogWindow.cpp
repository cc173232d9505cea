#include "shell/ui/LogWindow.h"

#include <QDateTime>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace cross {

namespace {
constexpr int kMaxLines = 5000;
}

LogWindow::LogWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmLog"));
    setWindowTitle(QStringLiteral("Journal"));
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("redt2"));
    m_text->setReadOnly(true);
    m_text->setMaximumBlockCount(kMaxLines);
    m_text->setAccessibleName(QStringLiteral("Log"));
    QFont mono(QStringLiteral("Monospace"));
    mono.setStyleHint(QFont::TypeWriter);
    m_text->setFont(mono);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    resize(560, 320);
}

void LogWindow::append(const QString& line) {
    m_text->appendPlainText(QDateTime::currentDateTime().toString(QStringLiteral("HH:mm:ss.zzz ")) +
                            line);
}

} // namespace cross
