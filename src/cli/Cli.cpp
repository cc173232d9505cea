/*
 * Parses crossctl command lines against a registry of commands and formats their help and error
 * text. parseCommandLine reads leading global options and picks the registered command whose words
 * match the most leading arguments. It then splits the rest into options and positional arguments
 * and checks their count, returning an Invocation whose action says whether to run, show help, or
 * report its error. Context writes errors to err and gives the exit code to return, and the
 * remaining helpers turn user text into bytes or escape text for the terminal.
 */
#include "cli/Cli.h"

#include "link/Serial.h"
#include "settings/IniFile.h"
#include "settings/Localization.h"

#include <algorithm>

namespace cross::cli {

QString Args::value(const QString& name, const QString& def) const {
    const QStringList v = all(name);
    // Several occurrences keep the last, so --data-dir a --data-dir b gives b; none gives def.
    return v.isEmpty() ? def : v.last();
}

QStringList Args::all(const QString& name) const {
    QStringList v = values.values(name);
    std::reverse(v.begin(), v.end()); // QMultiHash returns the newest first
    return v;
}

int Context::usage(const QString& reason) {
    err << commandName(command) << ": " << reason << "\n";
    // The usage line joins the command's words with its argument synopsis.
    err << "usage: " << commandName(command) << ' ' << command.arguments << "\n";
    err.flush();
    return ExitUsage;
}

int Context::fail(const QString& reason) {
    err << commandName(command) << ": " << reason << "\n";
    err.flush();
    return ExitFailed;
}

void loadUserLanguage() {
    Messages::loadFrom(translationFile(currentLanguage()),
                       translationFile(QStringLiteral("ENGLISH")));
}

QString terminalSafe(const QString& text) {
    QString out;
    out.reserve(text.size());
    // toUcs4 joins surrogate pairs, so a character outside the basic plane is tested and copied as
    // one code point.
    for (const char32_t c : text.toUcs4()) {
        const QChar::Category category = QChar::category(c);
        if (c == U'\\') {
            out += QStringLiteral("\\\\");
        } else if (c == U'\n') {
            out += QStringLiteral("\\n");
        } else if (c == U'\r') {
            out += QStringLiteral("\\r");
        } else if (c == U'\t') {
            out += QStringLiteral("\\t");
        } else if (c < 0x20 || c == 0x7F) {
            out += QStringLiteral("\\x%1").arg(uint(c), 2, 16, QLatin1Char('0'));
        } else if (category == QChar::Other_Control || category == QChar::Other_Format ||
                   category == QChar::Other_Surrogate || category == QChar::Separator_Line ||
                   category == QChar::Separator_Paragraph) {
            out += QStringLiteral("\\u%1").arg(uint(c), 4, 16, QLatin1Char('0'));
        } else {
            out += QString::fromUcs4(&c, 1);
        }
    }
    return out;
}

namespace {
QList<Command>& registry() {
    // A function-local static is built on first use, so Registry::add works even when called from
    // other static initialisers.
    static QList<Command> commands;
    return commands;
}

QString quoted(const QStringList& words) {
    QStringList q;
    for (const QString& w : words)
        q << QLatin1Char('"') + w + QLatin1Char('"');
    return q.join(QLatin1Char(' '));
}

// Reads the option at tokens[*at] (and its value) into `into`, leaving *at
// on the last token used. Returns what is wrong, or an empty text.
QString readOption(const QStringList& tokens, qsizetype* at, const QList<OptionSpec>& known,
                   Args* into, const QString& kind) {
    // An = after at least one name character splits off an inline value, so --data-dir=x yields
    // name data-dir and value x.
    QString name = tokens[*at].mid(2);
    std::optional<QString> inlineValue;
    if (const qsizetype eq = name.indexOf(QLatin1Char('=')); eq > 0) {
        inlineValue = name.mid(eq + 1);
        name = name.left(eq);
    }
    const OptionSpec* option = findOption(known, name);
    if (!option)
        return QStringLiteral("unknown %1 --%2").arg(kind, name);
    // An option without a valueName is a flag and refuses an inline value.
    if (option->valueName.isEmpty()) {
        if (inlineValue)
            return QStringLiteral("--%1 takes no value").arg(name);
        into->flags << name;
        return QString();
    }
    if (inlineValue) {
        into->values.insert(name, *inlineValue);
    } else if (*at + 1 < tokens.size()) {
        into->values.insert(name, tokens[++*at]);
    } else {
        return QStringLiteral("--%1 needs %2").arg(name, option->valueName);
    }
    return QString();
}

// Why no command matches: names only the word that is wrong.
QString unknownCommand(const QStringList& words, const QList<Command>& commands) {
    // known counts the leading words that still prefix some command's words. With commands "a b"
    // and "a c", words "a d" stop at known 1 and report d as an unknown sub-command of a, with
    // choices b, c; "a" alone or "a --x" report a missing sub-command.
    qsizetype known = 0;
    while (known < words.size() && !nextCommandWords(words.mid(0, known + 1), commands).isEmpty())
        ++known;
    if (known == 0)
        return QStringLiteral("unknown command \"%1\"; see crossctl --help").arg(words.first());
    const QStringList group = words.mid(0, known);
    const QString choices = nextCommandWords(group, commands).join(QStringLiteral(", "));
    if (known == words.size() || words[known].startsWith(QLatin1Char('-')))
        return QStringLiteral("missing sub-command after \"%1\"; one of: %2")
            .arg(group.join(QLatin1Char(' ')), choices);
    return QStringLiteral("unknown sub-command \"%1\" of \"%2\"; one of: %3")
        .arg(words[known], group.join(QLatin1Char(' ')), choices);
}

// The command whose words match the most leading arguments.
const Command* findCommand(const QStringList& args, const QList<Command>& commands,
                           qsizetype* consumed) {
    const Command* best = nullptr;
    *consumed = 0;
    // The <= test skips commands no longer than the best so far, so among equal lengths the first
    // registered wins, and a command with no words never matches.
    for (const Command& c : commands) {
        if (c.words.size() > args.size() || c.words.size() <= *consumed)
            continue;
        if (std::equal(c.words.begin(), c.words.end(), args.begin())) {
            best = &c;
            *consumed = c.words.size();
        }
    }
    return best;
}

// Refuses positional arguments the command does not take.
QString checkArity(const Command& command, const Args& args, bool optionsEnded,
                   const QList<Command>& commands) {
    const qsizetype n = args.positional.size();
    const Arity a = command.arity;
    // Extra words are those past a.max: with max 1 and positionals x y, the error names "y".
    if (a.max != kUnbounded && n > a.max) {
        const QStringList extra = args.positional.mid(a.max);
        QString error = QStringLiteral("unexpected argument%1 %2")
                            .arg(extra.size() > 1 ? QStringLiteral("s") : QString(), quoted(extra));
        const bool optionLike = std::any_of(extra.begin(), extra.end(), [](const QString& w) {
            return w.startsWith(QLatin1String("--"));
        });
        // A --word among the extras gets a note only after --, the one case where it was not read
        // as an option.
        if (optionsEnded && optionLike)
            error += QStringLiteral(" (after \"--\" every word is an argument, options too)");
        // When longer commands start with these words, their next words are listed too.
        const QStringList sub = nextCommandWords(command.words, commands);
        if (!sub.isEmpty())
            error += QStringLiteral("; sub-commands of \"%1\": %2")
                         .arg(command.words.join(QLatin1Char(' ')), sub.join(QStringLiteral(", ")));
        return error;
    }
    if (n < a.min)
        return QStringLiteral("missing argument%1; expected %2")
            .arg(a.min - n > 1 ? QStringLiteral("s") : QString(), command.arguments);
    return QString();
}

} // namespace

const OptionSpec* findOption(const QList<OptionSpec>& options, const QString& name) {
    for (const OptionSpec& o : options)
        if (o.name == name)
            return &o;
    return nullptr;
}

// Collects, without duplicates and sorted, the word that follows group in each longer command; an
// empty group gives every first word.
QStringList nextCommandWords(const QStringList& group, const QList<Command>& commands) {
    QStringList words;
    for (const Command& c : commands)
        if (c.words.size() > group.size() &&
            std::equal(group.begin(), group.end(), c.words.begin()) &&
            !words.contains(c.words[group.size()]))
            words << c.words[group.size()];
    words.sort();
    return words;
}

void Registry::add(Command command) {
    registry().append(std::move(command));
}

const QList<Command>& Registry::all() {
    return registry();
}

const QList<OptionSpec>& globalOptions() {
    static const QList<OptionSpec> options{
        {"data-dir", "DIR", "folder of everything the program keeps"},
        {"trace", "", "print every byte written to and read from the sign"},
        {"help", "", "this text; COMMAND --help for a command"},
    };
    return options;
}

QString commandName(const Command& command) {
    return QStringLiteral("crossctl ") + command.words.join(QLatin1Char(' '));
}

Invocation parseCommandLine(const QStringList& arguments, const QList<Command>& commands) {
    Invocation inv;
    qsizetype i = 0;
    // Global options come only before the command; the loop ends at the first word not starting
    // with --.
    for (; i < arguments.size() && arguments[i].startsWith(QLatin1String("--")); ++i) {
        // A bare --help here shows the overview at once, ahead of any error in later words.
        if (arguments[i] == QLatin1String("--help")) {
            inv.action = Invocation::Action::Overview;
            return inv;
        }
        inv.error = readOption(arguments, &i, globalOptions(), &inv.globals,
                               QStringLiteral("global option"));
        if (!inv.error.isEmpty())
            return inv;
    }
    // A valued global option given an empty text, as in --data-dir=, is refused.
    for (const OptionSpec& o : globalOptions()) {
        if (!o.valueName.isEmpty() && inv.globals.values.contains(o.name) &&
            inv.globals.value(o.name).isEmpty()) {
            inv.error = QStringLiteral("--%1 needs %2, not an empty text").arg(o.name, o.valueName);
            return inv;
        }
    }
    const QStringList rest = arguments.mid(i);
    if (rest.isEmpty()) {
        inv.error = QStringLiteral("missing command; see crossctl --help");
        return inv;
    }
    qsizetype consumed = 0;
    inv.command = findCommand(rest, commands, &consumed);
    if (!inv.command) {
        inv.error = unknownCommand(rest, commands);
        return inv;
    }
    const QStringList tokens = rest.mid(consumed);
    // Without --, indexOf gives -1, which mid takes as to the end, so --help is looked for in
    // every token; after -- it is an ordinary argument.
    const qsizetype end = tokens.indexOf(QStringLiteral("--"));
    if (tokens.mid(0, end).contains(QStringLiteral("--help"))) {
        inv.action = Invocation::Action::Help;
        return inv;
    }
    bool optionsEnded = false;
    for (qsizetype j = 0; j < tokens.size(); ++j) {
        const QString& a = tokens[j];
        // Only the first -- ends options; a later one is kept as a positional argument.
        if (!optionsEnded && a == QLatin1String("--")) {
            optionsEnded = true;
        } else if (optionsEnded || !a.startsWith(QLatin1String("--"))) {
            inv.args.positional << a;
        } else {
            inv.error =
                readOption(tokens, &j, inv.command->options, &inv.args, QStringLiteral("option"));
            if (!inv.error.isEmpty())
                return inv;
        }
    }
    // Arity is checked after every token is read, so an unknown option is reported before a wrong
    // argument count.
    inv.error = checkArity(*inv.command, inv.args, optionsEnded, commands);
    if (inv.error.isEmpty())
        inv.action = Invocation::Action::Run;
    return inv;
}

QString overviewText(const QList<Command>& commands) {
    QString text = QStringLiteral("usage: crossctl [GLOBAL OPTIONS] COMMAND [ARGS] [OPTIONS]\n\n") +
                   QLatin1String(kAboutText) +
                   QStringLiteral("\n\nGlobal options (before the command):\n");
    for (const OptionSpec& o : globalOptions()) {
        QString head = QStringLiteral("--") + o.name;
        if (!o.valueName.isEmpty())
            head += QLatin1Char(' ') + o.valueName;
        // leftJustified pads the name column to 16 characters and never truncates a longer one.
        text += QStringLiteral("  %1 %2\n").arg(head.leftJustified(16), o.help);
    }
    text += QStringLiteral("\nCommands:\n");
    QList<Command> sorted = commands;
    std::sort(sorted.begin(), sorted.end(),
              [](const Command& a, const Command& b) { return a.words < b.words; });
    for (const Command& c : sorted)
        text +=
            QStringLiteral("  %1\n      %2\n")
                .arg((c.words.join(QLatin1Char(' ')) + QLatin1Char(' ') + c.arguments).trimmed(),
                     c.summary);
    text += QLatin1Char('\n') + QLatin1String(kExitStatusText) + QLatin1Char('\n');
    return text;
}

QString helpText(const Command& c) {
    QString text =
        QStringLiteral("usage: %1 %2\n\n%3\n").arg(commandName(c), c.arguments, c.summary);
    if (!c.options.isEmpty()) {
        text += QStringLiteral("\nOptions:\n");
        for (const OptionSpec& o : c.options) {
            QString head = QStringLiteral("--") + o.name;
            if (!o.valueName.isEmpty())
                head += QLatin1Char(' ') + o.valueName;
            text += QStringLiteral("  %1 %2\n").arg(head.leftJustified(22), o.help);
        }
    }
    if (!c.details.isEmpty())
        text += QLatin1Char('\n') + c.details + QLatin1Char('\n');
    return text;
}

// All whitespace is dropped first, so "0a 1B" reads as bytes 0A 1B, the form toHex writes. A 0x
// prefix is removed only when the whole text has an even, greater than two, length. "0x0A" gives
// one byte, "0x" alone keeps its x and fails as not a hex digit, and "0x1" fails as odd.
std::optional<QByteArray> parseHex(const QString& text, QString* error) {
    QString digits;
    for (const QChar c : text)
        if (!c.isSpace())
            digits += c;
    if (digits.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) && digits.size() > 2 &&
        digits.size() % 2 == 0)
        digits = digits.mid(2);
    if (digits.size() % 2 != 0) {
        *error = QStringLiteral("odd number of hex digits in \"%1\"").arg(text);
        return std::nullopt;
    }
    for (const QChar c : digits) {
        if (!isxdigit(c.toLatin1()) || c.unicode() > 127) {
            *error = QStringLiteral("\"%1\" is not a hex digit").arg(c);
            return std::nullopt;
        }
    }
    // By here every character is a hex digit and the count is even, so fromHex reads them all.
    return QByteArray::fromHex(digits.toLatin1());
}

QString toHex(const QByteArray& bytes) {
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

std::optional<uint8_t> parseHexByte(const QString& text, QString* error) {
    const auto bytes = parseHex(text, error);
    if (!bytes)
        return std::nullopt;
    // "0x0a" gives 10, while an empty text or "0a0b" is refused.
    if (bytes->size() != 1) {
        *error = QStringLiteral("\"%1\" is not one hex byte").arg(text);
        return std::nullopt;
    }
    return uint8_t(bytes->at(0));
}

std::optional<QByteArray> parseSerial(const QString& text, QString* error) {
    // The accepted text is returned as its Latin-1 bytes.
    if (!isValidSerial(text)) {
        *error = QStringLiteral("\"%1\" is not a display serial (10 ASCII characters, such as "
                                "LD010-0006)")
                     .arg(text);
        return std::nullopt;
    }
    return text.toLatin1();
}

} // namespace cross::cli
