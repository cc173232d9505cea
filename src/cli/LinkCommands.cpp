// Commands that talk to the sign, and the simulated sign itself.
#include "brightness/BrightnessSettings.h"
#include "cli/Cli.h"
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

const OptionSpec kPortOption{"port", "DEVICE",
                             "serial device of the transmitter (default: system/commdevice of the "
                             "settings, else the FTDI adapter found, else commport)"};
const OptionSpec kSerialOption{"serial", "S",
                               "display serial, repeatable (default: every known display)"};
const OptionSpec kVerboseOption{"verbose", "", "print every status and progress report"};
const OptionSpec kQuietOption{"quiet", "", "no progress line while the sign is waited for"};

// The message that says how an exchange ended.
struct OutcomeMessage {
    LinkError error;
    std::string_view key;
};
constexpr std::array kOutcomeMessages{
    OutcomeMessage{LinkError::None, "SendingOk"},
    OutcomeMessage{LinkError::PortNotOpened, "portopenError"},
    OutcomeMessage{LinkError::NoAnswer, "NoAnswer"},
};
constexpr std::string_view kOtherFailure = "AnswerError";

// The outcome of an exchange as a sentence in the current language, or in
// English where that language has no text for it.
QString outcomeSentence(const LinkResult& r) {
    std::string_view key = kOtherFailure;
    for (const OutcomeMessage& m : kOutcomeMessages)
        if (m.error == r.error)
            key = m.key;
    const QString text = Messages::text(key);
    return text.isEmpty() ? qs(key) : text;
}

// Prints what the exchanges report: with --verbose every status and
// progress report, and, once per device, why a port could not be opened.
// Attempts and progress also feed the progress line.
class PrintingObserver final : public ProgressObserver {
  public:
    PrintingObserver(Context& c, TerminalProgress& progress)
        : ProgressObserver(progress, kReplyLimitMs), m_c(c), m_progress(progress),
          m_verbose(c.args.has(QStringLiteral("verbose"))) {}
    void statusText(std::string_view key, StatusColour colour) override {
        detail(QStringLiteral("status %1 %2")
                   .arg(qs(key), colour == StatusColour::Green ? QStringLiteral("green")
                                                               : QStringLiteral("red")));
    }
    void progress(int percent) override {
        detail(QStringLiteral("progress %1").arg(percent));
        ProgressObserver::progress(percent);
    }
    void troubleshooting() override { detail(QStringLiteral("troubleshooting shown")); }
    void portOpenFailed(const QString& device, const QString& error) override {
        if (m_reported.contains(device))
            return;
        m_reported.insert(device);
        m_progress.endStep();
        m_c.err << commandName(m_c.command) << ": cannot use the sign's port "
                << (device.isEmpty() ? QStringLiteral("(none)") : device) << ": " << error << "\n";
        m_c.err.flush();
    }

  private:
    // With --verbose every report is a line of its own.
    void detail(const QString& line) {
        if (!m_verbose)
            return;
        m_progress.endStep();
        m_c.out << "  " << line << "\n";
        m_c.out.flush();
    }

    Context& m_c;
    TerminalProgress& m_progress;
    bool m_verbose;
    QSet<QString> m_reported;
};

// One command-line session with the sign: the port, a sleeping waiter that
// keeps the progress line alive, the displays addressed, and the status
// lines.
class Session {
  public:
    // `stepsPerDisplay`: the exchanges the command makes with each display.
    explicit Session(Context& c, int stepsPerDisplay = 1)
        : m_c(c), m_stepsPerDisplay(stepsPerDisplay),
          m_progress(stderr, progressStyleFor(c.args.has(QStringLiteral("quiet")), stderr),
                     m_sleep),
          m_waiter(m_sleep, m_progress), m_observer(c, m_progress) {
        Messages::loadFrom(translationFile(currentLanguage()),
                           translationFile(QStringLiteral("ENGLISH")));
    }

