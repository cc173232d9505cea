// Commands that talk to the sign, and the simulated sign itself.
#include "brightness/BrightnessSettings.h"
#include "cli/Cli.h"
#include "cli/SignSession.h"
#include "cli/TerminalProgress.h"
#include "link/CommandCatalogue.h"
#include "link/KnownDisplays.h"
#include "link/Port.h"
#include "link/PortDiscovery.h"
#include "link/PortSelection.h"
#include "link/SendDatabase.h"
#include "link/SendRecord.h"
#include "link/SignLink.h"
#include "link/SignSimulator.h"
#include "link/Waiter.h"
#include "schedules/DutyRota.h"
#include "schedules/OpeningHours.h"
#include "schedules/ScheduleDataCheck.h"
#include "schedules/SpecialDays.h"
#include "settings/DataFolder.h"
#include "settings/IniFile.h"
#include "settings/Localization.h"
#include "settings/SettingsKeys.h"

#include <QSet>
#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

namespace cross::cli {
namespace {

// Parses the first positional argument as a whole number within min..max, both ends included. Text
// that is not an integer, or a number outside the range, stores the usage exit code through
// exitCode and yields nothing. With min 0 and max 1, "2" fails with "expected one whole number
// from 0 to 1", while "1" gives 1.
std::optional<int> intArgument(Context& c, int min, int max, int* exitCode) {
    bool ok = false;
    const int v = c.args.positional[0].toInt(&ok);
    if (!ok || v < min || v > max) {
        *exitCode =
            c.usage(QStringLiteral("expected one whole number from %1 to %2").arg(min).arg(max));
        return std::nullopt;
    }
    return v;
}

// Sends one frame per display with the given exchange.
int perDisplay(Context& c, bool discover, const QString& what,
               const std::function<QByteArray(const QByteArray&)>& build, bool echo) {
    // Preparation gets discover as given. If it fails, the command ends with the session's own
    // exit code and no frame is built or sent.
    Session s(c);
    if (!s.prepare(discover))
        return s.exitCode();
    // One progress step per serial, so the count matches the begin/report pairs of the loop below.
    s.setStepCount(int(s.serials().size()));
    for (const QByteArray& serial : s.serials()) {
        const QByteArray frame = build(serial);
        s.begin(QString::fromLatin1(serial), what);
        // echo picks EchoAckExchange, which the style setting uses since the sign echoes it; the
        // others use AckExchange. Each display's result is reported separately, and finish gives
        // the exit code.
        s.report(QString::fromLatin1(serial), what,
                 echo ? s.link().EchoAckExchange(frame) : s.link().AckExchange(frame));
    }
    return s.finish();
}

// Sends one kind of command to the displays of the options through the run's
// send workflow, which records the history entry before the first byte;
// `fill` puts the prepared data into the send.
int sendOneKind(Context& c, SendKind kind, ProgramKind program,
                const std::function<void(PreparedSend&)>& fill) {
    // AtOption reads --at. A parse failure sets exit and ends the command here, while an invalid
    // date-time in the result means no fixed time is applied below.
    int exit = ExitOk;
    const auto at = AtOption(c, &exit);
    if (!at)
        return exit;
    SendRun run(c, {});
    Session& s = run.session();
    if (!s.prepare(true))
        return s.exitCode();
    // The time is copied into the lambda, so every later read of the desk's local time returns
    // that same fixed value instead of the current time.
    if (at->isValid())
        run.desk().setLocalTime([at = *at] { return at; });
    PreparedSend prepared;
    prepared.kind = kind;
    prepared.program = program;
    prepared.send = s.sendList();
    // fill runs after kind, program and the send list are set, so it can add or replace send
    // fields (brightness bytes, schedule data) and history values.
    fill(prepared);
    run.desk().sendPrepared(prepared);
    // The exit code comes from the run regardless of the summary line. Failures are counted
    // against prepared.send.Count: one failure out of three gives "failed on 1 of 3 displays: "
    // followed by the failed names.
    const int result = run.finish(false);
    // One line that says what was not done, for a log read later (the
    // nightly clock's journal): the lines above say why, display by display.
    if (const QStringList failed = run.failedDisplays(); !failed.isEmpty())
        c.err << commandName(c.command) << ": failed on " << failed.size() << " of "
              << prepared.send.Count << " displays: " << failed.join(QStringLiteral(", ")) << "\n";
    c.err.flush();
    return result;
}

int clockCommand(Context& c) {
    // The clock needs no payload: the send list and an optional --at are all it carries.
    return sendOneKind(c, SendKind::Clock, ProgramKind::Normal, [](PreparedSend&) {});
}

int brightnessCommand(Context& c) {
    const bool duty = c.args.has(QStringLiteral("duty"));
    const ProgramKind kind = duty ? ProgramKind::Duty : ProgramKind::Normal;
    // The stored level for the chosen program is read from the settings file, and its index gives
    // the default command bytes.
    const StoredBrightness stored =
        readBrightness(IniDocument::load(DataFolder::settingsFile()), kind);
    QByteArray bytes = BrightnessBytes(stored.index(), kind);
    // --bytes replaces only the bytes put on the line; the history entry below still records the
    // stored level and mode.
    if (c.args.has(QStringLiteral("bytes"))) {
        QString error;
        const auto b = parseHex(c.args.value(QStringLiteral("bytes")), &error);
        // A parse failure reports the parser's own message. A parse that succeeds with no bytes
        // gets its own message, because an empty brightness command is refused.
        if (!b || b->isEmpty())
            return c.usage(b ? QStringLiteral("--bytes needs at least one byte") : error);
        bytes = *b;
    }
    // Sent from the brightness menu, the program is the normal one whatever
    // keys the chooser used; the history records the stored choice.
    return sendOneKind(c, SendKind::Brightness, ProgramKind::Normal, [&](PreparedSend& p) {
        p.send.Brightness = bytes;
        // The third field keeps the duty or normal choice, even though the send itself is made for
        // the normal program.
        p.values.brightness = {stored.level, stored.mode, kind};
    });
}

// `--ics FILE`: the coming duty periods of a calendar file, filled and
// saved as if typed and validated in the special-days window.
int fillFromDutyRota(Context& c, SpecialDaysForm& days, const QDateTime& now) {
    const QString path = c.args.value(QStringLiteral("ics"));
    // The user's language is loaded before MessageText is looked up below.
    loadUserLanguage();
    const DutyRota rota = ReadDutyRotaFile(path, now);
    if (!rota.ok())
        return c.fail(rota.error);
    // A readable file with nothing still to come is also an error, so nothing is filled into the
    // form and nothing is sent.
    if (rota.periods.isEmpty())
        return c.fail(MessageText("RotaNothingToCome").arg(path));
    // The periods go into the form's model first. The database Validate fills is discarded; only
    // its success matters, and a failure stops before anything is sent.
    FillDutyPeriods(days.model(), rota.periods);
    SendDatabase validated;
    if (!days.Validate(validated))
        return c.fail(QStringLiteral("the duty periods cannot be saved to %1; nothing sent")
                          .arg(DataFolder::settingsFile()));
    const QString format = QStringLiteral("dd-MM-yyyy HH:mm");
    // Each period is echoed 1-based on standard output as day-month-year hours:minutes, for
    // example the second one as "duty period 2: START - END".
    for (int k = 0; k < rota.periods.size(); ++k)
        c.out << "duty period " << k + 1 << ": " << rota.periods[k].start.toString(format) << " - "
              << rota.periods[k].end.toString(format) << "\n";
    c.out.flush();
    return ExitOk;
}

// The schedule data as the opening-hours (or special-days) window would
// validate it from the stored settings, unless given literally.
int hoursCommand(Context& c) {
    const bool duty = c.args.has(QStringLiteral("duty"));
    const bool literal = c.args.has(QStringLiteral("timeness"));
    const bool stop = c.args.has(QStringLiteral("stop"));
    const bool start = c.args.has(QStringLiteral("start"));
    // The option rules, in order: --stop and --start need --timeness; the duty program takes no
    // switch times; --ics needs --duty and no --timeness; normal --timeness needs both times. The
    // accepted forms are thus none, --duty, --duty --ics, --timeness --stop --start, and --duty
    // --timeness.
    if (!literal && (stop || start))
        return c.usage(QStringLiteral("--stop and --start go with --timeness"));
    if (literal && duty && (stop || start))
        return c.usage(QStringLiteral("--stop and --start are not sent for the duty program"));
    const bool ics = c.args.has(QStringLiteral("ics"));
    if (ics && (!duty || literal))
        return c.usage(QStringLiteral("--ics goes with --duty, without --timeness"));
    if (literal && !duty && (!stop || !start))
        return c.usage(
            QStringLiteral("--timeness for the normal program needs --stop and --start"));
    // Literal data is checked before any settings are read. Duty data and opening-hours data have
    // different checks, and each given switch time is checked on its own; a bad --stop fails as
    // "--stop" followed by the problem text.
    if (literal) {
        const QByteArray timeness = c.args.value(QStringLiteral("timeness")).toLatin1();
        const QString problem = duty ? dutyDataProblem(timeness) : timenessProblem(timeness);
        if (!problem.isEmpty())
            return c.usage(QStringLiteral("--timeness ") + problem);
        for (const QString& name : {QStringLiteral("stop"), QStringLiteral("start")}) {
            if (!c.args.has(name))
                continue;
            const QString timeProblem = switchTimeProblem(c.args.value(name).toLatin1());
            if (!timeProblem.isEmpty())
                return c.usage(QStringLiteral("--%1 %2").arg(name, timeProblem));
        }
    }
    const QString settings = DataFolder::settingsFile();
    SendDatabase data;
    QString snapshot;
    // Even with literal data, the stored form is opened and closed, because the history snapshot
    // is taken from it.
    if (duty) {
        SpecialDaysForm days(settings);
        const QDateTime now = QDateTime::currentDateTime();
        const SpecialDaysResult shown = days.FormShow(now);
        // Unreadable stored special days stop the command only when they would be sent unchanged;
        // --timeness or --ics supplies the data instead.
        if (!shown.ok && !literal && !ics)
            return c.fail(
                QStringLiteral("the stored special days cannot be read: %1").arg(shown.message));
        if (ics) {
            const int filled = fillFromDutyRota(c, days, now);
            if (filled != ExitOk)
                return filled;
        }
        // Read after the rota fill, so the sent duty data includes the new periods.
        data.Timeness = days.model().DutyData();
        snapshot = days.FormClose().SpecialTimeSnapshot;
    } else {
        OpeningHoursForm hours(settings);
        hours.FormShow();
        data.Timeness = hours.model().Timeness();
        data.TimeStop = hours.model().TimeStop();
        data.TimeStart = hours.model().TimeStart();
        snapshot = hours.FormClose().NormalTimeSnapshot;
    }
    // Literal values replace what the form read, but not the snapshot, which still comes from the
    // stored settings.
    if (literal) {
        data.Timeness = c.args.value(QStringLiteral("timeness")).toLatin1();
        data.TimeStop = c.args.value(QStringLiteral("stop")).toLatin1();
        data.TimeStart = c.args.value(QStringLiteral("start")).toLatin1();
    }
    // The snapshot goes into the history field of the program it belongs to: SpecialTimeSnapshot
    // for duty, NormalTimeSnapshot otherwise.
    return sendOneKind(c, SendKind::OpeningHours, duty ? ProgramKind::Duty : ProgramKind::Normal,
                       [&](PreparedSend& p) {
                           p.send.Timeness = data.Timeness;
                           p.send.TimeStop = data.TimeStop;
                           p.send.TimeStart = data.TimeStart;
                           (duty ? p.values.SpecialTimeSnapshot : p.values.NormalTimeSnapshot) =
                               snapshot;
                       });
}

int syncCommand(Context& c) {
    QString error;
    // parseSerial runs even when --master is absent; the has() test then picks the message. A
    // missing option gives "--master is required", and a malformed value gives the parser's error.
    const auto master = parseSerial(c.args.value(QStringLiteral("master")), &error);
    if (!c.args.has(QStringLiteral("master")) || !master)
        return c.usage(
            c.args.has(QStringLiteral("master")) ? error : QStringLiteral("--master is required"));
    // Discovery is on, and the frames use the plain acknowledged exchange, not the echoed one.
    return perDisplay(
        c, true, QStringLiteral("sync"),
        [&](const QByteArray& serial) { return SyncFrame(serial, *master); }, false);
}

int versionCommand(Context& c) {
    Session s(c);
    if (!s.prepare(true))
        return s.exitCode();
    s.setStepCount(int(s.serials().size()));
    for (const QByteArray& serial : s.serials()) {
        s.begin(QString::fromLatin1(serial), QStringLiteral("version"));
        // A service exchange sent to the display's service address, waiting for the version reply.
        // A result without a version is reported with an empty text.
        const LinkResult r =
            s.link().ServiceExchange(VersionQueryFrame(ServiceAddress(serial)), svc::Version);
        s.report(QString::fromLatin1(serial), QStringLiteral("version"), r,
                 r.version.value_or(QString()));
    }
    return s.finish();
}

// Set by the SIGINT/SIGTERM handler and polled by simulateCommand every 50 ms; nothing sets it
// back to false.
std::atomic<bool> g_stopSimulation{false};

void stopSimulation(int) {
    g_stopSimulation = true;
}

int simulateCommand(Context& c) {
    SimulatorOptions o;
    // An absent option keeps the default in target and passes. A present one must be a whole
    // number of at least 0: "--silent 3" sets 3, while "--silent -1" or "--silent x" fails.
    const auto count = [&](const char* name, int* target) {
        if (!c.args.has(QLatin1String(name)))
            return true;
        bool ok = false;
        *target = c.args.value(QLatin1String(name)).toInt(&ok);
        return ok && *target >= 0;
    };
    if (!count("silent", &o.silent) || !count("wrong", &o.wrong))
        return c.usage(QStringLiteral("--silent and --wrong take a number of frames"));
    o.noise = c.args.has(QStringLiteral("noise"));
    o.lineRate = c.args.has(QStringLiteral("line-rate"));
    o.absent = c.args.all(QStringLiteral("absent"));
    // The default is the options' own version. Whatever value ends up there, given or not, must
    // pass VersionBytes.
    o.version = c.args.value(QStringLiteral("version"), o.version);
    o.logPath = c.args.value(QStringLiteral("log"));
    if (!SignSimulator::VersionBytes(o.version))
        return c.usage(QStringLiteral("--version takes a version such as 161008.5"));
    // Each --refuse is CMD or CMD:N, with CMD a hex byte. "E2:3" gives N 3 and "E2" gives N 1,
    // while "E2:3:4" fails because ok starts false for more than two parts. Repeats of one command
    // add up, so "E2:1" and "E2:2" refuse three frames.
    for (const QString& r : c.args.all(QStringLiteral("refuse"))) {
        const QStringList parts = r.split(QLatin1Char(':'));
        QString error;
        const auto command = parseHexByte(parts.first(), &error);
        bool ok = parts.size() <= 2;
        const int n = parts.size() == 2 ? parts[1].toInt(&ok) : 1;
        if (!command || !ok || n < 0)
            return c.usage(QStringLiteral("--refuse takes a service command and a count, such "
                                          "as E2:3"));
        o.refuse[*command] += n;
    }

    // The device path is the only line on standard output, printed once the simulator has started,
    // so a script can read it before talking to the sign. The human-readable note goes to standard
    // error.
    SignSimulator sim(o);
    QString error;
    if (!sim.start(&error))
        return c.fail(error);
    c.out << sim.devicePath() << "\n";
    c.out.flush();
    c.err << "simulating a sign on " << sim.devicePath() << "; stop with Ctrl+C\n";
    c.err.flush();
    // The handlers are installed after start. The loop then idles until a signal sets the flag,
    // and stop runs before the command returns.
    std::signal(SIGINT, stopSimulation);
    std::signal(SIGTERM, stopSimulation);
    while (!g_stopSimulation.load())
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    sim.stop();
    return ExitOk;
}

const Register clockReg({{"clock"},
                         "[--serial S]... [--port DEVICE] [--at DATETIME]",
                         "Set the clock of the signs to the local time.",
                         {kPortOption, kSerialOption, kVerboseOption, kQuietOption, kAtOption},
                         clockCommand});

const Register
    brightnessReg({{"brightness"},
                   "[--serial S]... [--port DEVICE] [--duty] [--bytes HEX]",
                   "Send the stored brightness of the normal (or duty) program.",
                   {kPortOption,
                    kSerialOption,
                    kVerboseOption,
                    kQuietOption,
                    {"duty", "", "the duty program's brightness (keys Sbrightauto, Sbright)"},
                    {"bytes", "HEX", "send these brightness command bytes instead"}},
                   brightnessCommand});

const Register hoursReg(
    {{"hours"},
     "[--timeness DIGITS --stop HHMM --start HHMM] [--duty [--ics FILE]] [--serial S]... "
     "[--port DEVICE]",
     "Send the stored opening hours (normal: hours, switch-off and switch-on time; "
     "duty: the duty periods).",
     {kPortOption,
      kSerialOption,
      kVerboseOption,
      kQuietOption,
      {"timeness", "DIGITS",
       "opening-hours data (112 digits) or, with --duty, duty-period data (72 digits)"},
      {"stop", "HHMM", "switch-off time, four digits or 2400"},
      {"start", "HHMM", "switch-on time, four digits or 2400"},
      {"duty", "", "send the duty periods (0xDD) only"},
      {"ics", "FILE",
       "with --duty: first fill the three duty periods with the next ones of this iCalendar "
       "file (the duty rota) and save them"}},
     hoursCommand});

const Register syncReg({{"sync"},
                        "--master S [--serial S]... [--port DEVICE]",
                        "Make the signs follow a master sign (00000-0000: follow none).",
                        {kPortOption,
                         kSerialOption,
                         kVerboseOption,
                         kQuietOption,
                         {"master", "S", "serial of the master sign"}},
                        syncCommand});

// The hardware settings: one value sent to every display.
Handler settingCommand(int min, int max, QString what, QByteArray (*frame)(const QByteArray&, int),
                       bool echoed) {
    // The handler keeps the bounds, label, frame builder and echo choice by value. The frame
    // lambda takes v by reference, which stays alive until perDisplay returns. Discovery is off
    // for these settings, unlike sync and version.
    return [=](Context& c) {
        int rc = ExitOk;
        const auto v = intArgument(c, min, max, &rc);
        if (!v)
            return rc;
        return perDisplay(
            c, false, what, [&](const QByteArray& s) { return frame(s, *v); }, echoed);
    };
}

const Register outlineReg({{"outline"},
                           "0|1 [--serial S]... [--port DEVICE]",
                           "Send the outline variant (0 BB1, 1 BB2).",
                           {kPortOption, kSerialOption, kVerboseOption, kQuietOption},
                           settingCommand(0, 1, QStringLiteral("outline"), OutlineFrame, false),
                           false,
                           {1, 1}});

// The accepted range comes from kCalibrationMin and kCalibrationMax, which intArgument checks
// before any frame is built.
const Register calibrateReg({{"calibrate"},
                             "N [--serial S]... [--port DEVICE]",
                             "Send the temperature calibration in degrees, -10..10.",
                             {kPortOption, kSerialOption, kVerboseOption, kQuietOption},
                             settingCommand(kCalibrationMin, kCalibrationMax,
                                            QStringLiteral("calibration"), CalibrationFrame, false),
                             false,
                             {1, 1}});

// Style is the only setting registered with the echoed exchange.
const Register styleReg({{"style"},
                         "0|1 [--serial S]... [--port DEVICE]",
                         "Send the hardware style (0 DM13, 1 595); the sign echoes it.",
                         {kPortOption, kSerialOption, kVerboseOption, kQuietOption},
                         settingCommand(0, 1, QStringLiteral("style"), StyleFrame, true),
                         false,
                         {1, 1}});

const Register versionReg({{"version"},
                           "[--serial S]... [--port DEVICE]",
                           "Read the firmware version of the signs.",
                           {kPortOption, kSerialOption, kVerboseOption, kQuietOption},
                           versionCommand});

// No port or serial options: the simulator serves its own pseudo-terminal, whose path it prints.
const Register
    simulateReg({{"simulate"},
                 "[--silent N] [--wrong N] [--noise] [--line-rate] [--absent S]... [--version V] "
                 "[--log FILE]",
                 "Run a simulated sign on a pseudo-terminal; prints its device first. "
                 "Stop with Ctrl+C.",
                 {{"silent", "N", "ignore the next N frames"},
                  {"wrong", "N", "answer the next N frames with a wrong byte"},
                  {"refuse", "CMD:N", "refuse the next N frames of service command CMD (E2:3)"},
                  {"noise", "", "answer 12 bytes where one is expected"},
                  {"line-rate", "", "take in and answer bytes no faster than 9600 baud"},
                  {"absent", "S", "the display S never answers (repeatable)"},
                  {"version", "V", "firmware version to report (default 161008.5)"},
                  {"log", "FILE", "append one JSON line per understood frame"}},
                 simulateCommand});

} // namespace
} // namespace cross::cli
