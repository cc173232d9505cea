// crossctl: scripting, diagnostics and the sign simulator.
#include "cli/Cli.h"
#include "link/LinkLog.h"
#include "settings/DataFolder.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <memory>

using namespace cross::cli;

namespace {

QTextStream& out() {
    static QTextStream s(stdout);
    return s;
}
QTextStream& err() {
    static QTextStream s(stderr);
    return s;
}

void printOverview() {
    out() << "usage: crossctl [--data-dir DIR] [--trace] COMMAND [ARGS] [OPTIONS]\n\n"
          << "Global options (before the command):\n"
          << "  --data-dir DIR   folder of everything the program keeps\n"
          << "  --trace          print every byte written to and read from the sign\n"
          << "  --help           this text; COMMAND --help for a command\n\n"
          << "Commands:\n";
    QList<Command> commands = Registry::all();
    std::sort(commands.begin(), commands.end(),
              [](const Command& a, const Command& b) { return a.words < b.words; });
    for (const Command& c : commands)
        out() << "  " << (c.words.join(QLatin1Char(' ')) + QLatin1Char(' ') + c.arguments).trimmed()
              << "\n      " << c.summary << "\n";
    out().flush();
}

void printHelp(const Command& c) {
    out() << "usage: crossctl " << c.words.join(QLatin1Char(' ')) << ' ' << c.arguments << "\n\n"
          << c.summary << "\n";
    if (!c.options.isEmpty()) {
        out() << "\nOptions:\n";
        for (const OptionSpec& o : c.options) {
            QString head = QStringLiteral("--") + o.name;
            if (!o.valueName.isEmpty())
                head += QLatin1Char(' ') + o.valueName;
            out() << "  " << head.leftJustified(22) << ' ' << o.help << "\n";
        }
    }
    out().flush();
}

// The command whose words match the most leading arguments.
const Command* findCommand(const QStringList& args, int* consumed) {
    const Command* best = nullptr;
    *consumed = 0;
    for (const Command& c : Registry::all()) {
        if (c.words.size() > args.size() || c.words.size() <= *consumed)
            continue;
        if (std::equal(c.words.begin(), c.words.end(), args.begin())) {
            best = &c;
            *consumed = int(c.words.size());
        }
    }
    return best;
}

const OptionSpec* findOption(const Command& c, const QString& name) {
    for (const OptionSpec& o : c.options)
        if (o.name == name)
            return &o;
    return nullptr;
}

bool haveDisplay() {
    return !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

} // namespace

int main(int argc, char** argv) {
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);

    // Global options stand before the command.
    QString dataDir;
    while (!args.isEmpty() && args.first().startsWith(QLatin1String("--"))) {
        const QString a = args.takeFirst();
        if (a == QLatin1String("--help")) {
            printOverview();
            return ExitOk;
        }
        if (a == QLatin1String("--trace")) {
            cross::EnableByteTrace();
        } else if (a == QLatin1String("--data-dir") && !args.isEmpty()) {
            dataDir = args.takeFirst();
        } else if (a.startsWith(QLatin1String("--data-dir="))) {
            dataDir = a.mid(11);
        } else {
            err() << "crossctl: unknown global option " << a << "\n";
            return ExitUsage;
        }
    }
    if (args.isEmpty()) {
        printOverview();
        return ExitUsage;
    }

    int consumed = 0;
    const Command* command = findCommand(args, &consumed);
    if (!command) {
        err() << "crossctl: unknown command \"" << args.join(QLatin1Char(' '))
              << "\"; see crossctl --help\n";
        return ExitUsage;
    }
    args = args.mid(consumed);

    Args parsed;
    bool optionsEnded = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString a = args[i];
        if (optionsEnded || !a.startsWith(QLatin1String("--")) || a.size() == 2) {
            if (!optionsEnded && a == QLatin1String("--")) {
                optionsEnded = true;
                continue;
            }
            parsed.positional << a;
            continue;
        }
        if (a == QLatin1String("--help")) {
            printHelp(*command);
            return ExitOk;
        }
        QString name = a.mid(2);
        std::optional<QString> inlineValue;
        if (const int eq = name.indexOf(QLatin1Char('=')); eq > 0) {
            inlineValue = name.mid(eq + 1);
            name = name.left(eq);
        }
        const OptionSpec* option = findOption(*command, name);
        if (!option) {
            err() << "crossctl " << command->words.join(QLatin1Char(' ')) << ": unknown option --"
                  << name << "\n";
            return ExitUsage;
        }
        if (option->valueName.isEmpty()) {
            parsed.flags << name;
            continue;
        }
        if (inlineValue) {
            parsed.values.insert(name, *inlineValue);
        } else if (i + 1 < args.size()) {
            parsed.values.insert(name, args[++i]);
        } else {
            err() << "crossctl " << command->words.join(QLatin1Char(' ')) << ": --" << name
                  << " needs " << option->valueName << "\n";
            return ExitUsage;
        }
    }

    // Drawing commands need a GUI application; without a display they draw
    // off screen.
    std::unique_ptr<QCoreApplication> app;
    if (command->draws) {
        if (!haveDisplay())
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }

    const QString folder = cross::DataFolder::resolve(
        dataDir, QFileInfo(QString::fromLocal8Bit(argv[0])).absolutePath());
    if (!cross::DataFolder::init(folder)) {
        err() << "crossctl: cannot create the data folder " << folder << "\n";
        return ExitFailed;
    }

    Context ctx{*command, parsed, out(), err()};
    const int rc = command->run(ctx);
    out().flush();
    err().flush();
    return rc;
}
