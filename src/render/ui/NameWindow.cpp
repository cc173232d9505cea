/*
 * A dialog with one numbered line edit per named animation, laid out in columns of 15. load fills
 * the fields from the settings file. OK saves the fields, announces the names through namesSaved
 * only if the save succeeded, and closes the dialog either way.
 */
#include "render/ui/NameWindow.h"

#include "render/AnimationNames.h"
#include "settings/IniFile.h"
#include "settings/ui/SpokenName.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace cross {

NameWindow::NameWindow(QString settingsPath, QWidget* parent)
    : QDialog(parent), m_settingsPath(std::move(settingsPath)) {
    setObjectName(QStringLiteral("nameForm"));
    setWindowTitle(QStringLiteral("Noms des animations"));
    auto* grid = new QGridLayout(this);
    constexpr int kRows = 15;
    for (int i = 0; i < kNamedAnimations; ++i) {
        auto* label = new QLabel(QString::number(i + 1), this);
        auto* field = new QLineEdit(this);
        field->setObjectName(QStringLiteral("Edit%1").arg(i + 1));
        SetSpokenName(field, "SpokenAnimationNumber", i + 1);
        label->setBuddy(field);
        // Field i goes to row i % 15 of column pair (i / 15) * 2. For example, i = 15 starts the
        // second label/field pair at row 0.
        const int row = i % kRows, col = (i / kRows) * 2;
        grid->addWidget(label, row, col);
        grid->addWidget(field, row, col + 1);
        m_fields << field;
    }
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("Button1"));
    // OK sits on the row below the fifteen field rows and spans four grid columns, which is two
    // label/field pairs.
    grid->addWidget(ok, kRows, 0, 1, 4);
    connect(ok, &QPushButton::clicked, this, &NameWindow::okClick);
}

void NameWindow::load() {
    const QStringList names = ReadAnimationNames(IniDocument::load(m_settingsPath));
    for (int i = 0; i < m_fields.size(); ++i)
        m_fields[i]->setText(names.value(i));
}

QStringList NameWindow::names() const {
    QStringList out;
    for (const QLineEdit* f : m_fields)
        out << f->text();
    return out;
}

void NameWindow::okClick() {
    if (SaveAnimationNames(m_settingsPath, names()))
        emit namesSaved(names());
    // Accepting happens whether or not the save succeeded.
    accept();
}

} // namespace cross
