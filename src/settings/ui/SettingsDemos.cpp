#include "settings/ui/SettingsDemos.h"

#include "link/KnownDisplays.h"
#include "link/Port.h"
#include "link/SignLink.h"
#include "link/Waiter.h"
#include "settings/IniFile.h"
#include "settings/ui/DemoFolder.h"
#include "settings/ui/Kept.h"
#include "settings/ui/LanguageWindow.h"
#include "settings/ui/PortWindow.h"

namespace cross {

namespace {

// A link the window can address, and the folder of its files.
struct PortDemo {
    DemoFolder folder;
    Port port;
    EventLoopWaiter waiter;
    SignLink link{port, waiter};
    PortWindowFiles files() const {
        return {folder.settings(), folder.file(QStringLiteral("Regedit"))};
    }
};

} // namespace

std::unique_ptr<QWidget> DemoSetform() {
    auto* data = new Kept<PortDemo>();
    const PortWindowFiles files = data->value.files();
    for (const char* serial : {"LD010-0006", "LD010-0007", "GB310-0001"})
        AddKnownDisplay(QLatin1String(serial), files.displays);
    IniFile settings(files.settings);
    settings.writeString(QStringLiteral("system"), QStringLiteral("HardSN"),
                         QStringLiteral("LD010-0006"));
    settings.writeInteger(QStringLiteral("system"), QStringLiteral("Outline"), 1);
    PortSelection& selection = data->value.link.selection();
    selection.portNumber = 2;
    selection.manualMode = true;
    selection.manualDevice = QStringLiteral("/dev/ttyUSB0");
    auto w = std::make_unique<Tsetform>(data->value.link, files);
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

std::unique_ptr<QWidget> DemoLanguageForm() {
    return std::make_unique<TlanguageForm>(QString());
}

} // namespace cross
