#pragma once

// The desktop program's user with the real windows of a send, but questions,
// file dialogs and messages answered by the test.
#include "shell/ui/DesktopUser.h"
#include "shell/ui/DesktopWindows.h"

#include <QStringList>
#include <functional>
#include <memory>

namespace crosstest {

struct AnsweringUser : cross::DesktopUser {
    // The answer to every question, unless `onAsk` answers.
    cross::Answer answer = cross::Answer::Yes;
    std::function<cross::Answer(cross::Question)> onAsk;
    // What the save and open dialogs return.
    QString chosen;

    QStringList asked; // the questions, as shown
    QList<cross::Question> questions;
    QStringList told;
    QStringList offeredSamples; // the sample folders the last open dialog offered

    cross::Answer ask(cross::Question question, const QString& argument) override {
        asked << cross::QuestionText(question, argument);
        questions << question;
        return onAsk ? onAsk(question) : answer;
    }
    QString chooseFileToSave(const QString&) override { return chosen; }
    QString chooseFileToOpen(const QString&, const QStringList& samples) override {
        offeredSamples = samples;
        return chosen;
    }
    void tell(const QString& text) override { told << text; }
};

// The desktop program's windows over a run whose user is an AnsweringUser.
struct AnsweredWindows {
    AnsweredWindows() : windows(std::make_unique<AnsweringUser>()) {}
    AnsweringUser& user() { return static_cast<AnsweringUser&>(windows.user()); }
    cross::DesktopWindows windows;
};

} // namespace crosstest
