#include "receiver/rate_changer.h"

#include <cmath>
#include <numeric>
#include <string>

// The C++ complex type first, so that liquid's complex samples are std::complex<float>.
#include <liquid/liquid.h>

#include <complex>

namespace receiver {

namespace {

// Designed for 80 dB, so that the 70 dB promised holds with room for the design's ripple; the
// length estimate falls short near the band edges, so filters are sized for 10 dB more.
constexpr float kDesignRejectionDb = 80;
constexpr float kLengthRejectionDb = kDesignRejectionDb + 10;
// Enough filters in the arbitrary resampler's bank that their interpolation stays below that.
constexpr unsigned kFilterBank = 256;
// Beyond this the first decimator's filter grows past what a buffer's time allows.
constexpr double kMaxInputRate = 100e6;

[[noreturn]] void fail(const std::string& function, const std::string& rule) {
    throw RateError("receiver::RateChanger::" + function + ": " + rule);
}

// A Kaiser low-pass for `rate` passing up to `passHz` and stopping from `stopHz`, with unity
// gain at 0 Hz.
std::vector<float> lowPass(double rate, double passHz, double stopHz) {
    const float transition = static_cast<float>((stopHz - passHz) / rate);
    const float cutoff = static_cast<float>((passHz + stopHz) / 2 / rate);
    const unsigned length = estimate_req_filter_len(transition, kLengthRejectionDb) | 1u;
    std::vector<float> taps(length);
    liquid_firdes_kaiser(length, cutoff, kDesignRejectionDb, 0, taps.data());
    const float gain = std::accumulate(taps.begin(), taps.end(), 0.0f);
    for (float& tap : taps)
        tap /= gain;
    return taps;
}

// The factor of the last, sharp decimator, whose filter grows with it: 2 or 3 where they divide
// `n`, otherwise its smallest prime factor.
unsigned lastFactor(unsigned n) {
    for (unsigned f = 2; f * f <= n; ++f) {
        if (n % f == 0)
            return f;
    }
    return n;
}

}  // namespace

class RateChanger::Stage {
  public:
    virtual ~Stage() = default;
    virtual void reset() = 0;
    virtual void process(std::span<const std::complex<float>> in,
                         std::vector<std::complex<float>>& out) = 0;
    // Input samples of this stage that one output spans.
    virtual size_t span() const = 0;
    virtual std::unique_ptr<Stage> copy() const = 0;
};

// Keeps one output in `factor` of a low-pass filtered input.
class RateChanger::Decimator : public Stage {
  public:
    Decimator(unsigned factor, std::vector<float> taps)
        : factor_(factor),
          span_(taps.size()),
          filter_(firdecim_crcf_create(factor, taps.data(), static_cast<unsigned>(taps.size()))) {}
    Decimator(const Decimator& other)
        : factor_(other.factor_),
          span_(other.span_),
          filter_(firdecim_crcf_copy(other.filter_)),
          held_(other.held_) {}
    ~Decimator() override { firdecim_crcf_destroy(filter_); }
    Decimator& operator=(const Decimator&) = delete;

    std::unique_ptr<Stage> copy() const override { return std::make_unique<Decimator>(*this); }

    void reset() override {
        firdecim_crcf_reset(filter_);
        held_.clear();
    }

    size_t span() const override { return span_; }

    void process(std::span<const std::complex<float>> in,
                 std::vector<std::complex<float>>& out) override {
        // Whole groups of `factor` inputs: what is left over waits for the next call.
        if (!held_.empty()) {
            const size_t take = std::min(in.size(), factor_ - held_.size());
            held_.insert(held_.end(), in.begin(), in.begin() + static_cast<ptrdiff_t>(take));
            in = in.subspan(take);
            if (held_.size() < factor_)
                return;
            run(held_, out);
            held_.clear();
        }
        const size_t whole = in.size() - in.size() % factor_;
        run(in.first(whole), out);
        held_.assign(in.begin() + static_cast<ptrdiff_t>(whole), in.end());
    }

  private:
    void run(std::span<const std::complex<float>> in, std::vector<std::complex<float>>& out) {
        const size_t outputs = in.size() / factor_;
        if (outputs == 0)
            return;
        const size_t start = out.size();
        out.resize(start + outputs);
        // liquid takes the input as non-const but only reads it.
        firdecim_crcf_execute_block(filter_, const_cast<std::complex<float>*>(in.data()),
                                    static_cast<unsigned>(outputs), out.data() + start);
    }

