/*
 * Finds a question's message key and translates it. An unknown question falls back to the first
 * row. The argument fills the text only when it contains "%1".
 */
#include "send/Questions.h"

#include "settings/Localization.h"

namespace cross {

const QuestionRow& questionRow(Question question) {
    for (const QuestionRow& row : kQuestions)
        if (row.question == question)
            return row;
    return kQuestions.front();
}

QString QuestionText(Question question, const QString& argument) {
    const QString text = MessageText(questionRow(question).key);
    return text.contains(QLatin1String("%1")) ? text.arg(argument) : text;
}

} // namespace cross
