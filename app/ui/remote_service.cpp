/*
 * Turns address text into a place to listen and back, and lets one menu item start and stop the
 * rigctl server there. Starting stores the address, then listens, then records the outcome in the
 * error text and the item's check mark. A click asks the server itself whether it is running, so
 * there is no separate flag to keep in step.
 */
#include "ui/remote_service.h"

namespace velmora::ui {

// Brackets an IPv6 host, whose own colons would otherwise run into the port's: ::1 with port 4532
// gives [::1]:4532, which parseRemoteAddress reads back.
QString RemoteAddress::toString() const {
    const QString host = address.protocol() == QAbstractSocket::IPv6Protocol
                             ? QLatin1Char('[') + address.toString() + QLatin1Char(']')
                             : address.toString();
    return host + QLatin1Char(':') + QString::number(port);
}

std::optional<RemoteAddress> parseRemoteAddress(const QString& text) {
    RemoteAddress where;
    QString host;
    QString port = text;
    const qsizetype colon = text.lastIndexOf(QLatin1Char(':'));
    if (colon >= 0) {
        host = text.left(colon);
        port = text.mid(colon + 1);
        if (host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']')))
            host = host.mid(1, host.size() - 2);
        // setAddress reads numeric addresses and looks up no names, so this one is translated
        // first.
        if (host == QLatin1String("localhost"))
            host = QStringLiteral("127.0.0.1");
        if (host.isEmpty() || !where.address.setAddress(host))
            return std::nullopt;
    }
    bool ok = false;
    const uint number = port.toUInt(&ok);
    // toUInt accepts a leading plus, so it is refused here; port 0 would ask the system for any
    // free port.
    if (!ok || number == 0 || number > 65535 || port.startsWith(QLatin1Char('+')))
        return std::nullopt;
    where.port = static_cast<quint16>(number);
    return where;
}

RemoteService::RemoteService(Instrument& instrument, remote::RigControl::RunLater runLater)
    : ctx_(instrument.context()),
      rig_(instrument.context(), instrument.oscillator(), instrument.sweep(),
           instrument.acquisition(), instrument.wideband(), std::move(runLater)),
      server_(rig_) {
    Bindings bindings(ctx_.panel, ctx_.handlers, ctx_.states, ctx_.events);
    bindings.click("menuRemote", [this] { menuRemote_Click(); });
}

bool RemoteService::start(const RemoteAddress& where) {
    // Kept even when listening fails, so that the next click tries the same address.
    where_ = where;
    const bool listening = server_.listen(where.address, where.port);
    error_ = listening ? QString() : server_.errorString();
    ctx_.panel.setMenuChecked("menuRemote", listening);
    return listening;
}

void RemoteService::stop() {
    server_.close();
    ctx_.panel.setMenuChecked("menuRemote", false);
}

void RemoteService::menuRemote_Click() {
    if (isRunning()) {
        stop();
        return;
    }
    if (!start(where_)) {
        ctx_.host.messageBox("The remote control could not listen on " +
                                 where_.toString().toStdString() + ": " + error_.toStdString(),
                             kWindowTitle, MessageIcon::Exclamation);
    }
}

}  // namespace velmora::ui
