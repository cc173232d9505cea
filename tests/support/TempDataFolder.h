#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <functional>

namespace crosstest {

// A fresh data folder for one test, made the process-wide data folder.
class TempDataFolder {
  public:
    TempDataFolder();
    QString path(const QString& relative = QString()) const;
    void write(const QString& relative, const QByteArray& bytes) const;
    QByteArray read(const QString& relative) const;

  private:
    QTemporaryDir m_dir;
};

// Runs crossctl with the given arguments; returns exit code, stdout, stderr.
struct RunResult {
    int exitCode = -1;
    QString out;
    QString err;
};
RunResult runCrossctl(const QStringList& args, const QByteArray& input = QByteArray());
// The same with `inChild` run in the child process before crossctl starts
// (limits, signals).
RunResult runCrossctl(const QStringList& args, const QByteArray& input,
                      const std::function<void()>& inChild);

} // namespace crosstest
