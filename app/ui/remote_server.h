#pragma once

#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <QTimer>
#include <chrono>
#include <memory>
#include <vector>

#include "remote/remote_session.h"

class QTcpSocket;

namespace velmora::ui {

// The rigctl socket: a TCP server on the window's own event loop. A request runs where the
// window lets events run (between handlers, or at the Run loop's turn of events, as a click
// does); while a modal box or dialog is up, or a request is already running, it waits.
// At most remote::kMaxClients clients at a time; a newcomer beyond them is told so and closed.
// A client that sends no request for the idle time is closed, as is one whose request line does
// not end within the line time, and one that does not read its answers. Each turn of events
// answers at most remote::kRequestsPerTurn requests of each client, so that one client's
// flood delays the others' answers by no more than a turn.
class RemoteServer : public QObject {
  public:
    explicit RemoteServer(remote::RigControl& rig, QObject* parent = nullptr);
    ~RemoteServer() override;

    bool listen(const QHostAddress& address, quint16 port);
    // Stops listening and closes every client.
    void close();
    bool isListening() const { return server_.isListening(); }
    quint16 port() const { return server_.serverPort(); }
    QHostAddress address() const { return server_.serverAddress(); }
    QString errorString() const { return server_.errorString(); }
    int clientCount() const { return static_cast<int>(clients_.size()); }

    void setIdleTimeout(std::chrono::milliseconds timeout) { idleTimeout_ = timeout; }
    void setLineTimeout(std::chrono::milliseconds timeout) { lineTimeout_ = timeout; }

  private:
    struct Client;

    void acceptClients();
    // Tells a newcomer that every place is taken, and closes it.
    static void turnAway(QTcpSocket* socket);
    // Answers what the clients sent, or tries again shortly when the window cannot take it.
    void serve();
    // Whether the client has requests left for a later turn.
    bool serveClient(Client& client);
    void closeSlowLines();
    // Sends an answer; false when the client is closing or was let go.
    bool send(Client& client, const remote::RemoteSession::Output& out);
    void drop(QTcpSocket* socket);
    static bool windowTakesRequests();

    remote::RigControl& rig_;
    QTcpServer server_;
    QTimer retry_;
    QTimer lineCheck_;
    std::vector<std::shared_ptr<Client>> clients_;
    std::chrono::milliseconds idleTimeout_ = remote::kIdleTimeout;
    std::chrono::milliseconds lineTimeout_ = remote::kLineTimeout;
    bool serving_ = false;
};

}  // namespace velmora::ui
