/*
 * Decides what starting a new program asks. An empty program asks nothing. Otherwise saving is
 * offered, and deletion is confirmed only when the chosen family matches the first item's.
 */
#include "programs/ProgramStart.h"

#include "programs/ProgramModel.h"

namespace cross {

NewProgramQuestions NewProgramQuestionsFor(const ProgramModel& model, ProgramKind kind,
                                           int chosenFamily) {
    const ProgramTable& table = model.programs[size_t(kind)];
    if (table.committed() == 0)
        return {};
    return {true, chosenFamily == table.slot[0].GBHDarray};
}

} // namespace cross
