// Firmware and animation packages: versions, package contents, the upgrade.
#include "cli/Cli.h"
#include "cli/SignOptions.h"
#include "cli/SignSession.h"
#include "cli/TerminalProgress.h"
#include "link/PauseSkippingWaiter.h"
#include "link/Port.h"
#include "link/SignLink.h"
#include "link/Waiter.h"
#include "upgrade/AnimationConfig.h"
#include "upgrade/BlockBuffer.h"
#include "upgrade/PackageLayout.h"
#include "upgrade/UpgradePackage.h"
#include "upgrade/UpgradeSession.h"
#include "upgrade/UpgradeVersions.h"

#include <QDir>
#include <QFileInfo>

namespace cross::cli {
namespace {

// Read by PrintingUpgradeObserver: without this option every logLine report is dropped, and only
// messages and progress are shown.
const OptionSpec kLogLinesOption{"verbose", "", "also print the log line of every 0xE2 frame"};
// UpgradeRun tests this option by the literal "no-pauses" rather than through
// kNoPausesOption.name, so the two spellings must stay equal. When it is given, the link waits
// through a PauseSkippingWaiter built with kAfterFirmwareMs instead of through the plain sleep.
const OptionSpec kNoPausesOption{"no-pauses", "",
                                 "skip the pauses after the firmware and the animations (for a "
                                 "simulated sign)"};

// Prints what the upgrade reports: messages and log lines on lines of their
// own, the progress on the progress line.
class PrintingUpgradeObserver final : public UpgradeObserver {
  public:
    // The verbose flag is read once here, so log lines are either all printed or all dropped for
    // the whole run.
    PrintingUpgradeObserver(Context& c, TerminalProgress& progress)
        : m_c(c), m_progress(progress), m_verbose(c.args.has(kLogLinesOption.name)) {}
    void progress(int percent) override { m_progress.percent(percent); }
    void message(const QString& text) override { line(text); }
    void logLine(const QString& text) override {
        if (m_verbose)
            line(text);
    }

  private:
    // endStep() first clears the live progress line, so a message never ends up glued to it. The
    // progress goes to stderr and the text to c.out, and flushing at once keeps the two in order
    // on a shared terminal.
    void line(const QString& text) {
        m_progress.endStep();
        m_c.out << text << "\n";
        m_c.out.flush();
    }
    Context& m_c;
    TerminalProgress& m_progress;
    bool m_verbose;
};

// The line to the signs and the upgrade over it, with a progress line.
class UpgradeRun {
  public:
    // Members are built in declaration order, not in the order of this list: m_sleep comes before
    // m_progress, which keeps it as its clock; m_port, m_skipping and m_waiter come before m_link,
    // which holds them; m_link comes before m_session. Reordering the declarations would hand out
    // references to members that are not built yet. m_waiter wraps either the skipping or the
    // plain waiter and redraws the progress after every wait.
    explicit UpgradeRun(Context& c)
        : m_c(c),
          m_progress(stderr, progressStyleFor(c.args.has(kQuietOption.name), stderr), m_sleep),
          m_observer(c, m_progress), m_linkObserver(c, m_progress),
          m_skipping(m_sleep, kAfterFirmwareMs),
          m_waiter(c.args.has(QStringLiteral("no-pauses")) ? static_cast<Waiter&>(m_skipping)
                                                           : static_cast<Waiter&>(m_sleep),
                   m_progress),
          m_link(m_port, m_waiter, PortFromOptions(c), &m_linkObserver),
          m_session(m_link, &m_observer) {}

    // The displays addressed; false (exit code set) when there is none.
    bool prepare() {
        // On failure DisplaysFromOptions has already stored the exit code in m_exit, which callers
        // read through exitCode().
        const auto serials = DisplaysFromOptions(m_c, &m_exit);
        if (!serials)
            return false;
        // Reset gives the session its rows, one for each display addressed; readVersions and the
        // transfer work through these rows.
        m_session.Reset(*serials);
        return true;
    }

    int exitCode() const { return m_exit; }
    UpgradeSession& session() { return m_session; }
    TerminalProgress& progress() { return m_progress; }

