#pragma once

#include <chrono>
#include <memory>

#include "audio/sound_input.h"

namespace benchsupport {

// A sound input that passes everything on and adds up how long the program waits in capture
// for a buffer, so that a benchmark can tell the program's own time from the waiting; it also
// counts the buffers when given a counter.
class TimedSoundInput : public audio::SoundInput {
  public:
    using Clock = std::chrono::steady_clock;

    TimedSoundInput(std::unique_ptr<audio::SoundInput> inner, Clock::duration& waited,
                    long* captures = nullptr)
        : inner_(std::move(inner)), waited_(waited), captures_(captures) {}

    bool open(int sampleRate) override { return inner_->open(sampleRate); }
    bool isOpen() const override { return inner_->isOpen(); }
    void start() override { inner_->start(); }
    audio::CaptureResult capture(std::span<int16_t> interleaved,
                                 std::chrono::milliseconds timeout) override {
        const Clock::time_point begin = Clock::now();
        const audio::CaptureResult result = inner_->capture(interleaved, timeout);
        waited_ += Clock::now() - begin;
        if (captures_ != nullptr)
            ++*captures_;
        return result;
    }
    void reset() override { inner_->reset(); }
    void close() override { inner_->close(); }
    std::string lastError() const override { return inner_->lastError(); }

  private:
    std::unique_ptr<audio::SoundInput> inner_;
    Clock::duration& waited_;
    long* captures_;
};

}  // namespace benchsupport
