#include "wideband/spectrum_estimator.h"

#include <fftw3.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <stdexcept>

#include "wideband/fftw_planner.h"

namespace velmora::wideband {

namespace {

// The 48 kHz path shows a bin of magnitude Mag at 20 log10(Mag / 256) + 12.041 - 100 dB. There a
// carrier of amplitude a (full scale 1.0, 32768 in 16 bits) gives Mag = a x 32768 x sum(w) / 2
// (its quadrature transform is halved to read as the in-phase one) in 1024 points; here
// |X| / size = a x sum(w) / size, the same for a window of the same shape. So the same carrier
// reads the same level with 10 log10(|X|^2 / size^2) + 20 log10(32768 x 1024 / 2 / 256) +
// 12.041 - 100, an offset of 8.3706 dB.
const float kLevelOffsetDb =
    static_cast<float>(20 * std::log10(32768.0 * 1024 / 2 / 256) + 12.041 - 100);

// The mean power of a silent bin is 0; below this it reads kSilenceDb.
const float kPowerFloor = std::pow(10.0f, (SpectrumEstimator::kSilenceDb - kLevelOffsetDb) / 10);

std::complex<float>* allocate(int size) {
    auto* p =
        reinterpret_cast<std::complex<float>*>(fftwf_alloc_complex(static_cast<size_t>(size)));
    if (p == nullptr)
        throw std::bad_alloc();
    return p;
}

}  // namespace

void SpectrumEstimator::FftwFree::operator()(std::complex<float>* p) const {
    fftwf_free(p);
}

SpectrumEstimator::SpectrumEstimator(int size, WindowShape shape) : size_(size) {
    if (size < kMinSize || size > kMaxSize || !std::has_single_bit(static_cast<unsigned>(size)))
        throw std::invalid_argument(
            "SpectrumEstimator: the size must be a power of two from 256 to 65536");
    const std::vector<float> table = windowTable(shape, size);
    window_.resize(2 * table.size());
    for (size_t n = 0; n < table.size(); ++n) {
        window_[2 * n] = table[n];
        window_[2 * n + 1] = table[n];
    }
    windowed_.reset(allocate(size));
    spectrum_.reset(allocate(size));
    powerSum_.assign(static_cast<size_t>(size), 0.0f);
    // Planning with FFTW_MEASURE runs transforms on both buffers, which hold nothing yet.
    const auto lock = lockPlanner();
    plan_ = fftwf_plan_dft_1d(size, reinterpret_cast<fftwf_complex*>(windowed_.get()),
                              reinterpret_cast<fftwf_complex*>(spectrum_.get()), FFTW_FORWARD,
                              FFTW_MEASURE | FFTW_DESTROY_INPUT);
    if (plan_ == nullptr)
        throw std::runtime_error("SpectrumEstimator: FFTW made no plan");
}

SpectrumEstimator::~SpectrumEstimator() {
    const auto lock = lockPlanner();
    fftwf_destroy_plan(plan_);
}

void SpectrumEstimator::accumulate(std::span<const std::complex<float>> samples) {
    const size_t block = static_cast<size_t>(size_);
    if (samples.empty() || samples.size() % block != 0)
        throw std::invalid_argument(
            "SpectrumEstimator::accumulate: the samples must be whole blocks of size()");
    // A complex<float> array is an array of float pairs (re, im), as FFTW's complex is.
    const float* window = window_.data();
    float* in = reinterpret_cast<float*>(windowed_.get());
    const float* out = reinterpret_cast<const float*>(spectrum_.get());
    float* power = powerSum_.data();
    for (size_t start = 0; start < samples.size(); start += block) {
        const float* x = reinterpret_cast<const float*>(samples.data() + start);
        for (size_t n = 0; n < 2 * block; ++n)
            in[n] = x[n] * window[n];
        fftwf_execute(plan_);
        for (size_t k = 0; k < block; ++k)
            power[k] += out[2 * k] * out[2 * k] + out[2 * k + 1] * out[2 * k + 1];
        ++transforms_;
    }
}

void SpectrumEstimator::average(std::span<float> levels) {
    if (levels.size() != static_cast<size_t>(size_))
        throw std::invalid_argument("SpectrumEstimator::average: levels must hold size() levels");
    if (transforms_ == 0)
        throw std::invalid_argument(
            "SpectrumEstimator::average: no transform was accumulated since the last average");
    const float scale = 1.0f / (static_cast<float>(transforms_) * static_cast<float>(size_) *
                                static_cast<float>(size_));
    const size_t half = static_cast<size_t>(size_ / 2);
    // Bins size/2 .. size-1 are the negative frequencies: they come first.
    for (size_t i = 0; i < levels.size(); ++i) {
        const size_t k = i < half ? i + half : i - half;
        const float power = std::max(powerSum_[k] * scale, kPowerFloor);
        levels[i] = 10 * std::log10(power) + kLevelOffsetDb;
    }
    std::fill(powerSum_.begin(), powerSum_.end(), 0.0f);
    transforms_ = 0;
}

}  // namespace velmora::wideband
