/*
 * Adapts a shared SDR receiver to the program's sound input interface by forwarding each call to
 * the receiver's stream. The flag that open() sets gates start, capture, reset and close, so none
 * of them touches the stream before a successful open.
 */
#include "sdr_sound_input.h"

namespace soapy {

SdrSoundInput::SdrSoundInput(std::shared_ptr<SdrReceiver> receiver)
    : receiver_(std::move(receiver)) {}

bool SdrSoundInput::open(int sampleRate) {
    if (sampleRate != 48000) {
        error_ = "the SDR delivers 48000 frames a second only, not " + std::to_string(sampleRate);
        return false;
    }
    error_.clear();
    open_ = receiver_->openStream(error_);
    return open_;
}

void SdrSoundInput::start() {
    if (open_)
        receiver_->startStream();
}

audio::CaptureResult SdrSoundInput::capture(std::span<int16_t> interleaved,
                                            std::chrono::milliseconds timeout) {
    if (!open_) {
        // Zeros the whole buffer, so that a caller that ignores the result gets silence, not stale
        // samples.
        std::fill(interleaved.begin(), interleaved.end(), int16_t{0});
        error_ = "the sound input is not open";
        return audio::CaptureResult::Failed;
    }
    return receiver_->capture(interleaved, timeout, error_);
}

void SdrSoundInput::reset() {
    if (open_)
        receiver_->resetStream();
}

void SdrSoundInput::close() {
    if (open_)
        receiver_->closeStream();
    open_ = false;
}

}  // namespace soapy
