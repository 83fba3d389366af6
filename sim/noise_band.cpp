#include "noise_band.h"

#include <cmath>

// The C++ complex type first, so that liquid's complex samples are std::complex<float>.
#include <liquid/liquid.h>

#include "noise.h"

namespace sim {

NoiseBand::NoiseBand(double widthHz, double rate, uint64_t seed) : samples_(kLength) {
    const double spacing = rate / static_cast<double>(kLength);
    // Lines -half..half; at most the whole circle of the loop's transform.
    const auto half = static_cast<size_t>(
        std::min(std::floor(widthHz / 2 / spacing), static_cast<double>(kLength / 2 - 1)));
    lines_ = 2 * half + 1;
    const float amplitude = static_cast<float>(1 / std::sqrt(static_cast<double>(lines_)));
    std::vector<std::complex<float>> spectrum(kLength);
    NoiseSource random(seed);
    for (size_t k = 0; k < lines_; ++k) {
        const size_t line = (k + kLength - half) % kLength;
        spectrum[line] = std::polar(amplitude, static_cast<float>(2 * M_PI * random.uniform()));
    }
    fftplan plan = fft_create_plan(static_cast<unsigned>(kLength), spectrum.data(), samples_.data(),
                                   LIQUID_FFT_BACKWARD, 0);
    fft_execute(plan);
    fft_destroy_plan(plan);
}

}  // namespace sim
