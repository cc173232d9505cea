#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace crosstest {

// `crossctl simulate` as a process of its own, for tests that run crossctl
// against it.
class SimulatorProcess {
  public:
    ~SimulatorProcess();
    // Starts it on the data folder with further simulate options; returns
    // the device it prints first, empty when it did not start.
    QString start(const QString& dataDir, const QStringList& options);
    // Ends it as Ctrl+C would; its exit code, -1 when it did not end cleanly.
    int stop();

  private:
    QProcess m_process;
};

} // namespace crosstest
