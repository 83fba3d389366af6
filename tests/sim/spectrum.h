#pragma once

#include <cmath>
#include <complex>
#include <cstdint>
#include <span>
#include <vector>

// The C++ complex type first, so that liquid's complex samples are std::complex<float>.
#include <liquid/liquid.h>

namespace simtest {

// The power density of the I + jQ baseband in an interleaved buffer, in squared sample units per
// hertz: Hann-windowed transforms of `length` frames, averaged. Bin k is at k x rate / length,
// the upper half of the bins below 0 Hz.
inline std::vector<double> densityOf(std::span<const int16_t> interleaved, size_t length,
                                     double rate) {
    std::vector<double> window(length);
    double windowPower = 0;
    for (size_t n = 0; n < length; ++n) {
        window[n] = 0.5 - 0.5 * std::cos(2 * M_PI * static_cast<double>(n) / length);
        windowPower += window[n] * window[n];
    }
    std::vector<std::complex<float>> in(length);
    std::vector<std::complex<float>> out(length);
    fftplan plan = fft_create_plan(static_cast<unsigned>(length), in.data(), out.data(),
                                   LIQUID_FFT_FORWARD, 0);
    std::vector<double> density(length);
    const size_t segments = interleaved.size() / 2 / length;
    for (size_t s = 0; s < segments; ++s) {
        for (size_t n = 0; n < length; ++n) {
            const size_t frame = s * length + n;
            in[n] = std::complex<float>(static_cast<float>(window[n] * interleaved[2 * frame]),
                                        static_cast<float>(window[n] * interleaved[2 * frame + 1]));
        }
        fft_execute(plan);
        for (size_t k = 0; k < length; ++k)
            density[k] += std::norm(out[k]) / (windowPower * rate * static_cast<double>(segments));
    }
    fft_destroy_plan(plan);
    return density;
}

}  // namespace simtest
