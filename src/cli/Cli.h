#pragma once

#include <QByteArray>
#include <QList>
#include <QMultiHash>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <functional>
#include <optional>

namespace cross::cli {

// ExitCancelled: an interrupt (Ctrl+C, SIGTERM) stopped a send, as shells
// report a command ended by SIGINT.
enum Exit { ExitOk = 0, ExitFailed = 1, ExitUsage = 2, ExitCancelled = 130 };

struct OptionSpec {
    QString name;      // without the leading dashes
    QString valueName; // empty for a flag
    QString help;
};

// What a command receives: its positional arguments and its options.
class Args {
  public:
    QStringList positional;
    QMultiHash<QString, QString> values; // option name -> each value given
    QStringList flags;

    bool has(const QString& name) const { return flags.contains(name) || values.contains(name); }
    QString value(const QString& name, const QString& def = QString()) const;
    QStringList all(const QString& name) const;
};

struct Context;
using Handler = std::function<int(Context&)>;

// How many positional arguments a command takes; the parser refuses the
// rest before the command runs, so a typo never reaches the sign.
inline constexpr int kUnbounded = -1;
struct Arity {
    int min = 0;
    int max = 0; // kUnbounded: any number
};

struct Command {
    QStringList words; // e.g. {"frame", "service"}
    QString arguments; // usage text after the words
    QString summary;
    QList<OptionSpec> options;
    Handler run;
    bool draws = false; // needs a QGuiApplication
    Arity arity{};
    QString details{}; // further help text, printed after the options
};

struct Context {
    const Command& command;
    Args args;
    QTextStream& out;
    QTextStream& err;

    // Prints a usage error with its reason and returns ExitUsage.
    int usage(const QString& reason);
    // Prints a failure and returns ExitFailed.
    int fail(const QString& reason);
};

// Commands register themselves from their own files.
class Registry {
  public:
    static void add(Command command);
    static const QList<Command>& all();
};

struct Register {
    explicit Register(Command command) { Registry::add(std::move(command)); }
};

// Text from a file, fit for a terminal: control characters, line breaks
// and invisible format characters (which could move the cursor, clear the
// screen or reorder what follows) become escapes such as "\n", "\x1b" or
// "\u202e"; a backslash becomes "\\".
QString terminalSafe(const QString& text);

// Loads the messages of the data folder's language, English standing in for
// what it lacks: what crossctl says comes from the same files as the windows.
void loadUserLanguage();

// The options that stand before the command.
const QList<OptionSpec>& globalOptions();

// What a command line asks for.
struct Invocation {
    enum class Action {
        Run,      // run `command` with `args`
        Overview, // print the list of commands
        Help,     // print the help of `command`
        Usage,    // refuse: `error` says why (`command` when one was recognised)
    };
    Action action = Action::Usage;
    const Command* command = nullptr;
    Args globals; // the global options given
    Args args;
    QString error;
};

// The option of that name (without dashes), or null.
const OptionSpec* findOption(const QList<OptionSpec>& options, const QString& name);
// The words that follow `group` in some command, sorted, without repeats.
QStringList nextCommandWords(const QStringList& group, const QList<Command>& commands);

// Parses the arguments after the program name against the commands.
Invocation parseCommandLine(const QStringList& arguments, const QList<Command>& commands);

// What crossctl is, how its command line reads, and its exit status: the
// paragraphs `crossctl --help` and the manual page share.
inline constexpr char kAboutText[] =
    "Configures the cross-shaped LED signs of pharmacies through their USB radio\n"
    "transmitter (a serial port), from scripts; tests them, and plays a sign\n"
    "(simulate). Global options come before the command, the command's options\n"
    "anywhere after it; \"--\" ends the options.";
inline constexpr char kExitStatusText[] =
    "Exit status: 0 success, 1 the operation failed (the sign did not answer, a file\n"
    "could not be read or written), 2 usage error (nothing was done).";

QString overviewText(const QList<Command>& commands);
QString helpText(const Command& command);
// "crossctl WORDS" of a command, the prefix of its messages.
QString commandName(const Command& command);

// Hex input: pairs of hex digits, blanks allowed.
std::optional<QByteArray> parseHex(const QString& text, QString* error);
// Hex output: upper-case two-digit bytes separated by single spaces.
QString toHex(const QByteArray& bytes);
// One hex byte such as "E4" or "0xE4".
std::optional<uint8_t> parseHexByte(const QString& text, QString* error);
// A display serial: 10 ASCII characters.
std::optional<QByteArray> parseSerial(const QString& text, QString* error);

} // namespace cross::cli
