#include "cli/Completion.h"

#include <algorithm>

namespace cross::cli {

namespace {

const QString kHelpOption = QStringLiteral("--help");

// The option a word names ("--port" or "--port=/dev/x"), or null.
const OptionSpec* optionOf(const QString& word, const QList<OptionSpec>& options) {
    return findOption(options, word.mid(2).section(QLatin1Char('='), 0, 0));
}

// Whether the next word is the value of the option `word` names.
bool takesNextWord(const QString& word, const OptionSpec* option) {
    return option && !option->valueName.isEmpty() && !word.contains(QLatin1Char('='));
}

QStringList optionWords(const QList<OptionSpec>& options) {
    QStringList words;
    for (const OptionSpec& o : options)
        words << QStringLiteral("--") + o.name;
    if (!words.contains(kHelpOption))
        words << kHelpOption; // every command has it
    return words;
}

// What a placeholder of the help texts asks for: "FP|GB|HD|BC" one of its
// choices, "S" or "SERIAL" a display serial, "DIR" a folder, "DEVICE",
// "FILE" or a name with an extension ("OUT.db") a file; anything else (a
// number, a text) nothing.
Completion placeholderCompletion(QString name, const QString& dataDir,
                                 const SerialLister& serials) {
    name.remove(QLatin1Char('[')).remove(QLatin1Char(']')).remove(QStringLiteral("..."));
    if (name.contains(QLatin1Char('|')))
        return {Completion::Kind::Words, name.split(QLatin1Char('|'), Qt::SkipEmptyParts)};
    if (name == QLatin1String("S") || name == QLatin1String("SERIAL"))
        return {Completion::Kind::Words, serials ? serials(dataDir) : QStringList()};
    if (name == QLatin1String("DIR"))
        return {Completion::Kind::Folders, {}};
    if (name == QLatin1String("DEVICE") || name.contains(QLatin1String("FILE")) ||
        name.contains(QLatin1Char('.')))
        return {Completion::Kind::Files, {}};
    return {};
}

// The positional placeholders of a usage text: "PROGRAM.json OUT.db [--duty]
// [--family FP|GB|HD|BC]" gives "PROGRAM.json" and "OUT.db"; an option's
// value is not one.
QStringList positionalPlaceholders(const QString& arguments) {
    QStringList names;
    bool optionValueNext = false;
    for (const QString& token : arguments.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (optionValueNext) {
            optionValueNext = false;
            continue;
        }
        const QString bare = QString(token).remove(QLatin1Char('['));
        if (bare.startsWith(QLatin1String("--"))) {
            optionValueNext = !bare.contains(QLatin1Char(']'));
            continue;
        }
        names << token;
    }
    return names;
}

const Command* exactCommand(const QStringList& group, const QList<Command>& commands) {
    for (const Command& c : commands)
        if (c.words == group)
            return &c;
    return nullptr;
}

} // namespace

Completion completeCommandLine(const QStringList& words, qsizetype index,
                               const QList<Command>& commands, const SerialLister& serials) {
    index = std::clamp<qsizetype>(index, 0, words.size()); // past the end: a new word
    const QString current = words.value(index);
    const auto dashed = [&] { return current.startsWith(QLatin1Char('-')); };

    // The global options, before the command.
    QString dataDir;
    qsizetype i = 0;
    for (; i < index && words[i].startsWith(QLatin1String("--")); ++i) {
        const OptionSpec* o = optionOf(words[i], globalOptions());
        const bool next = takesNextWord(words[i], o);
        const QString value = next ? words.value(i + 1) : words[i].section(QLatin1Char('='), 1);
        if (o && o->name == QLatin1String("data-dir"))
            dataDir = value;
        if (next && i + 1 == index)
            return placeholderCompletion(o->valueName, dataDir, serials);
        if (next)
            ++i;
    }
    if (i == index)
        return {Completion::Kind::Words,
                dashed() ? optionWords(globalOptions()) : nextCommandWords({}, commands)};

    // The command's words: the longest run that names a command.
    QStringList group;
    const Command* command = nullptr;
    qsizetype commandEnd = i;
    while (i < index && nextCommandWords(group, commands).contains(words[i])) {
        group << words[i++];
        if (const Command* c = exactCommand(group, commands)) {
            command = c;
            commandEnd = i;
        }
    }
    if (!command)
        return {Completion::Kind::Words,
                i == index ? nextCommandWords(group, commands) : QStringList()};

    // After it: options with their values, and the arguments.
    qsizetype position = 0;
    bool optionsEnded = false;
    for (qsizetype j = commandEnd; j < index; ++j) {
        const QString& w = words[j];
        if (!optionsEnded && w == QLatin1String("--")) {
            optionsEnded = true;
        } else if (!optionsEnded && w.startsWith(QLatin1String("--"))) {
            const OptionSpec* o = optionOf(w, command->options);
            if (takesNextWord(w, o)) {
                if (j + 1 == index)
                    return placeholderCompletion(o->valueName, dataDir, serials);
                ++j;
            }
        } else {
            ++position;
        }
    }
    if (!optionsEnded && dashed())
        return {Completion::Kind::Words, optionWords(command->options)};
    // Right after the command its sub-commands come first.
    if (position == 0 && commandEnd == index) {
        const QStringList sub = nextCommandWords(group, commands);
        if (!sub.isEmpty())
            return {Completion::Kind::Words, sub};
    }
    const QStringList placeholders = positionalPlaceholders(command->arguments);
    if (placeholders.isEmpty())
        return {};
    if (position < placeholders.size())
        return placeholderCompletion(placeholders[position], dataDir, serials);
    if (placeholders.last().endsWith(QLatin1String("...")))
        return placeholderCompletion(placeholders.last(), dataDir, serials);
    return {};
}

QString completionReply(const Completion& completion) {
    QString reply;
    switch (completion.kind) {
    case Completion::Kind::Words:
        reply = QStringLiteral("words\n");
        break;
    case Completion::Kind::Files:
        reply = QStringLiteral("files\n");
        break;
    case Completion::Kind::Folders:
        reply = QStringLiteral("folders\n");
        break;
    }
    for (const QString& w : completion.words)
        reply += w + QLatin1Char('\n');
    return reply;
}

} // namespace cross::cli
