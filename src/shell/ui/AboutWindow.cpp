/*
 * A small modal window with the program name and version, a one-line description, the data
 * folder's path and an OK button that accepts.
 */
#include "shell/ui/AboutWindow.h"

#include "settings/DataFolder.h"
#include "settings/Localization.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace cross {

AboutWindow::AboutWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("oakfen"));
    setWindowTitle(QStringLiteral("À propos"));
    auto* name = new QLabel(
        QStringLiteral("<b>CrossDesk</b> %1").arg(QCoreApplication::applicationVersion()), this);
    name->setObjectName(QStringLiteral("Label1"));
    auto* what = new QLabel(QStringLiteral("Programmation des croix de pharmacie à LED."), this);
    what->setObjectName(QStringLiteral("Label2"));
    // The folder label is selectable and wraps, since the path can be long. Its text is set only
    // in showEvent, so it stays empty until the first show.
    auto* folder = new QLabel(this);
    m_folder = folder;
    folder->setTextInteractionFlags(Qt::TextSelectableByMouse);
    folder->setWordWrap(true);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("Button1"));
    auto* layout = new QVBoxLayout(this);
    for (QLabel* l : {name, what, folder})
        layout->addWidget(l);
    layout->addWidget(ok, 0, Qt::AlignRight);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    setMinimumWidth(360);
}

void AboutWindow::showEvent(QShowEvent* event) {
    // DataFolder::root() is read at each show, so the line always names the folder in use at that
    // moment.
    m_folder->setText(MessageText("AboutDataFolder").arg(DataFolder::root()));
    QDialog::showEvent(event);
}

} // namespace cross
