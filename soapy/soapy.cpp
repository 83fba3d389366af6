/*
 * Keeps one SDR receiver in a process-wide slot and wraps it, on request, as a narrow sound input
 * or a wideband receiver.
 */
#include "soapy.h"

#include "receiver/receiver_slot.h"
#include "sdr_sound_input.h"
#include "sdr_wideband.h"

namespace soapy {

namespace {

receiver::ReceiverSlot<SdrReceiver>& slot() {
    static receiver::ReceiverSlot<SdrReceiver> instance(kTransportName);
    return instance;
}

}  // namespace

void startReceiver(const Options& options) {
    // The new device is opened before start() is entered, so the old receiver must leave the slot
    // first.
    stopReceiver();
    slot().start(std::make_shared<SdrReceiver>(options));
}

void stopReceiver() {
    slot().stop();
}

std::unique_ptr<audio::SoundInput> makeSoundInput() {
    std::shared_ptr<SdrReceiver> receiver = runningReceiver();
    if (!receiver)
        return nullptr;
    // The input shares ownership, so the receiver outlives stopReceiver() while an input remains.
    return std::make_unique<SdrSoundInput>(std::move(receiver));
}

std::unique_ptr<receiver::WidebandReceiver> makeWidebandReceiver() {
    std::shared_ptr<SdrReceiver> receiver = runningReceiver();
    if (!receiver)
        return nullptr;
    return std::make_unique<SdrWideband>(std::move(receiver));
}

std::shared_ptr<SdrReceiver> runningReceiver() {
    return slot().running();
}

}  // namespace soapy
