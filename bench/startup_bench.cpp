// How long the desktop program takes from its start to the splash: the real
// executable started as a user starts it, once in a new data folder (the
// first start) and once more in the same folder (a later start), each time
// until it reports the splash on the screen ("crossdesk.startup" log
// category). Prints the median and the slowest wall time, and the median CPU
// time the process had spent by then (all its threads, from
// /proc/PID/task/*/schedstat), over N rounds (argument, default 10).
// Runs offscreen unless QT_QPA_PLATFORM says otherwise (target: first start
// under 0.25 s).
#include "shell/SingleInstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// CPU time of every thread of `pid` so far, in milliseconds.
double processCpuMs(qint64 pid) {
    double ns = 0;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile f(tasks.filePath(task + QStringLiteral("/schedstat")));
        if (f.open(QIODevice::ReadOnly))
            ns += f.readAll().split(' ').value(0).toDouble();
    }
    return ns / 1e6;
}

struct Start {
    double wallMs = -1;
    double cpuMs = -1;
};

Start startOnce(const QString& dataFolder) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("crossdesk.startup.info=true"));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::SeparateChannels);
    Start s;
    QElapsedTimer wall;
    wall.start();
    p.start(QStringLiteral(CROSSDESK_PATH), {QStringLiteral("--data-dir"), dataFolder});
    QByteArray err;
    while (wall.elapsed() < 30000 && p.state() != QProcess::NotRunning) {
        p.waitForReadyRead(5);
        err += p.readAllStandardError();
        if (err.contains("splash shown")) {
            s.wallMs = double(wall.nsecsElapsed()) / 1e6;
            s.cpuMs = processCpuMs(p.processId());
            break;
        }
    }
    if (s.wallMs < 0)
        std::fprintf(stderr, "no splash reported:\n%s\n", err.constData());
    p.kill();
    p.waitForFinished();
    // The killed instance leaves its socket behind.
    QLocalServer::removeServer(cross::SingleInstance::serverName(dataFolder));
    return s;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void report(const char* name, const std::vector<Start>& starts) {
    std::vector<double> wall, cpu;
    for (const Start& s : starts) {
        wall.push_back(s.wallMs);
        cpu.push_back(s.cpuMs);
    }
    std::printf("%-12s to the splash: wall median %7.1f ms  slowest %7.1f ms   CPU median %7.1f "
                "ms  (%zu starts)\n",
                name, median(wall), *std::max_element(wall.begin(), wall.end()), median(cpu),
                starts.size());
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10;
    std::vector<Start> first, later;
    for (int i = 0; i < rounds; ++i) {
        QTemporaryDir parent;
        const QString folder = parent.filePath(QStringLiteral("data"));
        first.push_back(startOnce(folder));
        later.push_back(startOnce(folder));
        if (first.back().wallMs < 0 || later.back().wallMs < 0)
            return 1;
    }
    report("first start", first);
    report("later start", later);
    return 0;
}
