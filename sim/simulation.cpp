/*
 * Keeps the process's one simulated receiver and shares ownership of it with the HID transport
 * factory and the sound cards. The first start creates it; later starts reset the same object. The
 * other functions copy the pointer under the mutex and use the receiver after letting go, so that
 * lock guards which receiver is running, not the receiver's own state.
 */
#include "simulation.h"

#include <mutex>

#include "hid/transport_factory.h"
#include "receiver.h"
#include "receiver/board_transport.h"
#include "sound_card.h"

namespace sim {

namespace {

struct Running {
    std::mutex mutex;
    std::shared_ptr<Receiver> receiver;
};

Running& running() {
    static Running instance;
    return instance;
}

std::shared_ptr<Receiver> runningReceiver() {
    Running& r = running();
    std::lock_guard lock(r.mutex);
    return r.receiver;
}

}  // namespace

void startSimulation(const Scene& scene, bool paced) {
    Running& r = running();
    std::lock_guard lock(r.mutex);
    // One receiver per process: transports and sound cards already handed out keep working.
    if (r.receiver) {
        r.receiver->reset(scene, paced);
        return;
    }
    r.receiver = std::make_shared<Receiver>(scene, paced);
    // Registered on the first start only: the factory holds its own shared pointer, which stays
    // right because later starts reset this receiver instead of replacing it.
    hid::registerTransport(kTransportName, [receiver = r.receiver] {
        return std::make_unique<receiver::BoardTransport>(receiver);
    });
}

std::unique_ptr<audio::SoundInput> makeSoundInput() {
    std::shared_ptr<Receiver> receiver = runningReceiver();
    if (!receiver)
        return nullptr;
    return std::make_unique<SoundCard>(std::move(receiver), ::receiver::steadyClock());
}

void setBoardPlugged(bool plugged) {
    if (const std::shared_ptr<Receiver> receiver = runningReceiver())
        receiver->setPlugged(plugged);
}

void setSoundDelivering(bool delivering) {
    if (const std::shared_ptr<Receiver> receiver = runningReceiver())
        receiver->setDelivering(delivering);
}

BoardState boardState() {
    const std::shared_ptr<Receiver> receiver = runningReceiver();
    return receiver ? receiver->boardState() : BoardState{};
}

}  // namespace sim
