/*
 * Fakes the serial line for link tests on a fake clock. Each write is logged with its time and
 * added to the bytes written since the last open, then passed to onWrite so a test can schedule a
 * reply. Scheduled replies wait until an advance of the clock reaches their time, and only then
 * become readable.
 */
#pragma once

#include "link/LinkObserver.h"
#include "link/SignTransport.h"
#include "link/Waiter.h"

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <functional>

namespace linktest {

// The display the link tests address.
inline const QByteArray kSerial = QByteArrayLiteral("LD010-0006");

// A line to a scripted sign on the fake clock: records every write with its
// time, and delivers answers at set times as the clock advances.
class ScriptedLine : public cross::SignTransport {
  public:
    // The clock's advance callback captures this, so the clock must not advance once the line is
    // gone.
    explicit ScriptedLine(cross::FakeClockWaiter& clock) : m_clock(clock) {
        clock.setOnAdvance([this](qint64 now) { deliver(now); });
    }

    struct Write {
        qint64 at;
        QByteArray bytes;
    };

    // Called after each write with everything written since the port opened.
    std::function<void(ScriptedLine&, const QByteArray& writtenSinceOpen)> onWrite;
    bool refuseOpen = false;
    bool lost = false;

    void answerAt(qint64 at, const QByteArray& bytes) { m_pending.append({at, bytes}); }
    // Times are relative to the fake clock: at time 100, answerIn(3, ...) is delivered on the
    // first advance that reaches 103.
    void answerIn(qint64 ms, const QByteArray& bytes) { answerAt(m_clock.now() + ms, bytes); }

    bool open(const QString& device, QString* error) override {
        // The attempt is logged before the refusal check, so opens counts refused attempts too.
        opens.append(m_clock.now());
        if (refuseOpen) {
            *error = QStringLiteral("cannot open %1").arg(device);
            return false;
        }
        m_open = true;
        // Only the per-open buffer is reset; writes keeps every session, and written()
        // concatenates it.
        m_sinceOpen.clear();
        return true;
    }
    void close() override { m_open = false; }
    bool isOpen() const override { return m_open; }
    void purgeInput() override { m_rx.clear(); }
    // A lost line reports -1 queued bytes and refuses writes.
    qint64 queuedBytes() override { return lost ? -1 : m_rx.size(); }
    QByteArray read(qint64 n) override {
        const QByteArray b = m_rx.left(n);
        m_rx.remove(0, b.size());
        return b;
    }
    bool write(const QByteArray& bytes) override {
        if (!m_open || lost)
            return false;
        writes.append({m_clock.now(), bytes});
        m_sinceOpen += bytes;
        if (onWrite)
            onWrite(*this, m_sinceOpen);
        return true;
    }

    QByteArray written() const {
        QByteArray all;
        for (const Write& w : writes)
            all += w.bytes;
        return all;
    }

    QList<Write> writes;
    QList<qint64> opens;

  private:
    // Due replies move to the receive buffer in the order they were scheduled. A reply that falls
    // due while the port is closed is dropped, not kept. The index advances only when nothing was
    // removed.
    void deliver(qint64 now) {
        for (int i = 0; i < m_pending.size();) {
            if (m_pending[i].at <= now) {
                if (m_open)
                    m_rx += m_pending[i].bytes;
                m_pending.removeAt(i);
            } else {
                ++i;
            }
        }
    }

    cross::FakeClockWaiter& m_clock;
    bool m_open = false;
    QByteArray m_rx;
    QByteArray m_sinceOpen;
    QList<Write> m_pending;
};

// Collects every observer callback for assertions; the status colour is ignored.
struct RecordingObserver : cross::LinkObserver {
    QStringList texts;
    QList<int> progressed;
    int troubleshootings = 0;
    QStringList failedDevices;
    void statusText(std::string_view key, cross::StatusColour) override {
        texts << QString::fromLatin1(key.data(), qsizetype(key.size()));
    }
    void progress(int p) override { progressed.append(p); }
    void troubleshooting() override { ++troubleshootings; }
    void portOpenFailed(const QString& device, const QString&) override { failedDevices << device; }
};

} // namespace linktest
