/*
 * Undo command that swaps whole program states through `apply`; QUndoStack::push calls redo, and
 * that first call is skipped because the change was already made.
 */
#include "shell/ProgramChange.h"

namespace cross {

ProgramChange::ProgramChange(const QString& name, ProgramState before, ProgramState after,
                             std::function<void(const ProgramState&)> apply)
    : QUndoCommand(name), m_before(std::move(before)), m_after(std::move(after)),
      m_apply(std::move(apply)) {}

void ProgramChange::undo() {
    m_apply(m_before);
}

void ProgramChange::redo() {
    if (m_made) {
        m_made = false;
        return;
    }
    m_apply(m_after);
}

} // namespace cross
