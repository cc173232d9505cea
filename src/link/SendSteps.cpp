#include "link/SendSteps.h"

#include "link/CommandCatalogue.h"
#include "link/SendDatabase.h"
#include "link/SignLink.h"

namespace cross {

const SendStep& StepRunner::run(const QString& serial, const char* what,
                                const std::function<LinkResult()>& exchange) {
    const QString name = QString::fromLatin1(what);
    if (m_observer)
        m_observer->stepBegins(serial, name);
    const bool cancelled = m_observer && m_observer->cancelRequested();
    m_steps.append({serial, name,
                    cancelled ? LinkResult::failure(LinkError::Cancelled,
                                                    QStringLiteral("cancelled before this step"))
                              : exchange()});
    if (m_observer)
        m_observer->stepEnds(m_steps.last());
    return m_steps.last();
}

void SendSchedule(SignLink& link, const QByteArray& serial, std::optional<ProgramKind> dutyMode,
                  const SendDatabase& send, StepRunner& steps) {
    const QString s = QString::fromLatin1(serial);
    const auto upload = [&](const char* what, uint8_t command, const QByteArray& data) {
        steps.run(s, what, [&] { return link.UploadSchedule(serial, command, data); });
    };
    if (dutyMode == ProgramKind::Normal) {
        upload(step::OpeningHours, cmd::OpeningHours, send.Timeness);
        upload(step::SwitchOff, cmd::StopTime, send.TimeStop);
        upload(step::SwitchOn, cmd::StartTime, send.TimeStart);
    } else if (dutyMode == ProgramKind::Duty) {
        upload(step::DutyPeriods, cmd::DutyPeriods, send.Timeness);
    }
}

QList<SendStep> SendSingleCommand(SignLink& link, const SendDatabase& send, SendKind kind,
                                  std::optional<ProgramKind> dutyMode,
                                  const std::function<QDateTime()>& localTime,
                                  SendStepObserver* observer) {
    StepRunner steps(observer);
    if (kind == SendKind::Full) {
        steps.run(QString(), step::Program, [] {
            return LinkResult::failure(
                LinkError::NotAvailable,
                QStringLiteral("the full send is made by the program upload"));
        });
        return steps.steps();
    }
    for (int i = 0; i < send.Count && i < int(send.Number.size()); ++i) {
        const QByteArray serial = send.Number[size_t(i)].toLatin1();
        const QString s = send.Number[size_t(i)];
        switch (kind) {
        case SendKind::Clock:
            steps.run(s, step::Clock,
                      [&] { return link.EchoAckExchange(ClockFrame(serial, localTime())); });
            break;
        case SendKind::Brightness:
            steps.run(s, step::Brightness,
                      [&] { return link.AckExchange(BrightnessFrame(serial, send.Brightness)); });
            break;
        case SendKind::OpeningHours:
            SendSchedule(link, serial, dutyMode, send, steps);
            break;
        case SendKind::Full:
            break;
        }
    }
    return steps.steps();
}

} // namespace cross
