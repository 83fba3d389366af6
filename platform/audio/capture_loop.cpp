/*
 * Fills a buffer from a CaptureDevice by repeating wait, available and read until it is full, the
 * deadline passes or an error cannot be recovered. The clock is passed in, so a caller can supply
 * its own time.
 */
#include "audio/capture_loop.h"

#include <algorithm>
#include <cerrno>
#include <climits>

namespace audio {

namespace {

bool recoverable(long error) {
    return error == -EPIPE || error == -ESTRPIPE;
}

int waitMilliseconds(std::chrono::steady_clock::duration remaining) {
    // Rounded up so that a wait never ends just short of the deadline and spins.
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(remaining).count();
    // With 0.2 ms left the wait is 1 ms.
    return static_cast<int>(std::clamp<long long>(ms, 0, INT_MAX));
}

}  // namespace

CaptureOutcome captureFrames(CaptureDevice& device, std::span<int16_t> interleaved,
                             std::chrono::steady_clock::time_point deadline, const SteadyNow& now) {
    std::fill(interleaved.begin(), interleaved.end(), int16_t{0});
    // In frames of two samples: a span of 5 samples asks for 2 frames, and the fifth sample stays
    // zero.
    const unsigned long total = interleaved.size() / 2;
    unsigned long got = 0;
    while (got < total) {
        const auto current = now();
        if (current >= deadline) {
            return {CaptureResult::TimedOut};
        }
        long status = device.wait(waitMilliseconds(deadline - current));
        if (status > 0) {
            status = device.available();
            if (status > 0) {
                const unsigned long frames = std::min<unsigned long>(status, total - got);
                // Appends behind what is already there: after 1024 frames the next sample index is
                // 2048.
                status = device.read(interleaved.data() + 2 * got, frames);
                if (status > 0) {
                    got += static_cast<unsigned long>(status);
                }
            }
        }
        // A timed-out wait, no frames or -EAGAIN just goes round again, with the deadline as the
        // limit.
        if (status >= 0 || status == -EAGAIN) {
            continue;
        }
        if (!recoverable(status)) {
            return {CaptureResult::Failed, static_cast<int>(-status)};
        }
        // `got` is kept, so the buffer continues where the interruption left it.
        if (const int error = device.recover(static_cast<int>(status)); error < 0) {
            return {CaptureResult::Failed, -error};
        }
    }
    return {CaptureResult::Done};
}

}  // namespace audio
