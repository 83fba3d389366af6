/*
 * Fills the caller's buffers with samples recorded from the shared receiver, at wall-clock pace
 * when the receiver is paced. open() has to succeed before start() or capture() does its work, and
 * close() ends both.
 */
#include "sound_card.h"

#include <algorithm>

namespace sim {

SoundCard::SoundCard(std::shared_ptr<Receiver> receiver, ::receiver::Clock& clock)
    : receiver_(std::move(receiver)), pacer_(clock) {}

bool SoundCard::open(int sampleRate) {
    if (sampleRate != Baseband::kSampleRate) {
        error_ = "the simulated sound card records at 48000 Hz only, not " +
                 std::to_string(sampleRate) + " Hz";
        return false;
    }
    open_ = true;
    error_.clear();
    return true;
}

void SoundCard::start() {
    if (open_)
        pacer_.start();
}

audio::CaptureResult SoundCard::capture(std::span<int16_t> interleaved,
                                        std::chrono::milliseconds timeout) {
    // Cleared first, so a capture that fails or times out leaves silence, not old samples.
    std::fill(interleaved.begin(), interleaved.end(), 0);
    if (!open_) {
        error_ = "the sound input is not open";
        return audio::CaptureResult::Failed;
    }
    // A card that stopped delivering: the capture gets nothing, at once, so that tests need not
    // wait out the time-out.
    if (!receiver_->delivering())
        return audio::CaptureResult::TimedOut;
    // Read before the wait: read after it, a retune during the wait would already sound in this
    // buffer.
    const LoSetting lo = receiver_->loSetting();
    const auto frames = static_cast<int64_t>(interleaved.size() / 2);
    if (receiver_->paced() && !pacer_.await(frames, timeout))
        return audio::CaptureResult::TimedOut;
    receiver_->record(lo, interleaved);
    return audio::CaptureResult::Done;
}

void SoundCard::close() {
    open_ = false;
    pacer_.stop();
}

}  // namespace sim
