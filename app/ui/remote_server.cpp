#include "ui/remote_server.h"

#include <QApplication>
#include <QTcpSocket>
#include <algorithm>

namespace velmora::ui {

namespace {

// What a client may have waiting to be read, and to be sent to it, before it is refused.
constexpr qint64 kReadBuffer = 16 * 1024;
constexpr qint64 kUnsentLimit = 1024 * 1024;
// How soon requests held back by a modal box are looked at again.
constexpr int kRetryMilliseconds = 20;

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
    connect(&server_, &QTcpServer::newConnection, this, [this] { acceptClients(); });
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
}

void RemoteServer::acceptClients() {
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        if (clientCount() >= remote::kMaxClients) {
            socket->abort();
            socket->deleteLater();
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
    // A handler a request runs may let events run: clients may come and go meanwhile.
    const auto clients = clients_;
    for (const auto& client : clients) {
        if (std::find(clients_.begin(), clients_.end(), client) != clients_.end())
            serveClient(*client);
    }
    serving_ = false;
}

void RemoteServer::serveClient(Client& client) {
    QTcpSocket* socket = client.socket;
    if (socket->bytesAvailable() == 0)
        return;
    client.idle->start(idleTimeout_);
    const QByteArray bytes = socket->readAll();
    const remote::RemoteSession::Output out =
        client.session.receive(std::string_view(bytes.constData(), bytes.size()));
    if (!out.reply.empty()) {
        socket->write(out.reply.data(), static_cast<qint64>(out.reply.size()));
        // Out at once: a client that has closed its sending side (nc -N) still waits for the
        // answers, but the socket is closed as soon as that end of the stream is read.
        socket->flush();
    }
    if (out.close) {
        socket->disconnectFromHost();
        return;
    }
    if (socket->bytesToWrite() > kUnsentLimit)
        drop(socket);
}

void RemoteServer::drop(QTcpSocket* socket) {
    std::erase_if(clients_, [socket](const auto& client) { return client->socket == socket; });
}

}  // namespace velmora::ui
