// The full send of a program file, and the known displays it goes to.
#include "cli/Cli.h"
#include "cli/SignSession.h"
#include "link/KnownDisplays.h"
#include "link/Serial.h"
#include "programs/ProgramCodes.h"
#include "programs/ProgramFile.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace cross::cli {
namespace {

// --serial, each checked against the serial's form; nullopt (exit code set)
// for a malformed one or more than a send addresses.
std::optional<QStringList> givenDisplays(Context& c, int* exit) {
    // Collects every repeated --serial. An empty list is returned as is and passed on to SendRun.
    const QStringList given = c.args.all(kSerialOption.name);
    for (const QString& s : given) {
        if (!IsDisplaySerial(s)) {
            // A temporary KnownDisplay is built only to reuse problem()'s wording for the
            // malformed serial.
            KnownDisplay d{s, QString(), false, false};
            *exit = c.usage(d.problem());
            return std::nullopt;
        }
    }
    // The form of each serial is checked before the count, so a malformed serial is reported even
    // when too many are given.
    if (given.size() > kMaxSendDisplays) {
        *exit =
            c.usage(QStringLiteral("one send addresses at most %1 displays").arg(kMaxSendDisplays));
        return std::nullopt;
    }
    return given;
}

// Checks the serials and --at, loads the program (into a scratch folder on a dry run), optionally
// fixes the clock, sends, and returns run.finish's result.
int sendCommand(Context& c) {
    int exit = ExitOk;
    const auto serials = givenDisplays(c, &exit);
    if (!serials)
        return exit;
    // An empty result stops with the exit code AtOption set. A present value is applied below only
    // when it is a valid time.
    const auto at = AtOption(c, &exit);
    if (!at)
        return exit;
    const QString path = c.args.positional.first();
    if (!QFileInfo(path).isFile())
        return c.fail(QStringLiteral("no program file %1").arg(path));

    SendRun run(c, *serials);
    const ProgramKind kind =
        c.args.has(QStringLiteral("duty")) ? ProgramKind::Duty : ProgramKind::Normal;
    // A dry run reads the text bitmaps from a folder of its own: the data
    // folder stays exactly as it was.
    QTemporaryDir scratch;
    OpenOptions options;
    if (run.session().dryRun()) {
        if (!scratch.isValid())
            return c.fail(
                QStringLiteral("cannot create a temporary folder: %1").arg(scratch.errorString()));
        options.bitmapFolder = scratch.path();
    }
    const LoadResult loaded = run.desk().loadProgram(kind, path, options);
    // The file must be both loaded and ok; failing either flag stops with loaded.error.
    if (!loaded.loaded || !loaded.ok)
        return c.fail(QStringLiteral("%1 cannot be sent: %2").arg(path, loaded.error));
    if (!loaded.bitmapError.isEmpty())
        c.err << commandName(c.command) << ": " << loaded.bitmapError << "\n";
    if (at->isValid())
        run.desk().setLocalTime([at = *at] { return at; });
    run.desk().sendProgram(kind);
    return run.finish(true);
}

int listDisplays(Context& c) {
    // Prints one line per known display: usable ones with their family folder and a mark when
    // selected for the last send, others with the reason they are not usable.
    const QList<KnownDisplay> known = RebuildKnownDisplays();
    if (known.isEmpty()) {
        c.out << "no display is known; add one with: crossctl displays add SERIAL\n";
        return ExitOk;
    }
    for (const KnownDisplay& d : known) {
        c.out << d.serial;
        if (d.usable)
            c.out << "  " << FamilyFolderName(FamilyOfSerial(d.serial))
                  << (d.Using ? "  selected for the last send" : "");
        else
            c.out << "  not usable: " << d.problem();
        c.out << "\n";
    }
    return ExitOk;
}

int addDisplay(Context& c) {
    const AddDisplayResult added = AddKnownDisplay(c.args.positional.first());
    if (!added.ok())
        return c.fail(added.error);
    c.out << "known: " << added.serial << "\n";
    return ExitOk;
}

int removeDisplay(Context& c) {
    QString error;
    if (!RemoveKnownDisplay(c.args.positional.first(), &error))
        return c.fail(error);
    // The serial is echoed as it was typed.
    c.out << "removed: " << c.args.positional.first() << "\n";
    return ExitOk;
}

const Register sendReg(
    {{"send"},
     "PROGRAM.db [--duty] [--serial S]... [--sync] [--port DEVICE] [--dry-run] [--at DATETIME]",
     "Send a program file with the stored brightness and schedule to the given (or every "
     "known) display: synchronisation, clock, brightness, schedule, the items, "
     "\"Startdisplay\". Records the send in the history first.",
     {{"duty", "", "the file holds a duty program (special days instead of opening hours)"},
      kSerialOption,
      kSyncOption,
      kPortOption,
      kDryRunOption,
      kAtOption,
      kVerboseOption,
      kQuietOption},
     sendCommand,
     false,
     {1, 1},
     "Exit 1 when an exchange failed or the send stopped. The displays of one send are of one "
     "family (FP, GB, HD, BC)."});

const Register displaysList({{"displays", "list"},
                             "",
                             "List the known displays (the files of the \"Regedit\" folder).",
                             {},
                             listDisplays});

const Register displaysAdd({{"displays", "add"},
                            "SERIAL",
                            "Make a display known by its serial (such as LD010-0006).",
                            {},
                            addDisplay,
                            false,
                            {1, 1}});

const Register displaysRemove({{"displays", "remove"},
                               "SERIAL",
                               "Forget a known display.",
                               {},
                               removeDisplay,
                               false,
                               {1, 1}});

} // namespace
} // namespace cross::cli
