/*
 * Holds the run's exchange log in a bounded deque and formats it as text. RunLogRecorder is told
 * when each step, item and attempt begins and ends, and turns these reports into lines. It keeps
 * the line under way in m_current. When an exchange ends it copies that line, stamps the time and
 * attaches the trace-ring lines written since m_mark, then moves the mark on so the next exchange
 * gets only its own bytes. start must come before any other report; without a log, the recorder
 * only advances its mark.
 */
#include "link/RunLog.h"

#include "link/ByteTraceRing.h"
#include "settings/Localization.h"

namespace cross {

QString RunLogText(const RunLogLine& line, bool withBytes) {
    QString text = line.time.toString(QStringLiteral("HH:mm:ss.zzz"));
    if (!line.display.isEmpty())
        text += QStringLiteral("  ") + line.display;
    QString what = line.step;
    // The item is stored from 0 and shown from 1, so index 2 of 12 reads as item 3 of 12.
    if (line.item >= 0)
        what += QStringLiteral(", ") + MessageText("SendItem").arg(line.item + 1).arg(line.items);
    if (line.attempt > 0)
        what +=
            QStringLiteral(", ") + MessageText("SendAttempt").arg(line.attempt).arg(line.attempts);
    if (!what.isEmpty())
        text += QStringLiteral("  ") + what + QLatin1Char(':');
    text += QStringLiteral("  ") + line.result;
    if (withBytes)
        for (const QString& b : line.bytes)
            text += QStringLiteral("\n        ") + b;
    return text;
}

void RunLog::add(RunLogLine line) {
    m_lines.push_back(std::move(line));
    // Lines are dropped oldest first and counted, so added() still counts every line ever added.
    while (int(m_lines.size()) > m_maxLines) {
        m_lines.pop_front();
        ++m_dropped;
    }
    if (m_onAdded)
        m_onAdded(m_lines.back());
}

QString RunLog::text(bool withBytes, quint64 mark) const {
    QString out;
    // Numbering starts at the count of dropped lines, so each held line keeps its absolute index;
    // a mark taken from an earlier added() returns just the lines added since, even after some
    // were dropped.
    quint64 number = quint64(m_dropped);
    for (const RunLogLine& line : m_lines)
        if (number++ >= mark)
            out += RunLogText(line, withBytes) + QLatin1Char('\n');
    return out;
}

void RunLogRecorder::start(RunLog* log, const ByteTraceRing* trace) {
    m_log = log;
    m_trace = trace;
    m_open = false;
    m_sendMark = traceMark();
    m_mark = m_sendMark;
}

quint64 RunLogRecorder::traceMark() const {
    return m_trace ? m_trace->added() : 0;
}

void RunLog::note(const QString& text, bool ok) {
    RunLogLine line;
    line.time = QDateTime::currentDateTime();
    line.result = text;
    line.ok = ok;
    add(std::move(line));
}

void RunLogRecorder::note(const QString& text, bool ok) {
    if (m_log)
        m_log->note(text, ok);
}

void RunLogRecorder::stepBegins(const QString& display, const QString& step) {
    m_current = RunLogLine{};
    m_current.display = display;
    m_current.step = step;
    m_open = true;
    m_mark = traceMark();
}

void RunLogRecorder::itemBegins(int index, int count) {
    // The record before this one was taken.
    if (m_open && m_current.item >= 0)
        endExchange(MessageText("SendingOk"), true);
    m_current.item = index;
    m_current.items = count;
    m_current.attempt = 0;
    m_current.attempts = 0;
}

void RunLogRecorder::attemptBegins(int number, int of) {
    // A second or later attempt means the one before was not answered as it should be, so that one
    // is logged as failed before the new numbers are set.
    if (m_open && number > 1)
        endExchange(MessageText("LogAttemptFailed"), false);
    m_current.attempt = number;
    m_current.attempts = of;
}

void RunLogRecorder::stepEnds(const QString& result, bool ok) {
    if (m_open)
        endExchange(result, ok);
    m_open = false;
}

void RunLogRecorder::endExchange(const QString& result, bool ok) {
    // The mark is read before the line is added and is moved forward whether or not a log is set.
    const quint64 now = traceMark();
    if (m_log) {
        RunLogLine line = m_current;
        line.time = QDateTime::currentDateTime();
        line.result = result;
        line.ok = ok;
        if (m_trace)
            line.bytes = m_trace->since(m_mark);
        m_log->add(std::move(line));
    }
    m_mark = now;
}

} // namespace cross
