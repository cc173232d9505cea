#pragma once

#include "common/ProgramKind.h"

#include <QDialog>
#include <optional>

namespace cross {

// The program-kind question (`TfrmAskOpen`) before a saved program is
// opened: the normal program or the duty program. Closing the window
// without an answer (Escape) opens nothing.
class TfrmAskOpen : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmAskOpen(QWidget* parent = nullptr);
    // Shows the window modally and returns the answer; none when it was
    // closed without one.
    std::optional<ProgramKind> ask();

  private:
    std::optional<ProgramKind> m_kind;
};

} // namespace cross
