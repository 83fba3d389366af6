#pragma once

#include <memory>
#include <string>

#include "audio/sound_input.h"
#include "sdr_receiver.h"

namespace soapy {

// The SDR's stream as the program's sound input: 48000 frames a second of 16-bit I/Q, I left
// and Q right. A reset drops what the device holds, as the sound card's does; after a retune a
// capture also drops the samples of the device's settling time.
class SdrSoundInput : public audio::SoundInput {
  public:
    explicit SdrSoundInput(std::shared_ptr<SdrReceiver> receiver);
    ~SdrSoundInput() override { close(); }

    bool open(int sampleRate) override;
    bool isOpen() const override { return open_; }
    void start() override;
    audio::CaptureResult capture(std::span<int16_t> interleaved,
                                 std::chrono::milliseconds timeout) override;
    void reset() override;
    void close() override;
    std::string lastError() const override { return error_; }
    std::string description() const override { return receiver_->description(); }

  private:
    std::shared_ptr<SdrReceiver> receiver_;
    bool open_ = false;
    std::string error_;
};

}  // namespace soapy