    // Step 1, one line per display; whether every display answered.
    bool readVersions() {
        // The limit allows for every display in turn: with 3 rows it is 3 × (kPreExchangeWaitMs +
        // kReplyLimitMs).
        m_progress.beginStep(QStringLiteral("versions"),
                             int(m_session.rows().size()) * (kPreExchangeWaitMs + kReplyLimitMs));
        m_session.ReadVersions();
        // The step is ended before any result is printed, so the results never share a line with
        // the progress.
        m_progress.endStep();
        bool all = true;
        // A display with a query error is reported as failed and makes the method return false;
        // the others show their display version and their label, or "(no label)" when the label is
        // empty.
        for (const UpgradeRow& r : m_session.rows()) {
            if (!r.queryError.isEmpty()) {
                all = false;
                m_c.out << r.serial << " version: failed: " << r.queryError << "\n";
            } else {
                m_c.out << r.serial << " version " << r.displayVersion << ": "
                        << (r.version.isEmpty() ? QStringLiteral("(no label)") : r.version) << "\n";
            }
        }
        m_c.out.flush();
        return all;
    }

  private:
    Context& m_c;
    SleepWaiter m_sleep;
    TerminalProgress m_progress;
    PrintingUpgradeObserver m_observer;
    PrintingObserver m_linkObserver;
    Port m_port;
    PauseSkippingWaiter m_skipping;
    ProgressWaiter m_waiter;
    SignLink m_link;
    UpgradeSession m_session;
    int m_exit = ExitOk;
};

// A single step; the exit code is ExitFailed when any display did not answer.
int versionsCommand(Context& c) {
    UpgradeRun run(c);
    if (!run.prepare())
        return run.exitCode();
    run.progress().setStepCount(1);
    return run.readVersions() ? ExitOk : ExitFailed;
}

// Takes the first positional argument. When it is not an existing regular file (a folder counts as
// missing), the failure is reported through c.fail, its code is stored in *exitCode, and nullopt
// is returned.
std::optional<QString> packageArgument(Context& c, int* exitCode) {
    const QString path = c.args.positional.first();
    if (!QFileInfo(path).isFile()) {
        *exitCode = c.fail(QStringLiteral("no package file %1").arg(path));
        return std::nullopt;
    }
    return path;
}

// The plural follows the block count, so 2048 bytes in 2 blocks gives "2048 bytes, 2 blocks",
// while a count of 1 gives "1 block".
QString blocksText(const BlockBuffer& b) {
    return QStringLiteral("%1 bytes, %2 block%3")
        .arg(b.totalSize())
        .arg(b.count())
        .arg(b.count() == 1 ? QString() : QStringLiteral("s"));
}

// Works offline, with no link: it unpacks the package and reports on its contents. Only a refused
// firmware file turns the exit code into ExitFailed; the serial, animation and WillUpdate lines
// are only shown.
int inspectCommand(Context& c) {
    int rc = ExitOk;
    const auto path = packageArgument(c, &rc);
    if (!path)
        return rc;
    // Without a name there is no target folder, so the command fails before anything is extracted.
    const QString name = PackageName(*path);
    if (name.isEmpty())
        return c.fail(QStringLiteral("%1 has no package name").arg(*path));
    const QString folder = PackageFolder(name);
    const ExtractResult x = ExtractPackage(*path, folder);
    if (!x.ok)
        return c.fail(x.error);
    c.out << "package " << name << " in " << folder << ": " << x.files << " files, " << x.bytes
          << " bytes\n";
    // One buffer is reused for every firmware and animation file, and each file is loaded into it
    // just before its figures are printed.
    BlockBuffer buffer;
    bool refused = false;
    for (const QString& f : FirmwareFiles(folder)) {
        buffer.Load(f, kFirmwareBlockBytes);
        const QByteArray header = buffer.head(kFirmwareHeaderBytes);
        const QString fileName = QFileInfo(f).fileName();
        const QString problem =
            FirmwareFileProblem(QDir(folder).relativeFilePath(f), header, buffer.totalSize());
        // A refused file is listed with the reason and skipped, so the remaining files are still
        // inspected. The failure shows only in the final exit code.
        if (!problem.isEmpty()) {
            c.out << "firmware " << fileName << ": refused: " << problem << "\n";
            refused = true;
            continue;
        }
        // The label a display of the file's model would get ("BC" in the name
        // for BC signs).
        const QString label = VersionLabel(fileName, FirmwareHeaderVersion(header));
        // When the header yields no version text, "0" is printed in its place.
        c.out << "firmware " << fileName << ": " << blocksText(buffer) << ", version "
              << FirmwareHeaderVersionText(header).value_or(QStringLiteral("0")) << ", label "
              << (label.isEmpty() ? QStringLiteral("(none)") : label) << "\n";
    }
    for (const QString& serial : c.args.all(QStringLiteral("serial"))) {
        // The first three characters of the serial choose the file: a serial "ABC12345" looks for
        // the firmware of "ABC".
        const QString file = FirmwareFileFor(folder, serial.left(3));
        c.out << serial << ": "
              << (file.isEmpty() ? QStringLiteral("no firmware")
                                 : QStringLiteral("firmware ") + QFileInfo(file).fileName())
              << "\n";
    }
    // A single config is reused, and each animation's config file is loaded into it before
    // StaticFrame and MirrorID are printed.
    AnimationConfig config;
    for (const QString& model : AnimationModels(folder)) {
        QStringList skipped;
        for (const AnimationEntry& a : AnimationsFor(folder, model, &skipped)) {
            buffer.Load(a.file, kAnimationBlockBytes);
            config.LoadFromFile(a.config);
            c.out << "animation " << a.number << " " << model << ": " << blocksText(buffer)
                  << ", StaticFrame " << config.FsettingStaticFrame << ", MirrorID "
                  << config.FsettingMirrorID << "\n";
        }
        // The skipped list holds the AnimData folders that AnimationsFor did not take as animation
        // numbers; they are printed after that model's animations.
        for (const QString& s : skipped)
            c.out << "skipped AnimData/" << s << "/" << model << ": not an animation number\n";
    }
    c.out << "WillUpdate " << (ReadWillUpdate(folder) ? "true" : "false") << "\n";
    return refused ? ExitFailed : ExitOk;
}

// The package path is checked before UpgradeRun opens the link, so a wrong path fails without
// touching the port. Two steps are counted: the versions and the upgrade.
int runCommand(Context& c) {
    int rc = ExitOk;
    const auto path = packageArgument(c, &rc);
    if (!path)
        return rc;
    UpgradeRun run(c);
    if (!run.prepare())
        return run.exitCode();
    run.progress().setStepCount(2);
    // A display that did not answer does not stop the upgrade; the missing answer only turns a
    // successful outcome into ExitFailed at the end.
    const bool allAnswered = run.readVersions();
    UpgradeSession& s = run.session();
    // No message is printed here when the package cannot be opened; the command simply exits with
    // ExitFailed.
    if (!s.OpenPackage(*path))
        return ExitFailed;
    for (const UpgradeRow& r : s.rows())
        c.out << r.serial << " package version: "
              << (r.upgrade.isEmpty() ? QStringLiteral("(no label)") : r.upgrade)
              << (r.firmwareFile.isEmpty()
                      ? QStringLiteral(", no firmware")
                      : QStringLiteral(" from ") + QFileInfo(r.firmwareFile).fileName())
              << "\n";
    c.out.flush();
    // The step is given kReplyLimitMs as its initial limit, and attempt reports from the link can
    // set a new one.
    run.progress().beginStep(QStringLiteral("upgrade ") + s.packageName(), kReplyLimitMs);
    const TransferOutcome outcome = s.Transfer();
    run.progress().endStep();
    // A display that did not answer was not upgraded: the run failed for it.
    switch (outcome) {
    // Complete, Latest and CloseForUpgrade count as success, but only when every display answered;
    // every other outcome is a failure.
    case TransferOutcome::Complete:
    case TransferOutcome::Latest:
        return allAnswered ? ExitOk : ExitFailed;
    case TransferOutcome::CloseForUpgrade:
        c.out << "the desktop program closes now and starts " << kUpgradeProgram << " "
              << s.handOver().Param << "\n";
        return allAnswered ? ExitOk : ExitFailed;
    default:
        return ExitFailed;
    }
}

// versions sets no positional range and needs no package, while inspect and run take exactly one
// positional argument, the package.
const Register versionsReg({{"upgrade", "versions"},
                            "[--serial S]... [--port DEVICE]",
                            "Read the firmware version of the signs and show its label.",
                            {kPortOption, kSerialOption, kQuietOption},
                            versionsCommand});

const Register inspectReg({{"upgrade", "inspect"},
                           "PACKAGE.cross [--serial S]...",
                           "Unpack an upgrade package into the data folder and show its "
                           "firmware files, animations and whether it closes the program.",
                           {{"serial", "S", "also show the firmware file of this display"}},
                           inspectCommand,
                           false,
                           {1, 1}});

const Register runReg({{"upgrade", "run"},
                       "PACKAGE.cross [--serial S]... [--port DEVICE] [--no-pauses] [--verbose]",
                       "Read the versions, unpack the package and send its firmware and "
                       "animations to every display that needs them.",
                       {kPortOption, kSerialOption, kLogLinesOption, kNoPausesOption, kQuietOption},
                       runCommand,
                       false,
                       {1, 1}});

} // namespace
} // namespace cross::cli
