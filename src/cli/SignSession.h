#pragma once

#include "cli/Cli.h"
#include "cli/SignOptions.h"
#include "cli/TerminalProgress.h"
#include "history/HistoryDatabase.h"
#include "link/SendDatabase.h"
#include "link/SignLink.h"
#include "link/Waiter.h"
#include "programs/ProgramModel.h"
#include "shell/Desk.h"

#include <QSet>
#include <csignal>
#include <memory>

namespace cross::cli {

inline const OptionSpec kVerboseOption{
    "verbose", "",
    "print every status and progress report, and the log line of every exchange of a send "
    "(with --trace its bytes below it)"};
inline const OptionSpec kQuietOption{"quiet", "", "no progress line while the sign is waited for"};
inline const OptionSpec kDryRunOption{
    "dry-run", "",
    "open no port and write nothing into the data folder: print the bytes each exchange would "
    "put on the line, as hex, one line per frame or record the sign answers"};
inline const OptionSpec kSyncOption{
    "sync", "", "synchronise the displays (two or more whose serials begin alike)"};
inline const OptionSpec kAtOption{"at", "DATETIME",
                                  "send this local time (2021-01-03T09:05:07) instead of now"};

// The outcome of an exchange as a sentence in the current language, or in
// English where that language has no text for it.
QString outcomeSentence(const LinkResult& r);

// Prints what the exchanges report: with --verbose every status and
// progress report, and, once per device, why a port could not be opened.
// Attempts and progress also feed the progress line.
class PrintingObserver final : public ProgressObserver {
  public:
    PrintingObserver(Context& c, TerminalProgress& progress);
    void statusText(std::string_view key, StatusColour colour) override;
    void progress(int percent) override;
    void troubleshooting() override;
    void portOpenFailed(const QString& device, const QString& error) override;

  private:
    // With --verbose every report is a line of its own.
    void detail(const QString& line);

    Context& m_c;
    TerminalProgress& m_progress;
    bool m_verbose;
    QSet<QString> m_reported;
};

// One command-line session with the signs: the port (or, with --dry-run, a
// simulated line that prints what is written), a waiter that keeps the
// progress line alive, the displays addressed, and one line per step.
class Session : public SendStepObserver {
  public:
    explicit Session(Context& c);
    ~Session() override;

    // The port: --port, the settings, discovery when asked; with --dry-run
    // none.
    void preparePort(bool discover);
    // The port, then the serials: each --serial, else every usable known
    // display; false (with the exit code set) on bad input.
    bool prepare(bool discover);

    int exitCode() const { return m_exit; }
    void setExitCode(int exit) { m_exit = exit; }
    SignLink& link() { return *m_link; }
    const QList<QByteArray>& serials() const { return m_serials; }
    SendDatabase sendList() const;
    bool dryRun() const { return m_dryRun; }
    TerminalProgress& progressLine() { return m_progress; }

    // Steps expected in the whole run, for the progress line.
    void setStepCount(int count) { m_progress.setStepCount(count); }
    // A step begins, then its result is printed: "LD010-0006 clock: ...".
    void begin(const QString& serial, const QString& what);
    void report(const QString& serial, const QString& what, const LinkResult& r,
                const QString& success = QString());
    bool failed() const { return m_failed; }
    void markFailed() { m_failed = true; }
    int finish();

    // The steps of a send.
    void stepBegins(const QString& serial, const QString& what) override;
    void stepEnds(const SendStep& step) override;
    void itemBegins(int index, int count) override;

  private:
    Context& m_c;
    bool m_dryRun;
    SleepWaiter m_sleep;
    FakeClockWaiter m_instant;
    TerminalProgress m_progress;
    ProgressWaiter m_waiter;
    PrintingObserver m_observer;
    std::unique_ptr<SignTransport> m_transport;
    std::unique_ptr<SignLink> m_link;
    QList<QByteArray> m_serials;
    bool m_failed = false;
    int m_exit = ExitOk;
};

// The options a send answers its windows and questions with.
struct SendAnswers {
    QStringList serials; // the displays to tick (--serial); empty: every one offered
    bool sync = false;   // --sync
};

// The run's user on the command line: the displays of --serial (or every
// one offered) are ticked, the brightness and schedules are validated as
// stored in the settings, the program is not saved, the send is
// confirmed. Step reports go to the session.
class CliUser final : public DeskUser {
  public:
    CliUser(Context& c, Session& session, SendAnswers answers)
        : m_c(c), m_session(session), m_answers(std::move(answers)) {}

    bool selectDisplays(DisplaySelection& selection) override;
    bool chooseBrightness(BrightnessChooser& chooser, SendDatabase& send) override;
    bool editOpeningHours(OpeningHoursForm& form, SendDatabase& send) override;
    bool editSpecialDays(SpecialDaysForm& form, SendDatabase& send) override;
    Answer ask(Question question, const QString&) override {
        return question == Question::SendNow ? Answer::Yes : Answer::No;
    }
    QString chooseFileToSave(const QString&) override { return {}; }
    std::optional<ProgramKind> chooseProgramKind() override { return std::nullopt; }
    QString chooseFileToOpen(const QString&, const QStringList&) override { return {}; }
    void showStatus(const QString& text, StatusColour colour, bool buttonEnabled) override;
    void sequenceEnded() override {}
    void tell(const QString& text) override;
    // The send's account feeds the progress line.
    void showProgress(const SendProgress& progress) override;
    // An interrupt (Ctrl+C, SIGTERM) arrived while the send ran.
    bool cancelRequested() const override;

    void stepBegins(const QString& serial, const QString& what) override {
        m_session.stepBegins(serial, what);
    }
    void stepEnds(const SendStep& step) override { m_session.stepEnds(step); }
    void itemBegins(int index, int count) override { m_session.itemBegins(index, count); }

  private:
    Context& m_c;
    Session& m_session;
    SendAnswers m_answers;
};

// SIGINT and SIGTERM stop a send at its next record instead of the program,
// for as long as this lives; a second interrupt ends the program.
class InterruptCatcher {
  public:
    InterruptCatcher();
    ~InterruptCatcher();
    InterruptCatcher(const InterruptCatcher&) = delete;
    InterruptCatcher& operator=(const InterruptCatcher&) = delete;

  private:
    struct sigaction m_oldInt {};
    struct sigaction m_oldTerm {};
};

// A command-line run of the same core object as the desktop program's: the
// session, the answers, the history (recording nothing with --dry-run) and
// the programs.
class SendRun {
  public:
    // `serials`: the --serial displays, which replace the known ones.
    SendRun(Context& c, const QStringList& serials);

    Session& session() { return m_session; }
    Desk& desk() { return m_desk; }

    // The exit code: 1 when an exchange failed, the send stopped or nothing
    // was sent, 130 when an interrupt cancelled it; with `summary` (and
    // always after a cancel) one line per display: everything received, or
    // what it missed and why.
    int finish(bool summary);
    // The displays that missed something, in send order.
    QStringList failedDisplays() const;

  private:
    Context& m_c;
    InterruptCatcher m_interrupts;
    Session m_session;
    CliUser m_user;
    Desk m_desk;
};

// The local time of --at; invalid when the option is not given, nullopt
// (with the exit code set) when it does not parse.
std::optional<QDateTime> AtOption(Context& c, int* exitCode);

} // namespace cross::cli
