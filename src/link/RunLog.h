#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>

namespace cross {

class ByteTraceRing;

// One exchange with a sign as the run log keeps it: when it ended, the
// display, the step, the item of a program and the attempt, how it ended in
// the user's language, and the bytes that went both ways (trace lines).
// A line with no step is a note about the whole send (its start, its end).
struct RunLogLine {
    QDateTime time;
    QString display;
    QString step;  // in the user's language
    int item = -1; // from 0; -1 for no item
    int items = 0;
    int attempt = 0; // from 1; 0 for a single try
    int attempts = 0;
    QString result;
    bool ok = true;
    QStringList bytes;
};

// "14:02:31.482  LD010-0006  program, item 3 of 12, attempt 2 of 5: no
// answer", then with `withBytes` each trace line indented below it.
QString RunLogText(const RunLogLine& line, bool withBytes);

// The log of every send of the run, one line per exchange, kept for as
// long as the run lasts: the log window and `crossctl --verbose` show it, the
// diagnostics file carries it. Bounded: past `maxLines` the oldest lines are
// dropped (and counted).
class RunLog {
  public:
    static constexpr int kDefaultMaxLines = 5000;

    explicit RunLog(int maxLines = kDefaultMaxLines) : m_maxLines(maxLines) {}

    void add(RunLogLine line);
    // A line that is no exchange of a send (its start and end, the upgrade).
    void note(const QString& text, bool ok = true);
    const std::deque<RunLogLine>& lines() const { return m_lines; }
    int maxLines() const { return m_maxLines; }
    // Lines dropped for room since the run began.
    int dropped() const { return m_dropped; }
    // How many lines were ever added: a mark to ask for the lines since.
    quint64 added() const { return quint64(m_dropped) + m_lines.size(); }
    // The log as text, one entry after the other: the whole log, or the
    // lines added after `mark` that are still held.
    QString text(bool withBytes, quint64 mark = 0) const;
    // Called with every line added (a window appends it, crossctl prints it).
    void setOnAdded(std::function<void(const RunLogLine&)> onAdded) {
        m_onAdded = std::move(onAdded);
    }

  private:
    int m_maxLines;
    int m_dropped = 0;
    std::deque<RunLogLine> m_lines;
    std::function<void(const RunLogLine&)> m_onAdded;
};

// Turns a send's reports into run log lines: one per exchange, the bytes of
// each taken from the link's trace ring. A program transfer is one exchange
// per record attempt: an item ends when the next begins, an attempt when the
// next attempt begins (it was not answered as it should be).
class RunLogRecorder {
  public:
    void start(RunLog* log, const ByteTraceRing* trace);
    // A note about the send as a whole.
    void note(const QString& text, bool ok = true);
    void stepBegins(const QString& display, const QString& step);
    void itemBegins(int index, int count);
    void attemptBegins(int number, int of);
    // The step ended; `result` says how, in the user's language.
    void stepEnds(const QString& result, bool ok);
    // The trace mark at the start of the send: its bytes are those since.
    quint64 sendMark() const { return m_sendMark; }

  private:
    // Ends the exchange under way with `result` and starts the next.
    void endExchange(const QString& result, bool ok);
    quint64 traceMark() const;

    RunLog* m_log = nullptr;
    const ByteTraceRing* m_trace = nullptr;
    quint64 m_sendMark = 0;
    bool m_open = false;
    RunLogLine m_current;
    quint64 m_mark = 0;
};

} // namespace cross
