/*
 * Builds yes/no group boxes and later relabels them from the YES_NO message. YesNoChoice marks
 * each box with a property, which is how ApplyYesNoCaptions tells these boxes from the window's
 * other group boxes. It replaces the two captions only where the language uses them, but always
 * rebuilds each button's accessible name from the box title and its caption.
 */
#include "settings/ui/YesNoChoice.h"

#include "settings/Localization.h"
#include "settings/ui/WindowTranslator.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>

namespace cross {

namespace {
const char* const kYesNoProperty = "yesNoChoice";
}

QGroupBox* YesNoChoice(const QString& name, const QString& title, QButtonGroup** group,
                       QWidget* parent) {
    auto* box = new QGroupBox(title, parent);
    box->setObjectName(name);
    box->setProperty(kYesNoProperty, true);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(4, 0, 4, 2);
    *group = new QButtonGroup(box);
    for (int i = 0; i < 2; ++i) {
        // The first button gets id 0 and the yes caption later; ApplyYesNoCaptions relies on this
        // order.
        auto* radio = new QRadioButton(i == 0 ? QStringLiteral("OUI") : QStringLiteral("NON"), box);
        (*group)->addButton(radio, i);
        layout->addWidget(radio);
    }
    return box;
}

void ApplyYesNoCaptions(QWidget* window, const QString& language) {
    const auto [yes, no] = yesNoCaptions(Messages::text("YES_NO"));
    // Without a yes caption or in a language not using YES_NO, captions stay as they are;
    // accessible names are still rebuilt below.
    const bool apply = languageUsesYesNo(language) && !yes.isEmpty();
    for (QGroupBox* box : window->findChildren<QGroupBox*>()) {
        if (!box->property(kYesNoProperty).toBool())
            continue;
        const QList<QRadioButton*> radios = box->findChildren<QRadioButton*>();
        for (int i = 0; i < radios.size() && i < 2; ++i) {
            if (apply)
                radios[i]->setText(i == 0 ? yes : no);
            radios[i]->setAccessibleName(withoutMnemonic(box->title()) + QLatin1Char(' ') +
                                         withoutMnemonic(radios[i]->text()));
        }
    }
}

} // namespace cross
