/*
 * Ties the shared SDR receiver's running time to one object's life: the constructor starts it, the
 * destructor unhooks and stops it. In between, attach lends the receiver the window's state and
 * message box, and detach takes both back.
 */
#include "logging/sdr_session.h"

#include "core/window_context.h"

namespace velmora::logging {

SdrSession::SdrSession(const soapy::Options& options) {
    soapy::startReceiver(options);
}

SdrSession::~SdrSession() {
    detach();
    soapy::stopReceiver();
}

SoundInputFactory SdrSession::soundInput() const {
    return [] { return soapy::makeSoundInput(); };
}

void SdrSession::attach(const StateRecord& st, WindowHost& host) {
    const std::shared_ptr<soapy::SdrReceiver> sdr = soapy::runningReceiver();
    if (!sdr)
        return;
    // Holds a reference to the state, so each call reads the crystal as it then stands; the state
    // must live until detach.
    sdr->setReference([&st] {
        return receiver::Reference{static_cast<double>(st.DDScrystal), st.LoInverted != 0};
    });
    sdr->setMessageSink([&host](const std::string& text) {
        host.messageBox(text, kWindowTitle, MessageIcon::Exclamation);
    });
}

void SdrSession::detach() {
    if (const std::shared_ptr<soapy::SdrReceiver> sdr = soapy::runningReceiver()) {
        sdr->setReference(nullptr);
        sdr->setMessageSink(nullptr);
    }
}

}  // namespace velmora::logging
