#include "shell/ui/AboutWindow.h"

#include "settings/DataFolder.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace cross {

AboutWindow::AboutWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("oakfen"));
    setWindowTitle(QStringLiteral("A propos"));
    auto* name = new QLabel(
        QStringLiteral("<b>CrossDesk</b> %1").arg(QCoreApplication::applicationVersion()), this);
    name->setObjectName(QStringLiteral("Label1"));
    auto* what = new QLabel(QStringLiteral("Programmation des croix de pharmacie à LED."), this);
    what->setObjectName(QStringLiteral("Label2"));
    auto* folder =
        new QLabel(QStringLiteral("Dossier des données : %1").arg(DataFolder::root()), this);
    folder->setObjectName(QStringLiteral("Label3"));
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

} // namespace cross
