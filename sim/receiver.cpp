/*
 * Puts one mutex in front of the board's ports and the baseband, so that the thread driving the
 * board and the one recording can share them. Methods hold the lock for their whole body and must
 * not call one another, because std::mutex cannot be locked twice by one thread. A recording takes
 * two steps: loSetting() copies the board's state, then record() mixes the scene with that copy,
 * so a request arriving in between affects only later buffers.
 */
#include "receiver.h"

namespace sim {

Receiver::Receiver(const Scene& scene, bool paced)
    : paced_(paced), crystalHz_(scene.crystalHz), ports_(scene.crystalHz), baseband_(scene) {}

// The connection count is kept, so handles opened on the present connection still match it.
void Receiver::reset(const Scene& scene, bool paced) {
    std::lock_guard lock(mutex_);
    paced_ = paced;
    crystalHz_ = scene.crystalHz;
    plugged_ = true;
    delivering_ = true;
    ports_.powerUp(scene.crystalHz);
    // A new Baseband starts again at time 0 with the default noise seed, so equal scenes and
    // settings record equal samples.
    baseband_ = Baseband(scene);
}

bool Receiver::paced() const {
    std::lock_guard lock(mutex_);
    return paced_;
}

void Receiver::attach(const std::shared_ptr<receiver::InputPipe>& pipe) {
    std::lock_guard lock(mutex_);
    ports_.attach(pipe);
}

void Receiver::request(uint8_t code, uint8_t value) {
    std::lock_guard lock(mutex_);
    ports_.request(code, value);
}

LoSetting Receiver::loSetting() const {
    std::lock_guard lock(mutex_);
    const receiver::Board& board = ports_.board();
    return {board.outputHz(), board.clockHz(), board.phaseCycles(), board.poweredDown(),
            board.attenuationDb()};
}

void Receiver::record(const LoSetting& lo, std::span<int16_t> interleaved) {
    std::lock_guard lock(mutex_);
    baseband_.generate(lo, interleaved);
}

BoardState Receiver::boardState() const {
    std::lock_guard lock(mutex_);
    const receiver::Board& board = ports_.board();
    return {board.readPort(0), board.readPort(1), board.controlByte(),  board.tuningWord(),
            board.clockHz(),   board.outputHz(),  board.attenuationDb()};
}

void Receiver::setPlugged(bool plugged) {
    std::lock_guard lock(mutex_);
    // Without this, plugging in a plugged board would count a connection and cut off its open
    // handles.
    if (plugged == plugged_)
        return;
    plugged_ = plugged;
    if (plugged) {
        ++connection_;
        ports_.powerUp(crystalHz_);
    }
}

bool Receiver::plugged() const {
    std::lock_guard lock(mutex_);
    return plugged_;
}

uint64_t Receiver::connection() const {
    std::lock_guard lock(mutex_);
    return connection_;
}

void Receiver::setDelivering(bool delivering) {
    std::lock_guard lock(mutex_);
    delivering_ = delivering;
}

bool Receiver::delivering() const {
    std::lock_guard lock(mutex_);
    return delivering_;
}

}  // namespace sim
