/*
 * Shows a modal yes/no question box captioned by the SystemMSG message and returns whether Yes was
 * chosen.
 */
#include "settings/ui/Question.h"

#include "settings/Localization.h"

#include <QMessageBox>

namespace cross {

bool AskQuestion(QWidget* parent, const QString& question) {
    QMessageBox box(QMessageBox::Question, Messages::text("SystemMSG"), question,
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

} // namespace cross
