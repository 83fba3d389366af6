#include "ui/remote_server.h"

#include <QApplication>
#include <QTcpSocket>
#include <algorithm>

namespace velmora::ui {

namespace {

// What a client may have waiting to be read, and to be sent to it, before it is refused.
constexpr qint64 kReadBuffer = 16 * 1024;
constexpr qint64 kUnsentLimit = 256 * 1024;
// How soon requests held back by a modal box are looked at again.
constexpr int kRetryMilliseconds = 20;
// How often the lines under way are looked at for their time limit.
constexpr int kLineCheckMilliseconds = 250;
// Connections the system holds for the next turn of events: a burst of clients that arrives
// during a pass waits for that turn, not for the system's retry a second later.
constexpr int kBacklog = 1024;

}  // namespace

struct RemoteServer::Client {
    Client(QTcpSocket* s, remote::RigControl& rig) : socket(s), session(rig) {}
    // The socket may be the sender of the signal being handled: it goes later, with its timer.
    ~Client() {
        socket->disconnect();
        socket->abort();
        socket->deleteLater();
    }

    QTcpSocket* socket;
    QTimer* idle = nullptr;  // a child of the socket
    remote::RemoteSession session;
};

RemoteServer::RemoteServer(remote::RigControl& rig, QObject* parent) : QObject(parent), rig_(rig) {
    retry_.setSingleShot(true);
    connect(&retry_, &QTimer::timeout, this, [this] { serve(); });
    lineCheck_.setInterval(kLineCheckMilliseconds);
    connect(&lineCheck_, &QTimer::timeout, this, [this] { closeSlowLines(); });
    connect(&server_, &QTcpServer::newConnection, this, [this] { acceptClients(); });
    server_.setListenBacklogSize(kBacklog);
}

RemoteServer::~RemoteServer() {
    close();
}

bool RemoteServer::listen(const QHostAddress& address, quint16 port) {
    return server_.listen(address, port);
}

void RemoteServer::close() {
    server_.close();
    clients_.clear();
    lineCheck_.stop();
}

void RemoteServer::acceptClients() {
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        if (clientCount() >= remote::kMaxClients) {
            turnAway(socket);
            continue;
        }
        auto client = std::make_shared<Client>(socket, rig_);
        socket->setReadBufferSize(kReadBuffer);
        client->idle = new QTimer(socket);
        client->idle->setSingleShot(true);
        client->idle->start(idleTimeout_);
        connect(client->idle, &QTimer::timeout, this, [this, socket] { drop(socket); });
        connect(socket, &QTcpSocket::readyRead, this, [this] { serve(); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] { drop(socket); });
        clients_.push_back(std::move(client));
    }
    if (!clients_.empty() && !lineCheck_.isActive())
        lineCheck_.start();
}

void RemoteServer::turnAway(QTcpSocket* socket) {
    const QByteArray answer =
        "RPRT " + QByteArray::number(static_cast<int>(remote::RigError::Rejected)) + "\n";
    socket->write(answer);
    socket->flush();
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    socket->disconnectFromHost();
    // One that never lets the connection end goes all the same.
    QTimer::singleShot(1000, socket, [socket] {
        socket->abort();
        socket->deleteLater();
    });
}

bool RemoteServer::windowTakesRequests() {
    return QApplication::activeModalWidget() == nullptr;
}

void RemoteServer::serve() {
    if (serving_ || !windowTakesRequests()) {
        retry_.start(kRetryMilliseconds);
        return;
    }
    serving_ = true;
    bool more = false;
    // A handler a request runs may let events run: clients may come and go meanwhile.
    const auto clients = clients_;
    for (const auto& client : clients) {
        if (std::find(clients_.begin(), clients_.end(), client) != clients_.end())
            more = serveClient(*client) || more;
    }
    serving_ = false;
    // What is left is answered at the next turn, after the window's own events.
    if (more)
        retry_.start(0);
}

bool RemoteServer::serveClient(Client& client) {
    QTcpSocket* socket = client.socket;
    // Nothing more is read while a share of requests waits: the client's sending then stops
    // at the system's buffers.
    if (static_cast<qint64>(client.session.waiting()) < kReadBuffer &&
        socket->bytesAvailable() > 0) {
        const QByteArray bytes = socket->readAll();
        client.session.take(std::string_view(bytes.constData(), bytes.size()));
    }
    if (client.session.waiting() == 0)
        return false;
    const remote::RemoteSession::Output out =
        client.session.answer(remote::kRequestsPerTurn, remote::RemoteSession::Clock::now());
    if (out.answered > 0)
        client.idle->start(idleTimeout_);
    return send(client, out) && client.session.waiting() > 0;
}

bool RemoteServer::send(Client& client, const remote::RemoteSession::Output& out) {
    QTcpSocket* socket = client.socket;
    if (!out.reply.empty()) {
        socket->write(out.reply.data(), static_cast<qint64>(out.reply.size()));
        // Out at once: a client that has closed its sending side (nc -N) still waits for the
        // answers, but the socket is closed as soon as that end of the stream is read.
        socket->flush();
    }
    if (out.close) {
        socket->disconnectFromHost();
        return false;
    }
    // A client that does not read its answers is let go before they pile up.
    if (socket->bytesToWrite() > kUnsentLimit) {
        drop(socket);
        return false;
    }
    return true;
}

void RemoteServer::closeSlowLines() {
    // A request running may be in the middle of a session's lines.
    if (serving_)
        return;
    const auto now = remote::RemoteSession::Clock::now();
    const auto clients = clients_;
    for (const auto& client : clients) {
        if (client->session.lineOverdue(now, lineTimeout_))
            send(*client, client->session.refuseSlowLine());
    }
}

void RemoteServer::drop(QTcpSocket* socket) {
    std::erase_if(clients_, [socket](const auto& client) { return client->socket == socket; });
    if (clients_.empty())
        lineCheck_.stop();
}

}  // namespace velmora::ui
