#pragma once

#include <cmath>
#include <complex>
#include <cstdint>
#include <span>
#include <vector>

namespace simtest {

inline constexpr double kRate = 48000;

// The complex amplitude of the component at `hz` of the I + jQ baseband in an interleaved
// buffer: exact for a tone at a whole multiple of 46.875 Hz among others of that kind.
inline std::complex<double> toneAt(std::span<const int16_t> interleaved, double hz) {
    const size_t frames = interleaved.size() / 2;
    std::complex<double> sum;
    for (size_t n = 0; n < frames; ++n) {
        const std::complex<double> x(interleaved[2 * n], interleaved[2 * n + 1]);
        sum += x * std::polar(1.0, -2 * M_PI * hz * static_cast<double>(n) / kRate);
    }
    return sum / static_cast<double>(frames);
}

// The amplitude of a tone at `dbfs`.
inline double amplitudeOf(double dbfs) {
    return 32767 * std::pow(10.0, dbfs / 20);
}

inline double sinc(double x) {
    return x == 0 ? 1 : std::sin(M_PI * x) / (M_PI * x);
}

}  // namespace simtest
