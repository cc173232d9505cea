#pragma once

#include <QObject>
#include <QString>

class QCommandLineParser;
class QLocalServer;

namespace cross {

// One interactive instance per user and data folder. The first start listens
// on a local socket; a later start hands its request to it (bring your window
// to the front, or a text for the history window) and ends.
class SingleInstance : public QObject {
    Q_OBJECT
  public:
    // The socket name: per user and per data folder.
    static QString serverName(const QString& dataFolder);

    // Delivers one request to the instance listening on `name`; false when
    // none answered within `timeoutMs`.
    static bool activateRunning(const QString& name, int timeoutMs = 1000);
    static bool sendText(const QString& name, const QString& text, int timeoutMs = 1000);

    explicit SingleInstance(QString name, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Listens on the name. A socket left behind by an instance that ended
    // without closing it is removed first when nobody answers on it. False
    // when another instance holds the name.
    bool listen();

  signals:
    void activateRequested();
    void textReceived(const QString& text);

  private:
    QString m_name;
    QLocalServer* m_server = nullptr;
};

// Whether a start asks for an instance of its own: any argument but the
// data folder's option. A plain start, with or without `--data-dir`, hands
// over to the instance running over that folder.
bool StartsAnotherInstance(const QCommandLineParser& parser);

} // namespace cross
