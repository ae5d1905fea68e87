#include "ui/instance_channel.h"

#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>

#include "platform/instance_lock.h"

namespace tavio {

namespace {

constexpr char kShowRequest[] = "show\n";
constexpr char kShownAnswer[] = "shown\n";

}  // namespace

QString InstanceChannel::SocketPath() {
    const std::string folder = InstanceFolder();
    if (folder.empty()) return QString();
    return QString::fromStdString(folder + "tavio_tavio.sock");
}

bool InstanceChannel::Listen(const QString& path, std::function<void()> onShow) {
    if (path.isEmpty()) return false;
    m_onShow = std::move(onShow);
    delete m_server;
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(path);
    if (!m_server->listen(path)) return false;
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                if (!socket->canReadLine()) return;
                if (socket->readLine() == kShowRequest) {
                    if (m_onShow) m_onShow();
                    socket->write(kShownAnswer);
                    socket->flush();
                }
                socket->disconnectFromServer();
            });
        }
    });
    return true;
}

bool InstanceChannel::AskToShow(const QString& path, int timeoutMs, bool waitForAnswer) {
    if (path.isEmpty()) return false;
    QElapsedTimer clock;
    clock.start();
    const auto left = [&] { return std::max(1, timeoutMs - static_cast<int>(clock.elapsed())); };
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(left())) return false;
    socket.write(kShowRequest);
    if (!socket.waitForBytesWritten(left())) return false;
    if (!waitForAnswer) return true;
    while (!socket.canReadLine())
        if (!socket.waitForReadyRead(left())) return false;
    return socket.readLine() == kShownAnswer;
}

}  // namespace tavio
