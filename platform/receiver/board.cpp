#include "receiver/board.h"

namespace receiver {

namespace {

constexpr uint8_t kWordClock = 0x01;
constexpr uint8_t kFrequencyUpdate = 0x02;  // also the attenuator clock
constexpr uint8_t kAttenuatorData = 0x04;
constexpr uint8_t kAttenuatorLatch = 0x08;

}  // namespace

void Board::writePort(int port, uint8_t value) {
    if (port == 0) {
        port0_ = value;
        return;
    }
    const uint8_t rising = static_cast<uint8_t>(value & ~port1_);
    port1_ = value;
    // Edges of one write act in bit order: a byte clocked together with the update is applied.
    if (rising & kWordClock)
        wordClock();
    if (rising & kFrequencyUpdate) {
        frequencyUpdate();
        attenuatorClock((value & kAttenuatorData) != 0);
    }
    if (rising & kAttenuatorLatch)
        attenuation_ = shift_;
}

void Board::wordClock() {
    // Bytes beyond the fifth are ignored until the next update.
    if (loaded_ < static_cast<int>(input_.size()))
        input_[loaded_++] = port0_;
}

void Board::frequencyUpdate() {
    control_ = input_[0];
    word_ = static_cast<uint32_t>(input_[1]) << 24 | static_cast<uint32_t>(input_[2]) << 16 |
            static_cast<uint32_t>(input_[3]) << 8 | input_[4];
    loaded_ = 0;
}

void Board::attenuatorClock(bool data) {
    shift_ = static_cast<uint8_t>(((shift_ << 1) | (data ? 1 : 0)) & 0x7F);
}

double Board::clockHz() const {
    return (control_ & 0x01) ? crystalHz_ * 6 : crystalHz_;
}

double Board::outputHz() const {
    return word_ * clockHz() / 4294967296.0;
}

}  // namespace receiver
