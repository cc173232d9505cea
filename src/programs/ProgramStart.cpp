#include "programs/ProgramStart.h"

#include "programs/ProgramModel.h"

namespace cross {

NewProgramQuestions NewProgramQuestionsFor(const ProgramModel& model, int dutyMode,
                                           int chosenFamily) {
    const ProgramTable& table = model.programs[dutyMode == 1 ? 1 : 0];
    if (table.committed() == 0)
        return {};
    return {true, chosenFamily == table.slot[0].GBHDarray};
}

} // namespace cross
