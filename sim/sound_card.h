#pragma once

#include <memory>
#include <string>

#include "audio/sound_input.h"
#include "receiver.h"
#include "receiver/pacer.h"

namespace sim {

// The simulated sound card: 48000 frames per second of 16-bit stereo, I left and Q right,
// recorded from the receiver. Each buffer hears the board as it was when the capture began, so
// a DDS change takes effect on the next buffer. Paced, a capture returns when its last frame
// is due in wall time; unpaced, at once.
class SoundCard : public audio::SoundInput {
  public:
    SoundCard(std::shared_ptr<Receiver> receiver, ::receiver::Clock& clock);

    bool open(int sampleRate) override;
    bool isOpen() const override { return open_; }
    void start() override;
    audio::CaptureResult capture(std::span<int16_t> interleaved,
                                 std::chrono::milliseconds timeout) override;
    void reset() override { pacer_.stop(); }
    void close() override;
    std::string lastError() const override { return error_; }

  private:
    std::shared_ptr<Receiver> receiver_;
    ::receiver::Pacer pacer_;
    bool open_ = false;
    std::string error_;
};

}  // namespace sim
