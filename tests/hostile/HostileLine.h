#pragma once

// A line to the simulated sign that turns hostile for one display: its
// frames go unanswered, are answered with garbage or half an answer, cannot
// be written, make the transmitter vanish, or are answered only after the
// time-out. Everything runs on the fake clock; the other displays answer
// after a short delay, as a sign over the radio does.
#include "link/SignLink.h"
#include "link/SignTransport.h"
#include "link/SimulatedLine.h"
#include "link/Waiter.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <optional>
#include <utility>

namespace hostile {

enum class Fault {
    Silent,       // never answers
    Garbage,      // answers with bytes that are no answer
    ShortGarbage, // the first half of an answer, then nothing
    WriteError,   // the port refuses the bytes; the device stays
    Vanish,       // the transmitter goes away in the middle of a frame or record
    LateAnswer,   // answers right, but only once the time-out has passed
};

// How long a healthy sign takes to answer. A late one answers once the link
// has given up and moved on: just after the next exchange has opened the
// port and emptied its input, before that exchange's own answer.
inline constexpr int kAnswerDelayMs = 20;
inline constexpr int kLateAfterOpenMs = 10;

class HostileLine final : public cross::SignTransport {
  public:
    // `device` is a file standing for the transmitter's device: it exists
    // while the transmitter is plugged in.
    HostileLine(cross::FakeClockWaiter& clock, QString device)
        : m_clock(clock), m_device(std::move(device)) {
        clock.setOnAdvance([this](qint64 now) { deliver(now); });
        plugIn();
    }

    cross::SimulatedLine& sign() { return m_sign; }
    // The fault hits every frame addressed to `serial` from now on; none
    // heals the line (and plugs a vanished transmitter in again).
    void turnHostile(Fault fault, const QByteArray& serial) {
        m_fault = fault;
        m_target = serial;
    }
    void heal() {
        m_fault.reset();
        plugIn();
    }
    int opens = 0;

    bool open(const QString& device, QString* error) override {
        if (!QFileInfo::exists(device)) {
            *error = QStringLiteral("%1: no such device").arg(device);
            return false;
        }
        ++opens;
        m_open = m_sign.open(device, error);
        m_frame.clear();
        m_rx.clear();
        for (const QByteArray& answer : std::exchange(m_late, {}))
            m_pending.append({m_clock.now() + kLateAfterOpenMs, answer});
        return m_open;
    }
    void close() override {
        m_sign.close();
        m_open = false;
        m_rx.clear(); // a closed port hears nothing
    }
    bool isOpen() const override { return m_open; }
    void purgeInput() override { m_rx.clear(); }
    qint64 queuedBytes() override { return m_open && !gone() ? m_rx.size() : -1; }
    QByteArray read(qint64 maxBytes) override {
        const QByteArray out = m_rx.left(maxBytes);
        m_rx.remove(0, out.size());
        return out;
    }
    bool write(const QByteArray& bytes) override {
        if (!m_open || gone())
            return false;
        // The sign drops a frame cut off halfway once the line is quiet.
        if (m_clock.now() - m_lastWrite >= cross::SignSimulator::kCutFrameDropMs)
            m_sign.sign().lineQuiet();
        m_lastWrite = m_clock.now();
        m_frame += bytes;
        const qsizetype at = hostile() ? m_frame.indexOf(m_target) : -1;
        if (at >= 0 && m_fault == Fault::WriteError)
            return false;
        if (at >= 0 && m_fault == Fault::Vanish && m_frame.size() > at + m_target.size() + 1) {
            QFile::remove(m_device);
            return false;
        }
        if (!m_sign.write(bytes))
            return false;
        const QByteArray answer = m_sign.read(m_sign.queuedBytes());
        if (answer.isEmpty())
            return true;
        const bool spoilt = at >= 0;
        m_frame.clear();
        if (spoilt)
            answerHostile(answer);
        else
            m_pending.append({m_clock.now() + kAnswerDelayMs, answer});
        return true;
    }

  private:
    struct Pending {
        qint64 at;
        QByteArray bytes;
    };

    bool hostile() const { return m_fault.has_value(); }
    bool gone() const { return !QFileInfo::exists(m_device); }
    void plugIn() { QFile(m_device).open(QIODevice::WriteOnly); }

    void answerHostile(const QByteArray& answer) {
        const qint64 now = m_clock.now();
        switch (*m_fault) {
        case Fault::Silent:
        case Fault::WriteError:
        case Fault::Vanish:
            return;
        case Fault::Garbage:
            m_pending.append({now + kAnswerDelayMs, garbled(answer)});
            return;
        case Fault::ShortGarbage:
            // A cut reply; a one-byte answer cut short is a wrong byte.
            m_pending.append({now + kAnswerDelayMs, answer.size() > 1
                                                        ? answer.left(answer.size() / 2)
                                                        : garbled(answer)});
            return;
        case Fault::LateAnswer:
            m_late.append(answer);
            return;
        }
    }

    static QByteArray garbled(QByteArray bytes) {
        for (char& c : bytes)
            c = char(uint8_t(c) ^ 0x5A);
        return bytes;
    }

    void deliver(qint64 now) {
        for (qsizetype i = 0; i < m_pending.size();) {
            if (m_pending[i].at > now) {
                ++i;
                continue;
            }
            if (m_open && !gone())
                m_rx += m_pending[i].bytes;
            m_pending.removeAt(i);
        }
    }

    cross::FakeClockWaiter& m_clock;
    QString m_device;
    cross::SimulatedLine m_sign;
    std::optional<Fault> m_fault;
    QByteArray m_target;
    bool m_open = false;
    QByteArray m_frame; // written since the last answer or the opening
    QByteArray m_rx;
    QList<Pending> m_pending;
    QList<QByteArray> m_late; // answers held until the next opening
    qint64 m_lastWrite = 0;
};

} // namespace hostile
