#pragma once

#include "cli/Cli.h"

#include <functional>

namespace cross::cli {

// What the shell offers for the word being completed: words from crossctl
// (commands, options, choices, display serials), or the shell's own file or
// folder names.
struct Completion {
    enum class Kind { Words, Files, Folders };
    Kind kind = Kind::Words;
    QStringList words;
};

// The known display serials of the data folder that `--data-dir` names
// (empty: the usual data folder).
using SerialLister = std::function<QStringList(const QString& dataDir)>;

// Completes word `index` of `words`, the words after "crossctl" as typed so
// far (the last may be cut short). The shell filters by what is typed.
Completion completeCommandLine(const QStringList& words, qsizetype index,
                               const QList<Command>& commands, const SerialLister& serials);

// The answer of `crossctl --complete INDEX WORD...` for the completion
// scripts: the kind ("words", "files" or "folders") on the first line, then
// one word a line.
QString completionReply(const Completion& completion);

} // namespace cross::cli
