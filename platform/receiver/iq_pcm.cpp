#include "receiver/iq_pcm.h"

#include <algorithm>
#include <cmath>

namespace receiver {

namespace {

int16_t sample(float value) {
    // A value that is not a number (a device's corrupt sample) records silence.
    if (std::isnan(value))
        return 0;
    return static_cast<int16_t>(std::lround(std::clamp(value * 32767.0f, -32768.0f, 32767.0f)));
}

}  // namespace

void toPcm(std::span<const std::complex<float>> in, float gain, bool inverted,
           std::span<int16_t> interleaved) {
    const float sense = inverted ? -gain : gain;
    const size_t frames = std::min(in.size(), interleaved.size() / 2);
    for (size_t n = 0; n < frames; ++n) {
        interleaved[2 * n] = sample(in[n].real() * gain);
        interleaved[2 * n + 1] = sample(in[n].imag() * sense);
    }
}

}  // namespace receiver
