#pragma once

#include <QHostAddress>
#include <QString>
#include <optional>

#include "core/window_context.h"
#include "instrument/instrument.h"
#include "remote/rig_control.h"
#include "ui/remote_server.h"

namespace velmora::ui {

// Where the rigctl server listens.
struct RemoteAddress {
    QHostAddress address = QHostAddress(QHostAddress::LocalHost);
    quint16 port = remote::kDefaultPort;

    QString toString() const;
};

// "[ADDRESS:]PORT" ("4532", "127.0.0.1:4532", "[::1]:4532", "localhost:4532"); nullopt when it
// is not one.
std::optional<RemoteAddress> parseRemoteAddress(const QString& text);

// The window's rigctl service: the command set on the window, its server, and the
// "Remote Control" menu item, checked while it listens. The item starts it on the address
// given (by default 127.0.0.1:4532) and stops it.
class RemoteService {
  public:
    RemoteService(Instrument& instrument, remote::RigControl::RunLater runLater);

    // Listens; false with `error()` saying why.
    bool start(const RemoteAddress& where);
    void stop();
    bool isRunning() const { return server_.isListening(); }
    QString error() const { return error_; }
    RemoteServer& server() { return server_; }
    // The command set, for the window to tell it where the calibration is read.
    remote::RigControl& rig() { return rig_; }

  private:
    void menuRemote_Click();

    WindowContext& ctx_;
    remote::RigControl rig_;
    RemoteServer server_;
    RemoteAddress where_;
    QString error_;
};

}  // namespace velmora::ui