    // Port choice and serials; false (with the exit code set) on bad input.
    bool prepare(bool discover) {
        PortSelection sel = PortSelection::fromSettings();
        if (m_c.args.has(QStringLiteral("port"))) {
            sel.manualMode = true;
            sel.manualDevice = m_c.args.value(QStringLiteral("port"));
        } else if (!sel.manualDevice.isEmpty()) {
            sel.manualMode = true; // a configured device path means a manual setup
        } else if (discover) {
            DiscoverSignPort(sel);
        }
        m_link = std::make_unique<SignLink>(m_port, m_waiter, sel, &m_observer);

        const QStringList given = m_c.args.all(QStringLiteral("serial"));
        for (const QString& s : given) {
            QString error;
            const auto serial = parseSerial(s, &error);
            if (!serial) {
                m_exit = m_c.usage(error);
                return false;
            }
            m_serials << *serial;
        }
        if (given.isEmpty()) {
            for (const QString& s : ListKnownDisplays()) {
                QString error;
                if (const auto serial = parseSerial(s, &error))
                    m_serials << *serial;
                else
                    m_c.err << "crossctl: skipping the known display file " << s
                            << ".ini: " << error << "\n";
            }
        }
        if (m_serials.isEmpty()) {
            m_exit =
                m_c.fail(QStringLiteral("no display to address: give --serial or add a display "
                                        "file to %1")
                             .arg(DataFolder::path(QStringLiteral("Regedit"))));
            return false;
        }
        m_progress.setStepCount(int(m_serials.size()) * m_stepsPerDisplay);
        beginStep();
        return true;
    }

    int exitCode() const { return m_exit; }
    SignLink& link() { return *m_link; }
    const QList<QByteArray>& serials() const { return m_serials; }

    SendDatabase sendList() const {
        SendDatabase send;
        for (const QByteArray& s : m_serials)
            send.append(QString::fromLatin1(s));
        return send;
    }

    // One line per exchange, a sentence that says how it ended; remembers
    // failures for the exit code.
    void report(const QString& serial, const QString& what, const LinkResult& r,
                const QString& success = QString()) {
        m_progress.endStep();
        QString line = serial + QLatin1Char(' ') + what + QStringLiteral(": ");
        if (r.ok()) {
            line += success.isEmpty() ? outcomeSentence(r) : success;
        } else {
            m_failed = true;
            line += outcomeSentence(r);
            if (!r.detail.isEmpty())
                line += QStringLiteral(" [") + r.detail + QLatin1Char(']');
        }
        m_c.out << line << "\n";
        m_c.out.flush();
        ++m_done;
        beginStep();
    }

    // Prints each step of a send as it ends.
    std::function<void(const SendStep&)> stepPrinter() {
        return [this](const SendStep& s) { report(s.serial, s.what, s.result); };
    }

    int finish() {
        m_progress.endStep();
        return m_failed ? ExitFailed : ExitOk;
    }

  private:
    void beginStep() {
        const int total = int(m_serials.size()) * m_stepsPerDisplay;
        if (m_done < total)
            m_progress.beginStep(QString::fromLatin1(m_serials[m_done / m_stepsPerDisplay]),
                                 kPreExchangeWaitMs + kReplyLimitMs);
    }

    Context& m_c;
    int m_stepsPerDisplay;
    SleepWaiter m_sleep;
    TerminalProgress m_progress;
    ProgressWaiter m_waiter;
    PrintingObserver m_observer;
    Port m_port;
    std::unique_ptr<SignLink> m_link;
    QList<QByteArray> m_serials;
    int m_done = 0;
    bool m_failed = false;
    int m_exit = ExitOk;
};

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
    Session s(c);
    if (!s.prepare(discover))
        return s.exitCode();
    for (const QByteArray& serial : s.serials()) {
        const QByteArray frame = build(serial);
        s.report(QString::fromLatin1(serial), what,
                 echo ? s.link().EchoAckExchange(frame) : s.link().AckExchange(frame));
    }
    return s.finish();
}

