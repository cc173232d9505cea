#pragma once

#include "programs/ProgramKind.h"

#include <QDialog>

namespace cross {

// The program-kind question (`TfrmAskOpen`) before a saved program is
// opened: the normal program, or the duty program (also when the window is
// closed without an answer).
class TfrmAskOpen : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmAskOpen(QWidget* parent = nullptr);
    ProgramKind kind() const { return m_kind; }
    // Shows the window modally and returns the answer.
    ProgramKind ask();

  private:
    ProgramKind m_kind = ProgramKind::Duty;
};

} // namespace cross
