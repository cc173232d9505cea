/*
 * Shows progress for a sequence of steps on a stdio stream in one of three styles. Quiet prints
 * nothing, Lines prints one line as each step begins, and Live redraws a single line in place
 * using a carriage return and an erase-to-end-of-line escape. Callers begin a step, feed it
 * attempts, percentages, details or an account, and end it before printing anything else. draw
 * skips unchanged text and throttles unforced redraws to kRedrawMs. Times come from the Waiter
 * passed in, so countdowns follow its clock.
 */
#include "cli/TerminalProgress.h"

#include <unistd.h>

namespace cross::cli {

namespace {
// A live line is redrawn at most this often when only the time changed.
constexpr qint64 kRedrawMs = 200;
} // namespace

ProgressStyle progressStyleFor(bool quiet, FILE* stream) {
    if (quiet)
        return ProgressStyle::Quiet;
    // Live only when the stream is a terminal; piped or redirected output gets plain lines.
    return isatty(fileno(stream)) ? ProgressStyle::Live : ProgressStyle::Lines;
}

TerminalProgress::TerminalProgress(FILE* stream, ProgressStyle style, const Waiter& clock)
    : m_out(stream), m_style(style), m_clock(clock) {}

TerminalProgress::~TerminalProgress() {
    endStep();
}

void TerminalProgress::beginStep(const QString& what, int limitMs) {
    // Clears the previous step's live line before resetting every per-step field.
    endStep();
    ++m_step;
    m_what = what;
    m_detail.clear();
    m_account.clear();
    m_attempt = 0;
    m_attempts = 0;
    m_percent = -1;
    m_deadline = m_clock.now() + limitMs;
    if (m_style == ProgressStyle::Lines) {
        m_out << line() << "\n";
        m_out.flush();
    }
    draw(true);
}

void TerminalProgress::attempt(int number, int of, int limitMs) {
    m_attempt = number;
    m_attempts = of;
    // The deadline covers the attempts left: attempt 2 of 3 with a 1000 ms limit gives
    // (3-2+1)*1000 = 2000 ms.
    m_deadline = m_clock.now() + qint64(of - number + 1) * limitMs;
    draw(true);
}

void TerminalProgress::percent(int percent) {
    m_percent = percent;
    draw(false);
}

void TerminalProgress::setDetail(const QString& detail) {
    m_detail = detail;
    draw(true);
}

void TerminalProgress::setAccount(const QString& account, int percent) {
    m_account = account;
    m_percent = percent;
    draw(true);
}

void TerminalProgress::refresh() {
    draw(false);
}

void TerminalProgress::endStep() {
    // Erases only when something was drawn; forgetting m_drawn makes the next draw write even
    // identical text.
    if (m_style == ProgressStyle::Live && !m_drawn.isEmpty()) {
        m_out << "\r\x1b[K";
        m_out.flush();
    }
    m_drawn.clear();
}

QString TerminalProgress::line() const {
    // In Live style a non-empty account replaces the step text, with its newlines joined by " - ".
    if (!m_account.isEmpty() && m_style == ProgressStyle::Live) {
        const qint64 left = std::max<qint64>(0, m_deadline - m_clock.now());
        return QStringLiteral("[%1%] ").arg(m_percent, 3) +
               QString(m_account).replace(QLatin1Char('\n'), QStringLiteral(" - ")) +
               QStringLiteral(", gives up in %1 s").arg((left + 999) / 1000);
    }
    QString text = m_stepCount > 0 ? QStringLiteral("step %1 of %2").arg(m_step).arg(m_stepCount)
                                   : QStringLiteral("step %1").arg(m_step);
    if (!m_what.isEmpty())
        text += QStringLiteral(": ") + m_what;
    if (!m_detail.isEmpty() && m_style == ProgressStyle::Live)
        text += QStringLiteral(", ") + m_detail;
    // The attempt count appears only from the second attempt on.
    if (m_attempt > 1)
        text += QStringLiteral(", attempt %1 of %2").arg(m_attempt).arg(m_attempts);
    if (m_percent >= 0 && m_style == ProgressStyle::Live)
        text += QStringLiteral(", %1%").arg(m_percent);
    if (m_style == ProgressStyle::Live) {
        const qint64 left = std::max<qint64>(0, m_deadline - m_clock.now());
        text += QStringLiteral(", gives up in %1 s").arg((left + 999) / 1000);
    }
    return text;
}

void TerminalProgress::draw(bool force) {
    // Step 0 means no step has begun, so there is nothing to draw yet.
    if (m_style != ProgressStyle::Live || m_step == 0)
        return;
    const qint64 now = m_clock.now();
    // Unforced redraws are skipped within kRedrawMs of the last one; a negative m_drawnAt lets the
    // first draw through.
    if (!force && m_drawnAt >= 0 && now - m_drawnAt < kRedrawMs)
        return;
    const QString text = line();
    // Identical text is not rewritten, which also keeps the redraw time unchanged.
    if (text == m_drawn)
        return;
    m_out << "\r" << text << "\x1b[K";
    m_out.flush();
    m_drawn = text;
    m_drawnAt = now;
}

} // namespace cross::cli
