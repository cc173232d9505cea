/*
 * Lets the user pick one of the widget styles the style factory knows and keeps the choice under
 * the skin key of the settings file. The constructor only builds the list and the OK button, so
 * load() must run before showing to fill the list and select the stored style, or the running one
 * when none is stored. OK writes the selected name, applies it at once through ApplyStoredSkin,
 * then closes the dialog.
 */
#include "settings/ui/SkinWindow.h"

#include "settings/IniFile.h"
#include "settings/SettingsKeys.h"
#include "settings/ui/SpokenName.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QVBoxLayout>

namespace cross {

SkinWindow::SkinWindow(QString settingsPath, QWidget* parent)
    : QDialog(parent), m_settingsPath(std::move(settingsPath)) {
    setObjectName(QStringLiteral("sknForm"));
    setWindowTitle(QStringLiteral("Apparence"));
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("ListBox1"));
    SetSpokenName(m_list, "SpokenAppearance");
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("Button1"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addWidget(ok);
    connect(ok, &QPushButton::clicked, this, &SkinWindow::okClick);
    resize(220, 240);
}

void SkinWindow::load() {
    m_list->clear();
    m_list->addItems(QStyleFactory::keys());
    const QString stored = settingText(IniDocument::load(m_settingsPath), kSkin, "skin");
    // Names are matched without regard to case; when no entry matches, this loop selects no row.
    const QString active = stored.isEmpty() ? QApplication::style()->name() : stored;
    for (int i = 0; i < m_list->count(); ++i)
        if (m_list->item(i)->text().compare(active, Qt::CaseInsensitive) == 0)
            m_list->setCurrentRow(i);
}

void SkinWindow::okClick() {
    // With no row selected, nothing is written and the current style stays.
    if (QListWidgetItem* item = m_list->currentItem()) {
        IniFile(m_settingsPath).writeString(qs(kSkin), QStringLiteral("skin"), item->text());
        ApplyStoredSkin(m_settingsPath);
    }
    accept();
}

void ApplyStoredSkin(const QString& settingsPath) {
    const QString skin = settingText(IniDocument::load(settingsPath), kSkin, "skin");
    // The check against the factory's keys keeps an empty or unknown stored name from replacing
    // the running style.
    if (!skin.isEmpty() && QStyleFactory::keys().contains(skin, Qt::CaseInsensitive))
        QApplication::setStyle(skin);
}

} // namespace cross
