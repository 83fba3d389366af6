#include "receiver.h"

namespace sim {

Receiver::Receiver(const Scene& scene, bool paced)
    : paced_(paced), crystalHz_(scene.crystalHz), board_(scene.crystalHz), baseband_(scene) {}

void Receiver::reset(const Scene& scene, bool paced) {
    std::lock_guard lock(mutex_);
    paced_ = paced;
    crystalHz_ = scene.crystalHz;
    plugged_ = true;
    delivering_ = true;
    board_ = Board(scene.crystalHz);
    baseband_ = Baseband(scene);
}

bool Receiver::paced() const {
    std::lock_guard lock(mutex_);
    return paced_;
}

void Receiver::attach(const std::shared_ptr<InputPipe>& pipe) {
    std::lock_guard lock(mutex_);
    std::erase_if(pipes_, [](const std::weak_ptr<InputPipe>& p) { return p.expired(); });
    pipes_.push_back(pipe);
}

void Receiver::request(uint8_t code, uint8_t value) {
    std::lock_guard lock(mutex_);
    switch (code) {
        case kWritePort0:
            board_.writePort(0, value);
            return;
        case kWritePort1:
            board_.writePort(1, value);
            return;
        case kReadPort0:
        case kReadPort1:
            break;
        default:
            return;
    }
    // Report ID 0; the port's value in byte 2.
    InputPipe::Report answer{};
    answer[2] = board_.readPort(code == kReadPort0 ? 0 : 1);
    for (const std::weak_ptr<InputPipe>& handle : pipes_) {
        if (const std::shared_ptr<InputPipe> pipe = handle.lock())
            pipe->deliver(answer);
    }
}

LoSetting Receiver::loSetting() const {
    std::lock_guard lock(mutex_);
    return {board_.outputHz(), board_.clockHz(), board_.phaseCycles(), board_.poweredDown(),
            board_.attenuationDb()};
}

void Receiver::record(const LoSetting& lo, std::span<int16_t> interleaved) {
    std::lock_guard lock(mutex_);
    baseband_.generate(lo, interleaved);
}

BoardState Receiver::boardState() const {
    std::lock_guard lock(mutex_);
    return {board_.readPort(0), board_.readPort(1), board_.controlByte(),  board_.tuningWord(),
            board_.clockHz(),   board_.outputHz(),  board_.attenuationDb()};
}

void Receiver::setPlugged(bool plugged) {
    std::lock_guard lock(mutex_);
    if (plugged == plugged_)
        return;
    plugged_ = plugged;
    if (plugged) {
        ++connection_;
        board_ = Board(crystalHz_);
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
