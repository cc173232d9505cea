#pragma once

// A simulated sign on a pseudo-terminal, the real serial port class, and a
// program to send: the end-to-end setting of the send tests.
#include "link/CountingTransport.h"
#include "link/FrameCodec.h"
#include "link/PauseSkippingWaiter.h"
#include "link/Port.h"
#include "link/SendDatabase.h"
#include "link/SignLink.h"
#include "link/SignSimulator.h"
#include "link/Waiter.h"
#include "send/ItemRecords.h"
#include "send/PlanBuilder.h"
#include "send/ProgramUpload.h"
#include "support/TempDataFolder.h"
#include "support/TestPrograms.h"

#include <QElapsedTimer>
#include <QJsonObject>
#include <QThread>
#include <gtest/gtest.h>

namespace crosstest {

// Real time running `factor` times faster: the time-outs of a silent sign
// pass quickly, while a simulated sign that answers still does so well
// within them.
class FastClockWaiter final : public cross::Waiter {
  public:
    explicit FastClockWaiter(int factor) : m_factor(factor) { m_clock.start(); }
    qint64 now() const override { return m_clock.nsecsElapsed() * m_factor / 1000000; }
    void wait(int ms) override {
        const qint64 until = now() + ms;
        while (now() < until)
            QThread::usleep(std::max<qint64>(20, (until - now()) * 1000 / m_factor));
    }

  private:
    int m_factor;
    QElapsedTimer m_clock;
};

// Keeps what the exchanges report.
struct ReportingObserver : cross::LinkObserver {
    QStringList texts;
    QList<int> percents;
    void statusText(std::string_view key, cross::StatusColour) override {
        texts << QString::fromLatin1(key.data(), qsizetype(key.size()));
    }
    void progress(int p) override { percents << p; }
};

class SendFixture : public ::testing::Test {
  protected:
    // The waiter skips the pauses before exchanges unless `fast` is given,
    // which runs all time faster (for silent signs).
    void startSign(cross::SimulatorOptions options = {}, int fast = 0) {
        sim = std::make_unique<cross::SignSimulator>(options);
        QString error;
        ASSERT_TRUE(sim->start(&error)) << error.toStdString();
        cross::PortSelection sel;
        sel.manualMode = true;
        sel.manualDevice = sim->devicePath();
        if (fast > 0)
            fastWaiter = std::make_unique<FastClockWaiter>(fast);
        link = std::make_unique<cross::SignLink>(
            port, fast > 0 ? static_cast<cross::Waiter&>(*fastWaiter) : skipping, sel, &observer);
    }

    // Every frame the sign understood, once it has taken in all that was
    // written (the last bytes, "Startdisplay", get no answer to wait for).
    QList<QJsonObject> frames() const {
        QList<QJsonObject> seen = sim->frames();
        for (int quiet = 0, waited = 0; quiet < 10 && waited < 300; ++waited) {
            QThread::msleep(10);
            const QList<QJsonObject> now = sim->frames();
            quiet = now.size() == seen.size() ? quiet + 1 : 0;
            seen = now;
        }
        return seen;
    }

    // The frames as "serial name" lines; records as "serial record ITEM
    // TYPE PART".
    QStringList frameNames() const {
        QStringList names;
        for (const QJsonObject& f : frames()) {
            const QJsonObject fields = f["fields"].toObject();
            QString name = f["serial"].toString() + " ";
            if (f["kind"] == "record")
                name += QStringLiteral("record %1 %2 %3")
                            .arg(fields["item"].toInt())
                            .arg(fields["type"].toString(), fields["part"].toString());
            else if (f["kind"] == "raw")
                name = f["command"].toString();
            else
                name += fields["name"].toString();
            names << name;
        }
        return names;
    }

    static cross::SendDatabase sendList(const QStringList& serials) {
        cross::SendDatabase send;
        for (const QString& s : serials)
            send.append(s);
        send.Brightness = QByteArray::fromHex("DC30FF27");
        send.Timeness = QByteArray(112, '0');
        send.TimeStop = "2400";
        send.TimeStart = "0800";
        return send;
    }

    // The full send of `model`'s selected program to the displays of
    // `send`, as the user would confirm it.
    static cross::SendPlan planFor(const cross::ProgramModel& model,
                                   const cross::SendDatabase& send,
                                   const cross::RecordContext& context = frenchHd()) {
        cross::PlanInputs in;
        in.program = model.DutyMode.value_or(cross::ProgramKind::Normal);
        in.send = &send;
        in.model = &model;
        in.context = context;
        return cross::PlanSend(in);
    }

    static cross::RecordContext frenchHd() {
        cross::RecordContext c;
        for (int n = 1; n <= 29; ++n)
            c.catalog.numbers << n;
        return c;
    }

    TempDataFolder data;
    cross::Port serial;
    cross::CountingTransport port{serial};
    cross::SleepWaiter sleep;
    cross::PauseSkippingWaiter skipping{sleep, cross::kPreExchangeWaitMs};
    std::unique_ptr<FastClockWaiter> fastWaiter;
    ReportingObserver observer;
    std::unique_ptr<cross::SignSimulator> sim;
    std::unique_ptr<cross::SignLink> link;
};

} // namespace crosstest