int clockCommand(Context& c) {
    QDateTime at;
    if (c.args.has(QStringLiteral("at"))) {
        at = QDateTime::fromString(c.args.value(QStringLiteral("at")), Qt::ISODate);
        if (!at.isValid())
            return c.usage(
                QStringLiteral("--at takes a local date and time such as 2021-01-03T09:05:07"));
    }
    Session s(c);
    if (!s.prepare(true))
        return s.exitCode();
    const auto now = [&] { return at.isValid() ? at : QDateTime::currentDateTime(); };
    SendRecord(s.link(), s.sendList(), SendKind::Clock, ProgramKind::Normal, now, s.stepPrinter());
    return s.finish();
}

int brightnessCommand(Context& c) {
    const bool duty = c.args.has(QStringLiteral("duty"));
    QByteArray bytes;
    QString error;
    if (c.args.has(QStringLiteral("bytes"))) {
        const auto b = parseHex(c.args.value(QStringLiteral("bytes")), &error);
        if (!b || b->isEmpty())
            return c.usage(b ? QStringLiteral("--bytes needs at least one byte") : error);
        bytes = *b;
    } else {
        const ProgramKind kind = duty ? ProgramKind::Duty : ProgramKind::Normal;
        const StoredBrightness stored =
            readBrightness(IniDocument::load(DataFolder::settingsFile()), kind);
        bytes = BrightnessBytes(stored.index(), kind);
    }
    Session s(c);
    if (!s.prepare(true))
        return s.exitCode();
    SendDatabase send = s.sendList();
    send.Brightness = bytes;
    SendRecord(s.link(), send, SendKind::Brightness, duty ? ProgramKind::Duty : ProgramKind::Normal,
               &QDateTime::currentDateTime, s.stepPrinter());
    return s.finish();
}

// The schedule data as the opening-hours (or special-days) window would
// validate it from the stored settings, unless given literally.
int hoursCommand(Context& c) {
    const bool duty = c.args.has(QStringLiteral("duty"));
    const bool literal = c.args.has(QStringLiteral("timeness"));
    const bool stop = c.args.has(QStringLiteral("stop"));
    const bool start = c.args.has(QStringLiteral("start"));
    if (!literal && (stop || start))
        return c.usage(QStringLiteral("--stop and --start go with --timeness"));
    if (literal && duty && (stop || start))
        return c.usage(QStringLiteral("--stop and --start are not sent for the duty program"));
    if (literal && !duty && (!stop || !start))
        return c.usage(
            QStringLiteral("--timeness for the normal program needs --stop and --start"));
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
    SendDatabase data;
    if (literal) {
        data.Timeness = c.args.value(QStringLiteral("timeness")).toLatin1();
        data.TimeStop = c.args.value(QStringLiteral("stop")).toLatin1();
        data.TimeStart = c.args.value(QStringLiteral("start")).toLatin1();
    } else {
        const IniDocument ini = IniDocument::load(DataFolder::settingsFile());
        if (duty) {
            SpecialDays days;
            const SpecialDaysResult shown = days.FormShow(ini, QDateTime::currentDateTime());
            if (!shown.ok)
                return c.fail(QStringLiteral("the stored special days cannot be read: %1")
                                  .arg(shown.message));
            data.Timeness = days.DutyData();
        } else {
            const OpeningHours hours = OpeningHours::FormShow(ini);
            data.Timeness = hours.Timeness();
            data.TimeStop = hours.TimeStop();
            data.TimeStart = hours.TimeStart();
        }
    }
    Session s(c, duty ? 1 : 3);
    if (!s.prepare(true))
        return s.exitCode();
    SendDatabase send = s.sendList();
    send.Timeness = data.Timeness;
    send.TimeStop = data.TimeStop;
    send.TimeStart = data.TimeStart;
    SendRecord(s.link(), send, SendKind::OpeningHours,
               duty ? ProgramKind::Duty : ProgramKind::Normal, &QDateTime::currentDateTime,
               s.stepPrinter());
    return s.finish();
}

