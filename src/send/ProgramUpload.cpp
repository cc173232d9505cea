#include "send/ProgramUpload.h"

#include "link/FrameCodec.h"
#include "link/SendDatabase.h"
#include "link/SignLink.h"
#include "programs/ProgramModel.h"

#include <algorithm>

namespace cross {
namespace {

// The progress bar of a program transfer.
class UploadProgress {
  public:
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

} // namespace

int SendStepCount(SendKind kind, std::optional<ProgramKind> program, int displays) {
    const int schedule = !program ? 0 : *program == ProgramKind::Normal ? 3 : 1;
    switch (kind) {
    case SendKind::Full:
        return displays * (4 + schedule) + 1;
    case SendKind::Clock:
    case SendKind::Brightness:
        return displays;
    case SendKind::OpeningHours:
        return displays * schedule;
    }
    return 0;
}

bool FpDisplayAddressed(const SendDatabase& send) {
    for (int i = 0; i < send.Count && i < kMaxSendDisplays; ++i)
        if (FamilyOfSerial(send.Number[size_t(i)]) == kFpFamily)
            return true;
    return false;
}

ProgramUploadResult UploadProgram(SignLink& link, ProgramModel& model, const QByteArray& serial,
                                  const RecordContext& context, SendStepObserver* observer) {
    ProgramUploadResult out;
    if (!model.DutyMode) {
        out.result =
            LinkResult::failure(LinkError::NotAvailable, QStringLiteral("no program is selected"));
        return out;
    }
    const int n = model.selected().committed();
    if (n == 0)
        return out;
    out.result = link.BeginTransfer();
    if (!out.result.ok())
        return out;
    uint8_t number = *model.DutyMode == ProgramKind::Duty ? 99 : 0;
    link.observer().progress(0);
    UploadProgress progress(link.observer(), n);
    for (int i = 0; i < n; ++i) {
        if (observer)
            observer->itemBegins(i, n);
        const ItemRecords item = BuildItemRecords(model, i, serial, context, &number);
        if (!item.ok()) {
            link.AbandonTransfer();
            out.stopError = item.error;
            out.result = LinkResult::failure(LinkError::Unsendable, item.error);
            return out;
        }
        if (IsTextType(model.item(i).nameint))
            model.item(i).outmodeint = model.item(i).inmodeint;
        for (const ProgramRecord& record : item.records) {
            if (observer && observer->cancelRequested()) {
                // Between two records: the sign is left as after a failed one.
                link.AbandonTransfer();
                out.result = LinkResult::failure(
                    LinkError::Cancelled,
                    QStringLiteral("cancelled after %1 of %2 items").arg(out.items).arg(n));
                return out;
            }
            out.result = link.SendCheckedRecord(BuildProgramRecord(record), ByteSum(record.data),
                                                false, [&](int a) { progress.attempt(a); });
            if (!out.result.ok())
                return out; // the link has abandoned the transfer
            progress.acknowledged();
            ++out.records;
        }
        ++out.items;
    }
    out.result = link.FinishTransfer();
    return out;
}

FullSendResult FullSend(SignLink& link, ProgramModel& model, const FullSendRequest& request,
                        SendStepObserver* observer) {
    FullSendResult out;
    StepRunner steps(observer);
    const SendDatabase& send = request.send;
    const int count = std::clamp(send.Count, 0, kMaxSendDisplays);
    for (int i = 0; i < count; ++i) {
        const QString s = send.Number[size_t(i)];
        steps.run(s, step::Sync,
                  [&] { return link.AckExchange(SyncFrame(s.toLatin1(), request.syncMaster)); });
    }
    out.emptyProgram = model.DutyMode && model.selected().committed() == 0;
    for (int i = 0; i < count && out.stopError.isEmpty(); ++i) {
        const QString s = send.Number[size_t(i)];
        const QByteArray serial = s.toLatin1();
        link.observer().progress(0);
        steps.run(s, step::Clock,
                  [&] { return link.EchoAckExchange(ClockFrame(serial, request.clock())); });
        steps.run(s, step::Brightness,
                  [&] { return link.AckExchange(BrightnessFrame(serial, send.Brightness)); });
        SendSchedule(link, serial, model.DutyMode, send, steps);
        if (out.emptyProgram)
            continue;
        steps.run(s, step::Program, [&] {
            const ProgramUploadResult r =
                UploadProgram(link, model, serial, request.context, observer);
            out.stopError = r.stopError;
            return r.result;
        });
    }
    if (out.stopError.isEmpty())
        steps.run(QString(), step::StartDisplay, [&] { return link.RawWrite(kStartDisplay); });
    out.steps = steps.steps();
    return out;
}

} // namespace cross
