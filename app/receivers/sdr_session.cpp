/*
 * Ties the receiver that soapy runs to a session's lifetime: construction starts it, destruction
 * stops it. The session keeps no pointer of its own; attach() and detach() ask for the running
 * receiver each time and do nothing when there is none.
 */
#include "receivers/sdr_session.h"

#include "core/window_context.h"
#include "receivers/instrument_reference.h"

namespace velmora::receivers {

SdrSession::SdrSession(const soapy::Options& options) {
    soapy::startReceiver(options);
}

SdrSession::SdrSession(const std::string& args, std::optional<std::chrono::microseconds> settle)
    : SdrSession(settle ? soapy::Options{args, *settle} : soapy::Options{args}) {}

SdrSession::~SdrSession() {
    // Comes before the stop because detach() reaches the receiver, whose message sink holds the
    // host by reference, through runningReceiver().
    detach();
    soapy::stopReceiver();
}

SoundInputFactory SdrSession::soundInput() const {
    return [] { return soapy::makeSoundInput(); };
}

void SdrSession::attach(Instrument& instrument, WindowHost& host) {
    const std::shared_ptr<soapy::SdrReceiver> sdr = soapy::runningReceiver();
    if (!sdr)
        return;
    sdr->setReference(referenceOf(instrument));
    sdr->setMessageSink([&host](const std::string& text) {
        host.messageBox(text, kWindowTitle, MessageIcon::Exclamation);
    });
    instrument.oscillator().setExplainsClamp(true);
}

void SdrSession::detach() {
    if (const std::shared_ptr<soapy::SdrReceiver> sdr = soapy::runningReceiver()) {
        sdr->setReference(nullptr);
        sdr->setMessageSink(nullptr);
    }
}

}  // namespace velmora::receivers