int syncCommand(Context& c) {
    QString error;
    const auto master = parseSerial(c.args.value(QStringLiteral("master")), &error);
    if (!c.args.has(QStringLiteral("master")) || !master)
        return c.usage(
            c.args.has(QStringLiteral("master")) ? error : QStringLiteral("--master is required"));
    return perDisplay(
        c, true, QStringLiteral("sync"),
        [&](const QByteArray& serial) { return SyncFrame(serial, *master); }, false);
}

int versionCommand(Context& c) {
    Session s(c);
    if (!s.prepare(true))
        return s.exitCode();
    for (const QByteArray& serial : s.serials()) {
        const LinkResult r =
            s.link().ServiceExchange(VersionQueryFrame(ServiceAddress(serial)), svc::Version);
        s.report(QString::fromLatin1(serial), QStringLiteral("version"), r,
                 r.version.value_or(QString()));
    }
    return s.finish();
}

std::atomic<bool> g_stopSimulation{false};

void stopSimulation(int) {
    g_stopSimulation = true;
}

int simulateCommand(Context& c) {
    SimulatorOptions o;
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
    o.version = c.args.value(QStringLiteral("version"), o.version);
    o.logPath = c.args.value(QStringLiteral("log"));
    if (!SignSimulator::VersionBytes(o.version))
        return c.usage(QStringLiteral("--version takes a version such as 161008.5"));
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

    SignSimulator sim(o);
    QString error;
    if (!sim.start(&error))
        return c.fail(error);
    c.out << sim.devicePath() << "\n";
    c.out.flush();
    c.err << "simulating a sign on " << sim.devicePath() << "; stop with Ctrl+C\n";
    c.err.flush();
    std::signal(SIGINT, stopSimulation);
    std::signal(SIGTERM, stopSimulation);
    while (!g_stopSimulation.load())
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    sim.stop();
    return ExitOk;
}

const Register
    clockReg({{"clock"},
              "[--serial S]... [--port DEVICE] [--at DATETIME]",
              "Set the clock of the signs to the local time.",
              {kPortOption,
               kSerialOption,
               kVerboseOption,
               kQuietOption,
               {"at", "DATETIME", "send this local time (2021-01-03T09:05:07) instead of now"}},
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
     "[--timeness DIGITS --stop HHMM --start HHMM] [--duty] [--serial S]... [--port DEVICE]",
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
      {"duty", "", "send the duty periods (0xDD) only"}},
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

const Register calibrateReg({{"calibrate"},
                             "N [--serial S]... [--port DEVICE]",
                             "Send the temperature calibration in degrees, -10..10.",
                             {kPortOption, kSerialOption, kVerboseOption, kQuietOption},
                             settingCommand(kCalibrationMin, kCalibrationMax,
                                            QStringLiteral("calibration"), CalibrationFrame, false),
                             false,
                             {1, 1}});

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

const Register
    simulateReg({{"simulate"},
                 "[--silent N] [--wrong N] [--noise] [--line-rate] [--version V] [--log FILE]",
                 "Run a simulated sign on a pseudo-terminal; prints its device first. "
                 "Stop with Ctrl+C.",
                 {{"silent", "N", "ignore the next N frames"},
                  {"wrong", "N", "answer the next N frames with a wrong byte"},
                  {"refuse", "CMD:N", "refuse the next N frames of service command CMD (E2:3)"},
                  {"noise", "", "answer 12 bytes where one is expected"},
                  {"line-rate", "", "send no faster than 9600 baud"},
                  {"version", "V", "firmware version to report (default 161008.5)"},
                  {"log", "FILE", "append one JSON line per understood frame"}},
                 simulateCommand});

} // namespace
} // namespace cross::cli
