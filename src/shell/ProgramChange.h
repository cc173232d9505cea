#pragma once

#include "programs/ProgramModel.h"
#include "settings/SettingsSnapshot.h"

#include <QUndoCommand>
#include <array>
#include <functional>
#include <optional>

namespace cross {

// The programs at one moment: both programs with their date windows, the
// selected one and its current item, which of them are unsaved; for a
// change that writes settings (a restore, an opened file), the settings
// sections it writes.
struct ProgramState {
    ProgramModel model;
    std::array<bool, 2> unsaved{};
    std::optional<SettingsSnapshot> settings;
};

// One change of the programs on the run's undo stack: the state before and
// after it, put in place by `apply`. It is pushed once made, so its first
// redo does nothing.
class ProgramChange : public QUndoCommand {
  public:
    ProgramChange(const QString& name, ProgramState before, ProgramState after,
                  std::function<void(const ProgramState&)> apply);
    void undo() override;
    void redo() override;

  private:
    ProgramState m_before;
    ProgramState m_after;
    std::function<void(const ProgramState&)> m_apply;
    bool m_made = true;
};

} // namespace cross
