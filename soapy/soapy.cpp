#include "soapy.h"

#include <mutex>

#include "hid/transport_factory.h"
#include "receiver/board_transport.h"
#include "sdr_sound_input.h"

namespace soapy {

namespace {

struct Running {
    std::mutex mutex;
    std::shared_ptr<SdrReceiver> receiver;
};

Running& running() {
    static Running instance;
    return instance;
}

}  // namespace

void startReceiver(const Options& options) {
    stopReceiver();
    auto receiver = std::make_shared<SdrReceiver>(options);
    Running& r = running();
    std::lock_guard lock(r.mutex);
    r.receiver = receiver;
    hid::registerTransport(kTransportName, [receiver] {
        return std::make_unique<receiver::BoardTransport>(receiver);
    });
}

void stopReceiver() {
    Running& r = running();
    std::lock_guard lock(r.mutex);
    if (!r.receiver)
        return;
    hid::registerTransport(kTransportName, nullptr);
    r.receiver.reset();
}

std::unique_ptr<audio::SoundInput> makeSoundInput() {
    std::shared_ptr<SdrReceiver> receiver = runningReceiver();
    if (!receiver)
        return nullptr;
    return std::make_unique<SdrSoundInput>(std::move(receiver));
}

std::shared_ptr<SdrReceiver> runningReceiver() {
    Running& r = running();
    std::lock_guard lock(r.mutex);
    return r.receiver;
}

}  // namespace soapy
