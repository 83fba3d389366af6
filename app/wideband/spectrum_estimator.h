#pragma once

#include <complex>
#include <memory>
#include <span>
#include <vector>

#include "wideband/spectral_window.h"

struct fftwf_plan_s;

namespace velmora::wideband {

// The averaged power spectrum of complex samples at a device's own rate, in the levels the
// display has always shown: window, transform, |X|^2, mean over the transforms, dB.
//
// Levels are dBFS on the 48 kHz path's scale: samples are complex floats with 1.0 as full scale
// (32768 in 16-bit PCM), and a carrier reads the level that path gives the same carrier in its
// 1024-point transform of 16-bit I/Q with the same window: -0.53 dB for a full-scale carrier
// with Blackman-Harris and +2.35 dB with Hann (which the display, ending at 0 dB, shows at its
// top), whatever the size. Levels are not limited; silence reads kSilenceDb.
//
// The transform is FFTW's, planned with FFTW_MEASURE when the estimator is made: an estimator
// runs one size for a whole sweep or live view, and the plan FFTW_MEASURE finds by timing the
// candidates ran 65536 points in half the time of FFTW_ESTIMATE's guess (8192 points: in two
// thirds) on an AVX2 machine. The timing costs 0.1 to 0.9 s for the first plan of a size in a
// process; another estimator of that size, or any size a loaded wisdom file holds (see
// fftw_planner.h), is planned from the wisdom in about a millisecond.
class SpectrumEstimator {
  public:
    static constexpr int kMinSize = 256;
    static constexpr int kMaxSize = 65536;
    static constexpr float kSilenceDb = -300;

    // size: a power of two from kMinSize to kMaxSize (std::invalid_argument otherwise).
    SpectrumEstimator(int size, WindowShape shape);
    ~SpectrumEstimator();
    SpectrumEstimator(const SpectrumEstimator&) = delete;
    SpectrumEstimator& operator=(const SpectrumEstimator&) = delete;

    int size() const { return size_; }
    // The transforms accumulated since the last average.
    int transforms() const { return transforms_; }

    // Adds the power of one transform of each consecutive block of size() samples; the number
    // of samples must be a non-zero multiple of size() (std::invalid_argument otherwise).
    void accumulate(std::span<const std::complex<float>> samples);
    // The mean power of the accumulated transforms in dBFS, one level per bin, lowest frequency
    // first: level i is the bin i - size()/2 bins from the tuned frequency. levels must hold
    // size() elements and a transform must have been accumulated (std::invalid_argument
    // otherwise). The next accumulate starts a new mean.
    void average(std::span<float> levels);

  private:
    struct FftwFree {
        void operator()(std::complex<float>* p) const;
    };
    using FftwBuffer = std::unique_ptr<std::complex<float>[], FftwFree>;

    int size_;                      // points of a transform
    std::vector<float> window_;     // each window value twice, for the I and Q of a sample
    FftwBuffer windowed_;           // the transform's input: one block times the window
    FftwBuffer spectrum_;           // its output, bin k at index k (DC first)
    fftwf_plan_s* plan_ = nullptr;  // forward transform windowed_ -> spectrum_
    std::vector<float> powerSum_;   // |X(k)|^2 summed over the transforms, full scale 1.0
    int transforms_ = 0;            // transforms in powerSum_
};

}  // namespace velmora::wideband
