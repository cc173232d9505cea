/*
 * Keeps one listening instance per user and data folder over a local socket. A later start builds
 * the same name with serverName, then calls activateRunning or sendText. Each of these opens a
 * connection, writes one tagged request and waits for the reply "ok". The running instance's
 * listen handler answers and turns the tag into a signal. StartsAnotherInstance decides from the
 * command line whether to hand over at all.
 */
#include "shell/SingleInstance.h"

#include <QCommandLineParser>
#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <unistd.h>

namespace cross {

namespace {

// One request per connection: a tag byte, then the UTF-8 text.
constexpr char kActivateTag = 'A';
constexpr char kTextTag = 'T';

// Each of the three waits gets the full timeoutMs, so a slow listener can take up to three times
// that before false comes back.
bool deliver(const QString& name, const QByteArray& request, int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(request);
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    // The listener answers once it has read the request.
    return socket.waitForReadyRead(timeoutMs) && socket.readAll() == "ok";
}

} // namespace

QString SingleInstance::serverName(const QString& dataFolder) {
    const QByteArray folder = QDir(dataFolder).absolutePath().toUtf8();
    // The absolute path makes a relative and a full spelling of the same folder give one name.
    // Only the first 16 hex digits of the SHA-1 are kept, so user 1000 gets "crossdesk-1000-"
    // followed by 16 hex digits.
    const QByteArray hash = QCryptographicHash::hash(folder, QCryptographicHash::Sha1).toHex();
    return QStringLiteral("crossdesk-%1-%2").arg(getuid()).arg(QString::fromLatin1(hash.left(16)));
}

bool SingleInstance::activateRunning(const QString& name, int timeoutMs) {
    return deliver(name, QByteArray(1, kActivateTag), timeoutMs);
}

bool SingleInstance::sendText(const QString& name, const QString& text, int timeoutMs) {
    return deliver(name, kTextTag + text.toUtf8(), timeoutMs);
}

SingleInstance::SingleInstance(QString name, QObject* parent)
    : QObject(parent), m_name(std::move(name)) {}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::listen() {
    // A live instance answers on the name; a socket file without one was
    // left behind by an instance that ended without closing it.
    QLocalSocket probe;
    probe.connectToServer(m_name);
    // An answer within 500 ms means a live instance owns the name, so nothing is removed.
    if (probe.waitForConnected(500))
        return false;
    QLocalServer::removeServer(m_name);
    m_server = new QLocalServer(this);
    // UserAccessOption lets only the same user connect to the socket.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_name))
        return false;
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                const QByteArray request = socket->readAll();
                // The reply goes out before the signals are emitted, so the sender stops waiting
                // whatever the slots do. A request with any other tag is still answered "ok" but
                // emits nothing.
                socket->write("ok");
                socket->flush();
                if (request.startsWith(kActivateTag))
                    emit activateRequested();
                else if (request.startsWith(kTextTag))
                    emit textReceived(QString::fromUtf8(request.mid(1)));
            });
        }
    });
    return true;
}

bool StartsAnotherInstance(const QCommandLineParser& parser) {
    // For example, "--data-dir X" alone hands over, while any other option or any positional
    // argument asks for an instance of its own.
    for (const QString& name : parser.optionNames())
        if (name != QLatin1String("data-dir"))
            return true;
    return !parser.positionalArguments().isEmpty();
}

} // namespace cross
