#pragma once

#include "link/LinkObserver.h"
#include "link/Waiter.h"

#include <QString>
#include <QTextStream>
#include <cstdio>

namespace cross::cli {

// How progress is shown: one line redrawn in place on a terminal, one plain
// line per step elsewhere (a log, a pipe), or not at all (--quiet).
enum class ProgressStyle { Live, Lines, Quiet };
ProgressStyle progressStyleFor(bool quiet, FILE* stream);

// The progress of a run of steps with the sign (exchanges, records, blocks)
// for whoever watches: which step of how many and for what, the attempt,
// how far it got, and how long until the step gives up. Results are the
// caller's to print: call endStep() first, so they never share a line with
// the progress.
class TerminalProgress {
  public:
    TerminalProgress(FILE* stream, ProgressStyle style, const Waiter& clock);
    ~TerminalProgress();

    // Steps expected in the whole run (0: not known).
    void setStepCount(int count) { m_stepCount = count; }
    // A step starts; `what` names it ("LD010-0006"). It gives up after
    // `limitMs` unless attempts say otherwise.
    void beginStep(const QString& what, int limitMs);
    // Attempt `number` of `of` starts, each waiting up to `limitMs`.
    void attempt(int number, int of, int limitMs);
    void percent(int percent);
    // What the step is at within itself ("item 3 of 44"); cleared by the
    // next step.
    void setDetail(const QString& detail);
    // The whole account of the step in its own words and the bar of the
    // whole run (a send's); replaces the step's name and detail on the live
    // line until the next step.
    void setAccount(const QString& account, int percent);
    // Redraws the live line when something changed or time passed; cheap
    // enough to call on every wait.
    void refresh();
    // Clears the live line; the step's result may be printed now.
    void endStep();

  private:
    QString line() const;
    void draw(bool force);

    QTextStream m_out;
    ProgressStyle m_style;
    const Waiter& m_clock;
    int m_stepCount = 0;
    int m_step = 0;
    QString m_what;
    QString m_detail;
    QString m_account;
    int m_attempt = 0;
    int m_attempts = 0;
    int m_percent = -1;
    qint64 m_deadline = 0;
    qint64 m_drawnAt = -1;
    QString m_drawn;
};

// The link's reports about attempts and progress, passed on to a
// TerminalProgress (the status texts are the caller's).
class ProgressObserver : public LinkObserver {
  public:
    ProgressObserver(TerminalProgress& progress, int replyLimitMs)
        : m_progress(progress), m_limitMs(replyLimitMs) {}
    void progress(int percent) override { m_progress.percent(percent); }
    void attempt(int number, int of) override { m_progress.attempt(number, of, m_limitMs); }

  private:
    TerminalProgress& m_progress;
    int m_limitMs;
};

// A waiter that keeps the progress line alive while the link waits.
class ProgressWaiter final : public Waiter {
  public:
    ProgressWaiter(Waiter& inner, TerminalProgress& progress)
        : m_inner(inner), m_progress(progress) {}
    qint64 now() const override { return m_inner.now(); }
    void wait(int ms) override {
        m_inner.wait(ms);
        m_progress.refresh();
    }

  private:
    Waiter& m_inner;
    TerminalProgress& m_progress;
};

} // namespace cross::cli
