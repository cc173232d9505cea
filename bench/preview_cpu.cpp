// The CPU the desktop program spends while play-all runs: the real main
// window over the demonstration program (texts, clock, date, temperature, an
// animation, a two-line text), play-all started with its button, the event
// loop run for a while; prints the process's CPU time per second of wall
// time. A second argument WIDTHxHEIGHT resizes the window first, so the
// preview plays enlarged. Run under offscreen or Xvfb:
// scripts/measure-preview-cpu.sh.
#include "settings/DataFolder.h"
#include "settings/Localization.h"
#include "shell/DemoProgram.h"
#include "shell/Desk.h"
#include "shell/ui/DesktopWindows.h"
#include "shell/ui/MainWindow.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <sys/resource.h>

namespace {

double cpuSeconds() {
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return double(r.ru_utime.tv_sec + r.ru_stime.tv_sec) +
           double(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 30;
    QTemporaryDir data;
    cross::DataFolder::init(data.path());
    QDir().mkpath(cross::DataFolder::path(QStringLiteral("Regedit")));
    QFile display(cross::DataFolder::path(QStringLiteral("Regedit/LD010-0006.ini")));
    display.open(QIODevice::WriteOnly);
    display.write("[system]\nusing=1\n");
    display.close();

    cross::DesktopWindows windows;
    windows.createFirst();
    windows.createRest();
    cross::MainWindow* w = windows.tpform;
    w->FormShow();
    cross::TranslateWindows(windows, cross::currentLanguage());
    windows.desk().chooseFamily(2);
    cross::LoadDemoProgram(windows.desk());
    w->show();
    if (argc > 2) {
        const QStringList size = QString::fromLocal8Bit(argv[2]).split(QLatin1Char('x'));
        if (size.size() == 2)
            w->resize(size[0].toInt(), size[1].toInt());
    }

    // Settle first (first paint, fonts), then measure play-all alone.
    double cpu0 = 0;
    QElapsedTimer wall;
    int changes = 0;
    int last = -1;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (windows.desk().model().CurrentItem != last) {
            last = windows.desk().model().CurrentItem;
            ++changes;
        }
    });
    QTimer::singleShot(1000, [&] {
        w->findChild<QPushButton*>(QStringLiteral("button16"))->click();
        last = windows.desk().model().CurrentItem;
        cpu0 = cpuSeconds();
        wall.start();
        watch.start(100);
        QTimer::singleShot(seconds * 1000, [&] {
            watch.stop();
            const double cpu = cpuSeconds() - cpu0;
            const double wallSeconds = double(wall.elapsed()) / 1000.0;
            std::printf("play-all for %.1f s on %s at %dx%d: %.3f s CPU = %.2f %% of one core, "
                        "%d item changes\n",
                        wallSeconds, qPrintable(QGuiApplication::platformName()), w->width(),
                        w->height(), cpu, 100.0 * cpu / wallSeconds, changes);
            std::fflush(stdout);
            // Leaves the loop without closing the window, which would ask
            // about the unsaved demonstration program.
            QCoreApplication::exit(0);
        });
    });
    return app.exec();
}
