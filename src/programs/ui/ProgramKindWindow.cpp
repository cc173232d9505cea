/*
 * A small modal question with two buttons: each button records its program kind and accepts the
 * dialog, and `ask` returns whatever was recorded.
 */
#include "programs/ui/ProgramKindWindow.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace cross {

ProgramKindWindow::ProgramKindWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmAskOpen"));
    setWindowTitle(QStringLiteral("Ouvrir un programme"));
    auto* normal = new QPushButton(QStringLiteral("CREER UN NOUVEAU PROGRAMME"), this);
    normal->setObjectName(QStringLiteral("btn1"));
    auto* duty = new QPushButton(QStringLiteral("CREER UN PROGRAMME DE GARDE"), this);
    duty->setObjectName(QStringLiteral("btn2"));
    for (QPushButton* b : {normal, duty}) {
        b->setMinimumHeight(40);
        b->setAutoDefault(false);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(normal);
    layout->addWidget(duty);
    connect(normal, &QPushButton::clicked, this, [this] {
        m_kind = ProgramKind::Normal;
        accept();
    });
    connect(duty, &QPushButton::clicked, this, [this] {
        m_kind = ProgramKind::Duty;
        accept();
    });
    // Only the width is fixed; the height follows the two 40-pixel buttons.
    setFixedWidth(340);
}

std::optional<ProgramKind> ProgramKindWindow::ask() {
    // The answer is cleared before each showing, so closing the window (for example with Escape)
    // returns no answer rather than the previous one.
    m_kind.reset();
    exec();
    return m_kind;
}

} // namespace cross
