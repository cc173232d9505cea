#pragma once

#include <QString>
#include <array>
#include <string_view>

namespace cross {

// The questions the run asks its user, each a message box captioned with
// the `SystemMSG` message, question icon, the safe answer preselected.
enum class Question {
    SaveBeforeSending,   // "Savehint": yes or no
    SendNow,             // "Sendhint": yes or no
    DeleteAllItems,      // "DeleteALL": yes or no
    SaveBeforeReplacing, // "AskSavetext": save, do not save, or cancel
    SaveBeforeClosing,   // "AskSaveClose" (%1 the program's name): save, do not save, or cancel
};

// Yes (save), no (do not save), or cancel: the box closed without an
// answer, which a yes/no question takes as "no".
enum class Answer { Yes, No, Cancel };

struct QuestionRow {
    Question question;
    std::string_view key; // the translated message
    bool cancellable;     // a third button "Cancel"
};
inline constexpr std::array kQuestions{
    QuestionRow{Question::SaveBeforeSending, "Savehint", false},
    QuestionRow{Question::SendNow, "Sendhint", false},
    QuestionRow{Question::DeleteAllItems, "DeleteALL", false},
    QuestionRow{Question::SaveBeforeReplacing, "AskSavetext", true},
    QuestionRow{Question::SaveBeforeClosing, "AskSaveClose", true},
};

const QuestionRow& questionRow(Question question);
// The question in the language in force; `argument` fills "%1".
QString QuestionText(Question question, const QString& argument = QString());

} // namespace cross
