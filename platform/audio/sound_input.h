#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace audio {

enum class CaptureResult {
    Done,      // the whole buffer was recorded
    TimedOut,  // the device delivered less than a buffer within the time limit
    Failed,    // the device reported an error (or is not open)
};

// A stereo 16-bit sound input, used one buffer at a time: start, capture a buffer, optionally
// reset, and close when the run stops.
class SoundInput {
  public:
    virtual ~SoundInput() = default;

    // Opens the input at the given rate with two channels of 16-bit samples. false when it
    // cannot be opened; the reason is then in lastError().
    virtual bool open(int sampleRate) = 0;
    virtual bool isOpen() const = 0;
    // Starts recording; harmless when already started.
    virtual void start() = 0;
    // Records one buffer of interleaved samples (left, right, left, ...), waiting at most
    // `timeout`. The buffer is cleared first, so what a short capture did not reach is silence.
    virtual CaptureResult capture(std::span<int16_t> interleaved,
                                  std::chrono::milliseconds timeout) = 0;
    // Stops recording and discards what the device holds; the input stays open.
    virtual void reset() = 0;
    // Closes the input; harmless when it is not open.
    virtual void close() = 0;
    virtual std::string lastError() const = 0;
    // How messages name the input: a sentence may begin with it.
    virtual std::string description() const { return "the sound input"; }
};

}  // namespace audio
