#pragma once

#include "programs/ProgramKind.h"

namespace cross {

class ProgramModel;

// What starting a new program asks before the old items of that program go:
// whether to save them first, and whether to confirm their deletion (not
// when the chosen displays are of another family than the program's first
// item: those items could not be sent to them anyway).
struct NewProgramQuestions {
    bool askSave = false;
    bool askDelete = false;
};
NewProgramQuestions NewProgramQuestionsFor(const ProgramModel& model, ProgramKind kind,
                                           int chosenFamily);

} // namespace cross
