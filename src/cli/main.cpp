// crossctl: scripting, diagnostics and the sign simulator.
#include "cli/Cli.h"
#include "cli/Completion.h"
#include "cli/ManualPage.h"
#include "history/HistoryDatabase.h"
#include "link/KnownDisplays.h"
#include "link/LinkLog.h"
#include "settings/DataFolder.h"
#include "shell/RuntimeFolder.h"

#include <QCoreApplication>
#include <QDir>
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

bool haveDisplay() {
    return !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

} // namespace

int main(int argc, char** argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    // Two entries for tools rather than people: the build writes the manual
    // page with the first, the shells' completion scripts ask the second.
    if (arguments.value(0) == QLatin1String("--help-man")) {
        out() << manualPage(Registry::all(), QStringLiteral(CROSSDESK_VERSION));
        return ExitOk;
    }
    if (arguments.value(0) == QLatin1String("--complete")) {
        bool ok = false;
        const qsizetype index = arguments.value(1).toInt(&ok);
        if (!ok || index < 0) {
            err() << "crossctl: --complete INDEX WORD...\n";
            return ExitUsage;
        }
        const QString programDir = QFileInfo(QString::fromLocal8Bit(argv[0])).absolutePath();
        const auto serials = [&](const QString& dataDir) {
            const QString folder = cross::DataFolder::resolve(dataDir, programDir);
            return cross::ListKnownDisplays(QDir(folder).filePath(QStringLiteral("Regedit")));
        };
        out() << completionReply(
            completeCommandLine(arguments.mid(2), index, Registry::all(), serials));
        return ExitOk;
    }

    const Invocation inv = parseCommandLine(arguments, Registry::all());
    switch (inv.action) {
    case Invocation::Action::Overview:
        out() << overviewText(Registry::all());
        return ExitOk;
    case Invocation::Action::Help:
        out() << helpText(*inv.command);
        return ExitOk;
    case Invocation::Action::Usage:
        if (inv.command) {
            // A damaged history set aside is told once, whichever command opened it.
            cross::setHistoryNoticeHandler([](const QString& text) {
                err() << "crossctl: " << text << "\n";
                err().flush();
            });

            Context ctx{*inv.command, inv.args, out(), err()};
            return ctx.usage(inv.error);
        }
        err() << "crossctl: " << inv.error << "\n";
        return ExitUsage;
    case Invocation::Action::Run:
        break;
    }

    // Drawing commands need a GUI application; without a display they draw
    // off screen.
    cross::providePrivateRuntimeFolder();
    std::unique_ptr<QCoreApplication> app;
    if (inv.command->draws) {
        if (!haveDisplay())
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationVersion(QStringLiteral(CROSSDESK_VERSION));

    if (inv.globals.has(QStringLiteral("trace")))
        cross::EnableByteTrace();

    // The executable's own folder, wherever it was started from (a bare
    // "crossctl" found on the PATH is not in the current folder).
    const QString folder = cross::DataFolder::resolve(inv.globals.value(QStringLiteral("data-dir")),
                                                      QCoreApplication::applicationDirPath());
    if (!cross::DataFolder::init(folder)) {
        err() << "crossctl: cannot create the data folder " << folder << "\n";
        return ExitFailed;
    }

    // A damaged history set aside is told once, whichever command opened it.
    cross::setHistoryNoticeHandler([](const QString& text) {
        err() << "crossctl: " << text << "\n";
        err().flush();
    });

    Context ctx{*inv.command, inv.args, out(), err()};
    const int rc = inv.command->run(ctx);
    out().flush();
    err().flush();
    return rc;
}
