/*
 * Keeps the process's replay in one receiver slot and adapts it to the program's sound input
 * interface. startReplay() puts a receiver in the slot and makeSoundInput() wraps the one running
 * at that moment. A wrapper delivers samples only after open(); capture() then waits for the
 * pacer, if paced, before the receiver fills the buffer. The wrapper shares ownership of its
 * receiver, which therefore lives on when the slot lets it go.
 */
#include "replay.h"

#include <algorithm>

#include "receiver/pacer.h"
#include "receiver/receiver_slot.h"

namespace recording {

namespace {

receiver::ReceiverSlot<ReplayReceiver>& slot() {
    static receiver::ReceiverSlot<ReplayReceiver> instance(kTransportName);
    return instance;
}

// The recording as the program's sound input: 48000 frames a second of 16-bit I/Q.
class ReplaySoundInput : public audio::SoundInput {
  public:
    ReplaySoundInput(std::shared_ptr<ReplayReceiver> receiver, bool paced)
        : receiver_(std::move(receiver)), paced_(paced), pacer_(receiver::steadyClock()) {}

    bool open(int sampleRate) override {
        // A refused rate also closes an input that was open before, so capture() fails until
        // open() succeeds.
        open_ = sampleRate == receiver::Pacer::kSampleRate;
        error_ = open_ ? "" : "a replay plays 48000 frames a second only";
        return open_;
    }
    bool isOpen() const override { return open_; }
    void start() override {
        if (open_ && paced_)
            pacer_.start();
    }
    audio::CaptureResult capture(std::span<int16_t> interleaved,
                                 std::chrono::milliseconds timeout) override {
        if (!open_) {
            std::fill(interleaved.begin(), interleaved.end(), int16_t{0});
            error_ = "the sound input is not open";
            return audio::CaptureResult::Failed;
        }
        // Two values make a frame: a buffer of 2048 values waits for 1024 frames, about 21 ms. On
        // a timeout the receiver has not been asked yet, so the recording does not advance and the
        // buffer is left as it was.
        if (paced_ && !pacer_.await(static_cast<int64_t>(interleaved.size() / 2), timeout))
            return audio::CaptureResult::TimedOut;
        receiver_->capture(interleaved);
        return audio::CaptureResult::Done;
    }
    void reset() override { pacer_.stop(); }
    void close() override {
        open_ = false;
        pacer_.stop();
    }
    std::string lastError() const override { return error_; }

  private:
    std::shared_ptr<ReplayReceiver> receiver_;
    bool paced_;
    receiver::Pacer pacer_;
    bool open_ = false;
    std::string error_;
};

}  // namespace

void startReplay(const std::string& path) {
    // The new recording is checked before the one playing is let go.
    auto replay = std::make_shared<ReplayReceiver>(path);
    slot().start(std::move(replay));
}

void stopReplay() {
    slot().stop();
}

std::unique_ptr<audio::SoundInput> makeSoundInput(bool paced) {
    std::shared_ptr<ReplayReceiver> replay = runningReplay();
    if (!replay)
        return nullptr;
    return std::make_unique<ReplaySoundInput>(std::move(replay), paced);
}

std::shared_ptr<ReplayReceiver> runningReplay() {
    return slot().running();
}

}  // namespace recording
