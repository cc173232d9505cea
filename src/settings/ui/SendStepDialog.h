#pragma once

#include <QDialog>

namespace cross {

// A window that takes part in a send (brightness chooser, opening hours,
// special days): showing it marks it as not validated; its validating
// button closes it and emits validated(); closing it in any other way
// while the mark is set emits sendCancelled(), which stops the send in
// progress.
class SendStepDialog : public QDialog {
    Q_OBJECT
  public:
    using QDialog::QDialog;

  signals:
    void validated();
    void sendCancelled();

  protected:
    // The validating button, after the model has validated.
    void validate();
    // The model's close: true when the window was still not validated.
    virtual bool formClose() = 0;
    void done(int result) override;
};

} // namespace cross
