/*
 * Closes the dialog, emitting validated after acceptance, or sendCancelled after closing when
 * formClose() returned true.
 */
#include "settings/ui/SendStepDialog.h"

namespace cross {

void SendStepDialog::validate() {
    accept();
    emit validated();
}

void SendStepDialog::done(int result) {
    const bool cancel = formClose();
    QDialog::done(result);
    if (cancel)
        emit sendCancelled();
}

} // namespace cross
