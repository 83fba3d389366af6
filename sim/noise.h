#pragma once

#include <cmath>
#include <cstdint>

namespace sim {

// Repeatable noise of unit variance and zero mean, close to Gaussian: the sum of four uniform
// 16-bit pieces of one 64-bit draw. The same seed gives the same sequence on every run.
class NoiseSource {
  public:
    explicit NoiseSource(uint64_t seed) : state_(seed) {}

    double next() {
        const uint64_t bits = draw();
        const double sum = static_cast<double>((bits & 0xFFFF) + ((bits >> 16) & 0xFFFF) +
                                               ((bits >> 32) & 0xFFFF) + (bits >> 48));
        return (sum - kMean) * kScale;
    }

    // Uniform in [0, 1), from the top 53 bits of a draw.
    double uniform() { return static_cast<double>(draw() >> 11) * 0x1p-53; }

  private:
    // splitmix64
    uint64_t draw() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15u);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
        return z ^ (z >> 31);
    }

    static constexpr double kMean = 4 * 65535 / 2.0;
    // One uniform piece has the variance (65536^2 - 1) / 12; four of them four times that.
    static inline const double kScale = 1 / std::sqrt(4 * (65536.0 * 65536.0 - 1) / 12);

    uint64_t state_;
};

}  // namespace sim
