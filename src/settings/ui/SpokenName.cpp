/*
 * Keeps a message key and a number as dynamic properties on each control and turns them into its
 * accessible name, so ApplySpokenNames can rebuild every name after the messages change.
 */
#include "settings/ui/SpokenName.h"

#include "settings/Localization.h"

#include <QByteArray>
#include <QVariant>
#include <QWidget>

namespace cross {

namespace {

constexpr char kKeyProperty[] = "spokenNameKey";
constexpr char kNumberProperty[] = "spokenNameNumber";

void speak(QWidget* control) {
    const QByteArray key = control->property(kKeyProperty).toByteArray();
    if (key.isEmpty())
        return;
    QString name = Messages::text(std::string_view(key.constData(), size_t(key.size())));
    // Before the messages are loaded there is nothing to say yet.
    if (name.isEmpty())
        return;
    // A missing number property reads as zero, so the %1 stays unfilled; with a message "Port %1"
    // and number 2 the name becomes "Port 2".
    if (const int number = control->property(kNumberProperty).toInt(); number > 0)
        name = name.arg(number);
    control->setAccessibleName(name);
}

} // namespace

void SetSpokenName(QWidget* control, std::string_view messageKey, int number) {
    control->setProperty(kKeyProperty, QByteArray(messageKey.data(), qsizetype(messageKey.size())));
    control->setProperty(kNumberProperty, number);
    speak(control);
}

void ApplySpokenNames(QWidget* window) {
    speak(window);
    for (QWidget* w : window->findChildren<QWidget*>())
        speak(w);
}

} // namespace cross
