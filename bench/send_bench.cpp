// A full send is bound by the line. Send a full normal program of 44 items
// (texts of 23, 8 and fewer screens among them) to one display simulated at
// 9600 baud on a pseudo-terminal, through the real serial port class, and
// compare the wall time with the floor the bytes actually written allow:
// 10 bits per byte at 9600 baud each way, 200 ms before every exchange and
// 5 ms before every 0xF0 byte. Reported: wall time / floor (target <= 1.05).
#include "link/CountingTransport.h"
#include "link/Port.h"
#include "link/SendDatabase.h"
#include "link/SignLink.h"
#include "link/SignSimulator.h"
#include "link/Waiter.h"
#include "programs/ItemEditor.h"
#include "programs/ProgramModel.h"
#include "render/RenderModels.h"
#include "send/PlanBuilder.h"
#include "send/ProgramUpload.h"
#include "settings/DataFolder.h"
#include "settings/SettingsKeys.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

using namespace cross;

namespace {

constexpr double kByteSeconds = 10.0 / 9600.0;
constexpr int kItems = 44;
// Text items and their width in screens; the rest are clocks and animations.
constexpr int kTextScreens[] = {23, 8, 4, 2, 1, 1};

// A text in the sign's red on black, `screens` screens wide, for every model.
void writeTextBitmaps(const QString& dirstr, int screens) {
    for (const ModelGeometry& g : kModelGeometry) {
        QImage image(g.screenWidth * screens, g.height, QImage::Format_RGB888);
        image.fill(Qt::black);
        QPainter p(&image);
        p.setPen(QColor(255, 0, 0));
        p.setFont(QFont(QStringLiteral("Arial"), g.height == 24 ? 14 : 10));
        QString text;
        while (text.size() < screens * 10)
            text += QStringLiteral("PHARMACIE DE GARDE 24H/24 ");
        p.drawText(image.rect(), Qt::AlignLeft | Qt::AlignVCenter, text);
        p.end();
        image.save(modelBitmapPath(dirstr, qs(g.model)), "BMP");
    }
}

void buildProgram(ProgramModel& model) {
    ItemEditor editor(model);
    model.DutyMode = ProgramKind::Normal;
    model.CurrentFamily = 2;
    for (int n = 1; n <= 29; ++n)
        editor.catalog.numbers << n;
    const auto add = [&](int nameint) {
        editor.prepareItem(nameint);
        editor.commit();
    };
    for (int screens : kTextScreens) {
        add(FreeTextType);
        writeTextBitmaps(model.item(model.itemCount() - 1).dirstr, screens);
    }
    const int others[] = {DateType, TimeType, TemperatureType};
    for (int i = 0; model.itemCount() < kItems; ++i) {
        if (i % 2 == 0) {
            editor.chooseAnimation(1 + i % 29, QString(), kMaxNormalItems);
            editor.commit();
        } else {
            add(others[(i / 2) % 3]);
        }
    }
}

void BM_FullSendAgainstTheLineFloor(benchmark::State& state) {
    QTemporaryDir dir;
    DataFolder::init(dir.path());
    ProgramModel model;
    buildProgram(model);
    SimulatorOptions options;
    options.lineRate = true;
    SignSimulator sign(options);
    QString error;
    if (!sign.start(&error)) {
        state.SkipWithError(qPrintable(error));
        return;
    }
    Port serial;
    CountingTransport port(serial);
    SleepWaiter waiter;
    PortSelection sel;
    sel.manualMode = true;
    sel.manualDevice = sign.devicePath();
    SignLink link(port, waiter, sel);
    SendDatabase send;
    send.append(QStringLiteral("LD010-0006"));
    send.Brightness = QByteArray::fromHex("DC30FF27");
    send.Timeness = QByteArray(112, '0');
    send.TimeStop = "2400";
    send.TimeStart = "0800";
    RecordContext context;
    for (int n = 1; n <= 29; ++n)
        context.catalog.numbers << n;

    double ratio = 0;
    for (auto _ : state) {
        port.opens = port.bytesWritten = port.pacedBytes = port.bytesRead = 0;
        QElapsedTimer wall;
        wall.start();
        // The plan is built when the user confirms: its time counts.
        PlanInputs in;
        in.send = &send;
        in.model = &model;
        in.context = context;
        const PlanSendResult r = TransmitPlan(link, PlanSend(in));
        const double seconds = wall.nsecsElapsed() / 1e9;
        for (const SendStep& s : r.steps)
            if (!s.result.ok())
                state.SkipWithError(qPrintable(s.what + ": " + s.result.detail));
        const double floor = (port.bytesWritten + port.bytesRead) * kByteSeconds +
                             port.opens * kPreExchangeWaitMs / 1000.0 +
                             port.pacedBytes * kPacingWaitMs / 1000.0;
        ratio = seconds / floor;
        state.counters["floor_s"] = floor;
        state.counters["wall_s"] = seconds;
        state.counters["bytes_written"] = double(port.bytesWritten);
        state.counters["exchanges"] = double(port.opens);
        state.counters["paced_F0"] = double(port.pacedBytes);
    }
    state.counters["wall_over_floor"] = ratio;
}
BENCHMARK(BM_FullSendAgainstTheLineFloor)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
