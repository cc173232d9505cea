/*
 * Puts a SendPlan on a SignLink. TransmitPlan picks the commands by the plan's kind and runs each
 * one as a StepRunner step, which records it per display. A full send sends the sync frame to
 * every display before any display gets its clock, brightness, schedule and program. UploadProgram
 * builds each item's records for one display and sends them one acknowledged record at a time
 * inside one transfer. It reports progress through the link's observer.
 */
#include "send/ProgramUpload.h"

#include "link/CommandCatalogue.h"
#include "link/FrameCodec.h"
#include "link/SendDatabase.h"
#include "link/SignLink.h"
#include "programs/ProgramCodes.h"
#include "send/ItemRecords.h"

#include <algorithm>

namespace cross {
namespace {

// The progress bar of a program transfer.
class UploadProgress {
  public:
    // Built only after UploadProgram has returned on zero items, so items is at least 1. With 3
    // items the step is 33: two acknowledged records give 66, and the second attempt of the third
    // gives 66 + 6 × 2 = 78.
    UploadProgress(LinkObserver& observer, int items) : m_observer(observer), m_step(100 / items) {}
    void acknowledged() { show(m_step * ++m_acked); }
    void attempt(int a) { show(m_step * m_acked + (m_step / 5) * a); }

  private:
    // Bitmap parts count as records too, so the steps may pass 100.
    void show(int percent) { m_observer.progress(std::min(percent, 100)); }

    LinkObserver& m_observer;
    int m_step;
    int m_acked = 0;
};

// The schedule of one display: for the normal program the opening hours
// (0xDB), then the switch-off (0xA5) and switch-on (0xA6) times, each in a
// transfer of its own; for the duty program the duty periods (0xDD).
void sendSchedule(SignLink& link, const SendPlan& plan, const QString& s, StepRunner& steps) {
    const QByteArray serial = s.toLatin1();
    // Each schedule command is a step of its own, so a failed one still lets the next be tried.
    const auto upload = [&](const char* what, uint8_t command, const QByteArray& data) {
        steps.run(s, what, [&] { return link.UploadSchedule(serial, command, data); });
    };
    if (plan.program == ProgramKind::Normal) {
        upload(step::OpeningHours, cmd::OpeningHours, plan.timeness);
        upload(step::SwitchOff, cmd::StopTime, plan.timeStop);
        upload(step::SwitchOn, cmd::StartTime, plan.timeStart);
    } else {
        upload(step::DutyPeriods, cmd::DutyPeriods, plan.timeness);
    }
}

void fullSend(SignLink& link, const SendPlan& plan, const std::function<QDateTime()>& clock,
              SendStepObserver* observer, StepRunner& steps, PlanSendResult& out) {
    for (const QString& s : plan.displays)
        steps.run(s, step::Sync,
                  [&] { return link.AckExchange(SyncFrame(s.toLatin1(), plan.syncPayload())); });
    // With no items, each display still gets its clock, brightness and schedule; only the program
    // step is skipped.
    out.emptyProgram = plan.items.isEmpty();
    for (const QString& s : plan.displays) {
        const QByteArray serial = s.toLatin1();
        link.observer().progress(0);
        steps.run(s, step::Clock,
                  [&] { return link.EchoAckExchange(ClockFrame(serial, clock())); });
        steps.run(s, step::Brightness,
                  [&] { return link.AckExchange(BrightnessFrame(serial, plan.brightness)); });
        sendSchedule(link, plan, s, steps);
        if (out.emptyProgram)
            continue;
        steps.run(s, step::Program, [&] {
            const ProgramUploadResult r = UploadProgram(link, plan, serial, observer);
            out.stopError = r.stopError;
            return r.result;
        });
        // An unsendable item ends the whole send at once: the remaining displays and the start
        // command are not sent.
        if (!out.stopError.isEmpty())
            return;
    }
    // The start command goes once, raw and under no serial, after every display is done.
    steps.run(QString(), step::StartDisplay, [&] { return link.RawWrite(kStartDisplay); });
}

} // namespace

bool FpDisplayAddressed(const SendDatabase& send) {
    // Stops at kMaxSendDisplays even when Count is larger.
    for (int i = 0; i < send.Count && i < kMaxSendDisplays; ++i)
        if (FamilyOfSerial(send.Number[size_t(i)]) == kFpFamily)
            return true;
    return false;
}

ProgramUploadResult UploadProgram(SignLink& link, const SendPlan& plan, const QByteArray& serial,
                                  SendStepObserver* observer) {
    ProgramUploadResult out;
    const int n = int(plan.items.size());
    if (n == 0)
        return out;
    out.result = link.BeginTransfer();
    if (!out.result.ok())
        return out;
    // The counter advances before each item, so starting at 99 or 0 numbers the first item 100 or
    // 1.
    uint8_t number = plan.program == ProgramKind::Duty ? 99 : 0;
    link.observer().progress(0);
    UploadProgress progress(link.observer(), n);
    for (int i = 0; i < n; ++i) {
        if (observer)
            observer->itemBegins(i, n);
        const ItemRecords item = RecordsOfItem(plan.items[i], serial, &number);
        if (!item.ok()) {
            link.AbandonTransfer();
            out.stopError = item.error;
            out.result = LinkResult::failure(LinkError::Unsendable, item.error);
            return out;
        }
        for (const ProgramRecord& record : item.records) {
            // Cancel is checked before every record. A cancel in the middle of an item leaves
            // items counting only the fully acknowledged ones.
            if (observer && observer->cancelRequested()) {
                // Between two records: the sign is left as after a failed one.
                link.AbandonTransfer();
                out.result = LinkResult::failure(
                    LinkError::Cancelled,
                    QStringLiteral("cancelled after %1 of %2 items").arg(out.items).arg(n));
                return out;
            }
            // The byte sum of the record's data goes along with the frame, and each retry passes
            // its attempt number to the progress bar.
            out.result = link.SendCheckedRecord(BuildProgramRecord(record), ByteSum(record.data),
                                                false, [&](int a) { progress.attempt(a); });
            if (!out.result.ok())
                return out; // the link has abandoned the transfer
            progress.acknowledged();
            ++out.records;
        }
        ++out.items;
    }
    // Reached only when every record was acknowledged; the finish result replaces the last
    // record's.
    out.result = link.FinishTransfer();
    return out;
}

PlanSendResult TransmitPlan(SignLink& link, const SendPlan& plan,
                            const std::function<QDateTime()>& clock, SendStepObserver* observer) {
    PlanSendResult out;
    StepRunner steps(observer);
    // Every kind except Full sends one kind of command to each display and no program.
    switch (plan.kind) {
    case SendKind::Full:
        fullSend(link, plan, clock, observer, steps, out);
        break;
    case SendKind::Clock:
        for (const QString& s : plan.displays)
            steps.run(s, step::Clock,
                      [&] { return link.EchoAckExchange(ClockFrame(s.toLatin1(), clock())); });
        break;
    case SendKind::Brightness:
        for (const QString& s : plan.displays)
            steps.run(s, step::Brightness, [&] {
                return link.AckExchange(BrightnessFrame(s.toLatin1(), plan.brightness));
            });
        break;
    case SendKind::OpeningHours:
        for (const QString& s : plan.displays)
            sendSchedule(link, plan, s, steps);
        break;
    }
    out.steps = steps.steps();
    return out;
}

} // namespace cross
