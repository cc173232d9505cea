#include "link/ui/LinkDemos.h"

#include "link/ui/PortErrorWindow.h"
#include "link/ui/StatusWindow.h"
#include "settings/IniFile.h"
#include "settings/Localization.h"
#include "settings/ui/DemoFolder.h"
#include "settings/ui/Kept.h"

namespace cross {

namespace {

Kept<DemoFolder>* frenchSettings() {
    auto* data = new Kept<DemoFolder>();
    IniFile(data->value.settings())
        .writeString(QStringLiteral("Language"), QStringLiteral("Language"),
                     QStringLiteral("FRANCAIS"));
    return data;
}

} // namespace

std::unique_ptr<QWidget> DemoFormerror() {
    auto* data = frenchSettings();
    // The messages of a program that has not translated itself yet.
    if (Messages::text("AnswerError").isEmpty())
        Messages::load(QStringLiteral("FRANCAIS"));
    auto w = std::make_unique<Tformerror>(data->value.settings());
    data->keepWith(w.get());
    w->prepare(QStringLiteral("patientez svp..."));
    w->progress(60);
    w->statusText("AnswerError", StatusColour::Red);
    w->troubleshooting();
    w->setSendFinished(true);
    return w;
}

std::unique_ptr<QWidget> DemoPortErr() {
    auto* data = frenchSettings();
    auto w = std::make_unique<TfrmPortErr>(data->value.settings());
    data->keepWith(w.get());
    w->setDiagnosis([](const QString& device) {
        return DeviceDiagnosis{DeviceProblem::NoPermission, device, QStringLiteral("dialout"),
                               AccessRemedy::JoinGroup};
    });
    w->prepare(QStringLiteral("/dev/ttyUSB0"),
               QStringLiteral("cannot open /dev/ttyUSB0: Permission denied"));
    return w;
}

} // namespace cross
