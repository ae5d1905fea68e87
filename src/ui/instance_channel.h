#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QLocalServer;

namespace tavio {

// The local socket beside the one-instance lock, by which a second start asks the running
// window to show itself. Only the holder of the lock listens.
class InstanceChannel : public QObject {
    Q_OBJECT
public:
    // The socket's path: InstanceFolder() + "tavio_tavio.sock"; empty without that folder.
    static QString SocketPath();

    // Listens on `path` (a leftover socket of a dead holder is replaced: the caller holds the
    // lock). `onShow` runs on this object's thread for every request; each request is answered
    // once it has run. False when the socket cannot be made.
    bool Listen(const QString& path, std::function<void()> onShow);

    // Asks the instance listening on `path` to show its window, taking up to `timeoutMs`.
    // False when nobody listens (an instance still starting); with `waitForAnswer`, also when
    // the window did not answer that it showed itself.
    static bool AskToShow(const QString& path, int timeoutMs, bool waitForAnswer = true);

private:
    QLocalServer* m_server = nullptr;
    std::function<void()> m_onShow;
};

}  // namespace tavio
