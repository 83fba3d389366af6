#pragma once

#include <complex>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace sim {

// White Gaussian noise over a band centred on 0 Hz, made once as a loop of kLength samples:
// every line of the loop's transform (rate / kLength apart) within half the width of 0 Hz, all
// of equal power and each of a random phase. To any transform shorter than the loop's period
// (10.4 s at 96 kHz) that is Gaussian noise, its density flat to the line and its edges sharp to
// the line; the loop runs on from its end to its start without a seam. Its length is no multiple
// of a transform's (powers of two), so that lines a bin apart do not beat in step with the
// transforms, which would leave a lasting ripple in an averaged spectrum.
class NoiseBand {
  public:
    static constexpr size_t kLength = 1000000;

    // `rate` is the rate the loop is played at; a band narrower than its line spacing is one line.
    NoiseBand(double widthHz, double rate, uint64_t seed);

    // Sample n (taken modulo the loop's length); the loop's mean power is 1.
    std::complex<float> at(size_t n) const { return samples_[n % kLength]; }
    size_t lines() const { return lines_; }

  private:
    size_t lines_ = 0;
    std::vector<std::complex<float>> samples_;
};

}  // namespace sim
