#pragma once

#include <complex>
#include <cstddef>
#include <memory>
#include <span>
#include <stdexcept>
#include <vector>

namespace receiver {

// A rate the rate changer cannot take; what() names the function and the rule broken.
class RateError : public std::invalid_argument {
  public:
    using std::invalid_argument::invalid_argument;
};

// Changes complex baseband from a device's rate to the sound card's 48000 samples a second with
// liquid-dsp filters: flat to +-21 kHz, and everything beyond +-24 kHz (which would fold into
// the sound card's band) rejected by at least 70 dB.
//
// The chain, source to sink: where the device rate is a whole multiple of 48 kHz, a decimator
// with a wide transition band (it only has to keep out what would fold onto +-24 kHz), then a
// sharp decimator by the multiple's smallest prime factor down to 48 kHz (cheapest when that
// is 2, so devices run at multiples of 96 kHz where they can). Otherwise, from 192 kHz, a
// decimator down to between 96 and 192 kHz; then liquid's polyphase arbitrary resampler, which
// below 96 kHz keeps more than every second sample.
class RateChanger {
  public:
    static constexpr double kOutputRate = 48000;
    static constexpr double kPassbandHz = 21000;
    static constexpr double kStopbandHz = 24000;

    // Throws RateError for a rate below 48000 Hz or beyond what the filters are built for.
    explicit RateChanger(double inputRate);
    // A copy with the same filters and state, without designing them again (which takes far
    // longer than a buffer at the rates that need the arbitrary resampler).
    RateChanger(const RateChanger& other);
    ~RateChanger();
    RateChanger& operator=(const RateChanger&) = delete;

    double inputRate() const { return inputRate_; }

    // Forgets every sample seen: the next output is made of later input only once
    // warmUpInput() samples have gone in.
    void reset();
    // Input samples after a reset before an output holds nothing from before it.
    size_t warmUpInput() const { return warmUp_; }

    // Appends the output samples that `in` completes to `out`.
    void process(std::span<const std::complex<float>> in, std::vector<std::complex<float>>& out);

  private:
    class Stage;
    class Decimator;
    class Resampler;

    double inputRate_;
    size_t warmUp_ = 0;
    std::vector<std::unique_ptr<Stage>> stages_;
    std::vector<std::complex<float>> between_;
};

}  // namespace receiver
