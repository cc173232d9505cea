#include "link/SendRecord.h"

#include "link/CommandCatalogue.h"
#include "link/SignLink.h"
#include "programs/SendDatabase.h"

namespace cross {

namespace {

void sendHours(SignLink& link, const QByteArray& serial, int dutyMode, const SendDatabase& send,
               QList<SendStep>& steps) {
    const QString s = QString::fromLatin1(serial);
    if (dutyMode == 0) {
        steps.append({s, QStringLiteral("opening hours"),
                      link.UploadSchedule(serial, cmd::OpeningHours, send.Timeness)});
        steps.append({s, QStringLiteral("switch-off time"),
                      link.UploadSchedule(serial, cmd::StopTime, send.TimeStop)});
        steps.append({s, QStringLiteral("switch-on time"),
                      link.UploadSchedule(serial, cmd::StartTime, send.TimeStart)});
    } else if (dutyMode == 1) {
        steps.append({s, QStringLiteral("duty periods"),
                      link.UploadSchedule(serial, cmd::DutyPeriods, send.Timeness)});
    }
}

} // namespace

QList<SendStep> SendRecord(SignLink& link, const SendDatabase& send, SendKind kind, int dutyMode,
                           const std::function<QDateTime()>& localTime) {
    QList<SendStep> steps;
    link.observer().statusText("SendingOk", StatusColour::Green);
    if (kind == SendKind::Full) {
        steps.append(
            {QString(), QStringLiteral("full send"),
             LinkResult::failure(LinkError::NotAvailable,
                                 QStringLiteral("the full send is made by the program upload"))});
        return steps;
    }
    for (int i = 0; i < send.Count && i < int(send.Number.size()); ++i) {
        const QByteArray serial = send.Number[size_t(i)].toLatin1();
        const QString s = send.Number[size_t(i)];
        switch (kind) {
        case SendKind::Clock:
            steps.append({s, QStringLiteral("clock"),
                          link.EchoAckExchange(ClockFrame(serial, localTime()))});
            break;
        case SendKind::Brightness:
            steps.append({s, QStringLiteral("brightness"),
                          link.AckExchange(BrightnessFrame(serial, send.Brightness))});
            break;
        case SendKind::OpeningHours:
            sendHours(link, serial, dutyMode, send, steps);
            break;
        case SendKind::Full:
            break;
        }
    }
    return steps;
}

} // namespace cross
