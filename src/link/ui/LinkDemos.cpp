/*
 * Builds the link's windows filled with demonstration data. Each demo allocates its data holder
 * with new and hands it to keepWith on the window, so the temporary folder lives as long as the
 * window. DemoSendAccount drives a SendProgress through the calls of a send: start with the
 * planned steps, then stepBegins and stepEnds for each step, and itemBegins and attempt inside the
 * Program step.
 */
#include "link/ui/LinkDemos.h"

#include "link/KnownDisplays.h"
#include "link/Port.h"
#include "link/SendProgress.h"
#include "link/SignLink.h"
#include "link/Waiter.h"
#include "link/ui/PortErrorWindow.h"
#include "link/ui/PortWindow.h"
#include "link/ui/StatusWindow.h"
#include "settings/IniFile.h"
#include "settings/Localization.h"
#include "settings/ui/DemoFolder.h"
#include "settings/ui/Kept.h"

namespace cross {

namespace {

constexpr int kDemoAttempts = 5;

// Writes FRANCAIS under key Language of section Language in the fresh folder's settings file. The
// caller must hand the holder to keepWith, or it is never freed.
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
    auto w = std::make_unique<StatusWindow>(data->value.settings());
    data->keepWith(w.get());
    // Prepared, then given the ended account, then switched to troubleshooting and marked
    // finished: the window ends in its after-send state.
    w->prepare(MessageText("PleaseWait"));
    SendProgress account;
    DemoSendAccount(account, true);
    w->showProgress(account);
    w->troubleshooting();
    w->setSendFinished(true);
    return w;
}

void DemoSendAccount(SendProgress& progress, bool ended) {
    const QStringList displays{QStringLiteral("LD010-0006"), QStringLiteral("LD010-0007")};
    const QList<const char*> steps{step::Clock,     step::Brightness, step::OpeningHours,
                                   step::SwitchOff, step::SwitchOn,   step::Program};
    // The planned order is a Sync for each display, then each display's six setting steps, then
    // one StartDisplay with no serial, giving 2 + 12 + 1 = 15 steps.
    QList<PlannedStep> planned;
    for (const QString& d : displays)
        planned << PlannedStep{d, QString::fromLatin1(step::Sync)};
    for (const QString& d : displays)
        for (const char* what : steps)
            planned << PlannedStep{d, QString::fromLatin1(what)};
    planned << PlannedStep{QString(), QString::fromLatin1(step::StartDisplay)};
    progress.start(displays, planned, nullptr, nullptr);
    // A finished step is a begin followed at once by its end with the given result.
    const auto run = [&](const QString& serial, const char* what, const LinkResult& result) {
        progress.stepBegins(serial, QString::fromLatin1(what));
        progress.stepEnds({serial, QString::fromLatin1(what), result});
    };
    for (const QString& d : displays)
        run(d, step::Sync, LinkResult::success());
    // The first display runs every step but its last one, Program, to success. Program is then
    // begun and left open with itemBegins(2, 12) and attempt(2, kDemoAttempts).
    for (const char* what : steps.mid(0, steps.size() - 1))
        run(displays[0], what, LinkResult::success());
    progress.stepBegins(displays[0], QString::fromLatin1(step::Program));
    progress.itemBegins(2, 12);
    progress.attempt(2, kDemoAttempts);
    // The under-way variant stops here, before any step of the second display has begun.
    if (!ended)
        return;
    progress.stepEnds({displays[0], QString::fromLatin1(step::Program), LinkResult::success()});
    // Every setting step of the second display ends with this NoAnswer failure, its Program step
    // included; its earlier Sync succeeded.
    const LinkResult silent =
        LinkResult::failure(LinkError::NoAnswer, QStringLiteral("no answer within 5000 ms"));
    for (const char* what : steps)
        run(displays[1], what, silent);
    run(QString(), step::StartDisplay, LinkResult::success());
    progress.finish();
}

std::unique_ptr<QWidget> DemoPortErr() {
    auto* data = frenchSettings();
    auto w = std::make_unique<PortErrorWindow>(data->value.settings());
    data->keepWith(w.get());
    // The diagnosis is replaced so that whatever device is asked about, it reports NoPermission,
    // group dialout and JoinGroup as remedy. The transmitter list stays the real one.
    w->setDiagnosis([](const QString& device) {
        return DeviceDiagnosis{DeviceProblem::NoPermission, device, QStringLiteral("dialout"),
                               AccessRemedy::JoinGroup};
    });
    w->prepare(QStringLiteral("/dev/ttyUSB0"),
               QStringLiteral("cannot open /dev/ttyUSB0: Permission denied"));
    return w;
}

namespace {

// A link the window can address, and the folder of its files.
struct PortDemo {
    DemoFolder folder;
    Port port;
    EventLoopWaiter waiter;
    // Declared after port and waiter because members are built in declaration order, so both exist
    // when the link is constructed over them.
    SignLink link{port, waiter};
    PortWindowFiles files() const {
        // The second path is used as the known-displays folder, where AddKnownDisplay writes one
        // file per serial.
        return {folder.settings(), folder.file(QStringLiteral("Regedit"))};
    }
};

} // namespace

std::unique_ptr<QWidget> DemoSetform() {
    // The holder carries the port, waiter and link that the window keeps references to; keepWith
    // ties its lifetime to the window.
    auto* data = new Kept<PortDemo>();
    const PortWindowFiles files = data->value.files();
    for (const char* serial : {"LD010-0006", "LD010-0007", "GB310-0001"})
        AddKnownDisplay(QLatin1String(serial), files.displays);
    // Written before the window is built, because PortWindow reads the stored settings in its
    // constructor. HardSN preselects LD010-0006, and Outline 1 selects BB2, the second outline
    // item.
    IniFile settings(files.settings);
    settings.writeString(QStringLiteral("system"), QStringLiteral("HardSN"),
                         QStringLiteral("LD010-0006"));
    settings.writeInteger(QStringLiteral("system"), QStringLiteral("Outline"), 1);
    // Port number 2 shows Com2 selected. Manual mode with /dev/ttyUSB0 puts that path in the
    // device box and enables it when the window is shown.
    PortSelection& selection = data->value.link.selection();
    selection.portNumber = 2;
    selection.manualMode = true;
    selection.manualDevice = QStringLiteral("/dev/ttyUSB0");
    auto w = std::make_unique<PortWindow>(data->value.link, files);
    // A fixed list replaces the real scan: one device the user may open, a second carrying a
    // NoPermission diagnosis, and an ACM device.
    w->setDeviceLister([] {
        return QList<SerialDeviceEntry>{
            {QStringLiteral("/dev/ttyUSB0"), QStringLiteral("ttyUSB0"), 0x0403,
             QStringLiteral("ftdi_sio"), QStringLiteral("FT232R USB UART (FTDI)")},
            // A second transmitter this user may not open.
            {QStringLiteral("/dev/ttyUSB1"), QStringLiteral("ttyUSB1"), 0x0403,
             QStringLiteral("ftdi_sio"), QStringLiteral("FT232R USB UART (FTDI)"),
             DeviceDiagnosis{DeviceProblem::NoPermission, QStringLiteral("/dev/ttyUSB1"),
                             QStringLiteral("dialout"), AccessRemedy::JoinGroup}},
            {QStringLiteral("/dev/ttyACM0"), QStringLiteral("ttyACM0"), -1,
             QStringLiteral("cdc_acm"), QStringLiteral("USB Serial")}};
    });
    data->keepWith(w.get());
    return w;
}

} // namespace cross
