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

enum Exit { ExitOk = 0, ExitFailed = 1, ExitUsage = 2 };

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

struct Command {
    QStringList words; // e.g. {"frame", "service"}
    QString arguments; // usage text after the words
    QString summary;
    QList<OptionSpec> options;
    Handler run;
    bool draws = false; // needs a QGuiApplication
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

// Hex input: pairs of hex digits, blanks allowed.
std::optional<QByteArray> parseHex(const QString& text, QString* error);
// Hex output: upper-case two-digit bytes separated by single spaces.
QString toHex(const QByteArray& bytes);
// One hex byte such as "E4" or "0xE4".
std::optional<uint8_t> parseHexByte(const QString& text, QString* error);
// A display serial: 10 ASCII characters.
std::optional<QByteArray> parseSerial(const QString& text, QString* error);

} // namespace cross::cli
