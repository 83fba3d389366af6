#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <span>

#include "audio/sound_input.h"

namespace audio {

// The calls the buffer read needs from a capture device. Results follow the ALSA convention: a
// count (or 1/0 for ready/not ready) on success, a negative errno on failure.
class CaptureDevice {
  public:
    virtual ~CaptureDevice() = default;

    // Waits at most `milliseconds` for frames; > 0 when some are ready, 0 when the time ran out.
    virtual int wait(int milliseconds) = 0;
    // Frames that can be read now without blocking.
    virtual long available() = 0;
    // Reads up to `frames` interleaved stereo frames; never more than available() said.
    virtual long read(int16_t* interleaved, unsigned long frames) = 0;
    // Brings the device back to recording after an overrun (-EPIPE) or a suspend (-ESTRPIPE).
    virtual int recover(int error) = 0;
};

using SteadyNow = std::function<std::chrono::steady_clock::time_point()>;

struct CaptureOutcome {
    CaptureResult result;
    int error = 0;  // the errno behind Failed
};

// Fills `interleaved` (cleared first) with whole stereo frames from `device`, never waiting past
// `deadline`. Overruns and suspends are recovered from; they cost time, not the buffer.
CaptureOutcome captureFrames(CaptureDevice& device, std::span<int16_t> interleaved,
                             std::chrono::steady_clock::time_point deadline, const SteadyNow& now);

}  // namespace audio