    size_t factor_;
    size_t span_;
    firdecim_crcf filter_;
    std::vector<std::complex<float>> held_;
};

// liquid's polyphase filter bank resampler at an arbitrary rate below 1.
class RateChanger::Resampler : public Stage {
  public:
    Resampler(double inputRate, double passHz, double stopHz) {
        const float transition = static_cast<float>((stopHz - passHz) / inputRate);
        semiLength_ = (estimate_req_filter_len(transition, kLengthRejectionDb) + 1) / 2;
        resampler_ = resamp_crcf_create(static_cast<float>(kOutputRate / inputRate), semiLength_,
                                        static_cast<float>((passHz + stopHz) / 2 / inputRate),
                                        kDesignRejectionDb, kFilterBank);
        perInput_ = static_cast<size_t>(std::ceil(resamp_crcf_get_rate(resampler_)));
    }
    Resampler(const Resampler& other)
        : semiLength_(other.semiLength_),
          resampler_(resamp_crcf_copy(other.resampler_)),
          perInput_(other.perInput_) {}
    ~Resampler() override { resamp_crcf_destroy(resampler_); }
    Resampler& operator=(const Resampler&) = delete;

    std::unique_ptr<Stage> copy() const override { return std::make_unique<Resampler>(*this); }

    void reset() override { resamp_crcf_reset(resampler_); }
    size_t span() const override { return 2 * semiLength_ + 1; }

    void process(std::span<const std::complex<float>> in,
                 std::vector<std::complex<float>>& out) override {
        if (in.empty())
            return;
        const size_t start = out.size();
        // liquid writes at most ceil(rate) outputs for each input at the rate it holds (a
        // float): one each for every rate here, and never more than that however the input is
        // cut, since a block is run one input at a time.
        out.resize(start + in.size() * perInput_);
        unsigned written = 0;
        resamp_crcf_execute_block(resampler_, const_cast<std::complex<float>*>(in.data()),
                                  static_cast<unsigned>(in.size()), out.data() + start, &written);
        out.resize(start + written);
    }

  private:
    unsigned semiLength_ = 0;
    resamp_crcf resampler_ = nullptr;
    size_t perInput_ = 1;  // the most outputs one input makes
};

RateChanger::RateChanger(double inputRate) : inputRate_(inputRate) {
    if (!(inputRate >= kOutputRate))
        fail("RateChanger",
             "the input rate must be at least 48000 Hz, not " + std::to_string(inputRate));
    if (inputRate > kMaxInputRate)
        fail("RateChanger",
             "the input rate must be at most 100 MHz, not " + std::to_string(inputRate));

    const double ratio = inputRate / kOutputRate;
    const auto whole = static_cast<unsigned>(std::lround(ratio));
    double rate = inputRate;
    // Adds a decimator by `factor` whose stop band begins where it must.
    const auto decimate = [&](unsigned factor, double stopHz) {
        stages_.push_back(std::make_unique<Decimator>(factor, lowPass(rate, kPassbandHz, stopHz)));
        // The filter's span and the inputs a partial group may hold, at the device's rate.
        warmUp_ +=
            (stages_.back()->span() + factor) * static_cast<size_t>(std::lround(inputRate / rate));
        rate /= factor;
    };
    if (std::abs(ratio - whole) < 1e-9 * ratio) {
        if (whole == 1)
            return;
        const unsigned last = lastFactor(whole);
        if (whole / last > 1)
            decimate(whole / last, inputRate / (whole / last) - kStopbandHz);
        decimate(last, kStopbandHz);
        return;
    }
    const auto first = static_cast<unsigned>(inputRate / (2 * kOutputRate));
    if (first > 1)
        decimate(first, inputRate / first - kStopbandHz);
    stages_.push_back(std::make_unique<Resampler>(rate, kPassbandHz, kStopbandHz));
    warmUp_ += (stages_.back()->span() + 1) * static_cast<size_t>(std::ceil(inputRate / rate));
}

RateChanger::RateChanger(const RateChanger& other)
    : inputRate_(other.inputRate_), warmUp_(other.warmUp_) {
    for (const std::unique_ptr<Stage>& stage : other.stages_)
        stages_.push_back(stage->copy());
}

RateChanger::~RateChanger() = default;

void RateChanger::reset() {
    for (const std::unique_ptr<Stage>& stage : stages_)
        stage->reset();
}

void RateChanger::process(std::span<const std::complex<float>> in,
                          std::vector<std::complex<float>>& out) {
    if (stages_.empty()) {
        out.insert(out.end(), in.begin(), in.end());
        return;
    }
    std::span<const std::complex<float>> next = in;
    for (size_t k = 0; k + 1 < stages_.size(); ++k) {
        between_.clear();
        stages_[k]->process(next, between_);
        next = between_;
    }
    stages_.back()->process(next, out);
}

}  // namespace receiver
