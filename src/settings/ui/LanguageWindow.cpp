#include "settings/ui/LanguageWindow.h"

#include "settings/DataFolder.h"
#include "settings/IniFile.h"
#include "settings/Localization.h"
#include "settings/SettingsKeys.h"
#include "settings/ui/FullTranslation.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace cross {

LanguageWindow::LanguageWindow(const QString& settingsPath, QWidget* parent)
    : QDialog(parent), m_settingsPath(settingsPath) {
    setObjectName(QStringLiteral("languageForm"));
    setWindowTitle(QStringLiteral("Language"));

    m_combo = new QComboBox(this);
    m_combo->setObjectName(QStringLiteral("languagecombobox"));
    // Editable only so that it can show a name without a file; typing is
    // discarded.
    m_combo->setEditable(true);
    m_combo->lineEdit()->setReadOnly(true);
    m_combo->setInsertPolicy(QComboBox::NoInsert);
    m_combo->setMinimumContentsLength(16);
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("Button1"));
    connect(m_combo, &QComboBox::currentTextChanged, this,
            [this](const QString& t) { m_ok->setEnabled(!t.isEmpty()); });
    connect(m_ok, &QPushButton::clicked, this, &LanguageWindow::applyChoice);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_combo, 1);
    layout->addWidget(m_ok);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The template export listens to the whole program, not only to this
    // (mostly hidden) window.
    qApp->installEventFilter(this);
}

LanguageWindow::LanguageWindow(QWidget* parent)
    : LanguageWindow(DataFolder::settingsFile(), parent) {}

LanguageWindow::~LanguageWindow() {
    qApp->removeEventFilter(this);
}

void LanguageWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    m_combo->clear();
    m_combo->addItems(availableLanguages());
    // The language in force, else the settings', else the design's.
    QString current = Messages::language();
    if (current.isEmpty())
        current =
            IniDocument::load(m_settingsPath).readString(qs(kLanguage), QStringLiteral("Language"));
    m_combo->setEditText(current.isEmpty() ? QStringLiteral("FRANCAIS") : current);
    m_ok->setEnabled(!m_combo->currentText().isEmpty());
}

void LanguageWindow::applyChoice() {
    const QString language = m_combo->currentText();
    if (language.isEmpty())
        return;
    TranslateAllWindows(language);
    IniFile(m_settingsPath).writeString(qs(kLanguage), QStringLiteral("Language"), language);
    accept();
    emit languageChosen(language);
}

bool LanguageWindow::exportTemplate() {
    return cross::exportTemplate(DataFolder::path(QStringLiteral("example.ini")),
                                 collectAllWindowTexts());
}

bool LanguageWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The first widget that gets the key takes it, so parents and the
        // platform window never see it a second time.
        if (key->key() == Qt::Key_0 && (key->modifiers() & Qt::ControlModifier) &&
            watched->isWidgetType()) {
            exportTemplate();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace cross
