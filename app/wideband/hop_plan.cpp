/*
 * Works out a whole sweep in the HopPlan constructor, where each step feeds the next: the checked
 * request gives the FFT size, the size and crop give the bins per hop, and the hops are then laid
 * from LOW upwards. The times come last because they need the size and the hop count. A broken
 * rule throws, so no partly built plan can be used.
 */
#include "wideband/hop_plan.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace velmora::wideband {

namespace {

// Ratios that are whole numbers in exact arithmetic may miss by a rounding in double.
constexpr double kSlack = 1e-9;

void require(bool rule, const char* broken) {
    if (!rule)
        throw std::invalid_argument(std::string("HopPlan: ") + broken);
}

}  // namespace

Integration Integration::transforms(int count) {
    if (count < 1)
        throw std::invalid_argument("Integration: the transform count must be at least 1");
    return Integration(count, 0);
}

Integration Integration::seconds(double seconds) {
    if (!(seconds > 0) || !std::isfinite(seconds))
        throw std::invalid_argument("Integration: the time must be positive and finite");
    return Integration(0, seconds);
}

int Integration::transformsOf(int fftSize, double sampleRateHz) const {
    if (count_ > 0)
        return count_;
    // The slack stops a rounding error from adding a transform: 100.0000000001 gives 100, while
    // 100.2 gives 101.
    const double transforms = std::ceil(seconds_ * sampleRateHz / fftSize - kSlack);
    // Clamped while still a double, since converting a value beyond the range of int is undefined.
    return static_cast<int>(std::clamp(transforms, 1.0, 1e9));
}

HopPlan::HopPlan(const HopRequest& r) {
    // Comparisons are written so that NaN breaks them.
    require(r.lowHz >= 0 && std::isfinite(r.lowHz), "LOW must be a frequency of 0 Hz or more");
    require(r.highHz > r.lowHz && std::isfinite(r.highHz), "HIGH must be above LOW");
    require(r.sampleRateHz > 0 && std::isfinite(r.sampleRateHz),
            "the sample rate must be positive");
    require(r.rbwHz > 0 && std::isfinite(r.rbwHz), "RBW must be positive");
    require(r.crop >= 0 && r.crop < 1, "the crop must be at least 0 and below 1");
    require(r.enbwBins >= 1 && std::isfinite(r.enbwBins),
            "the window's ENBW must be at least 1 bin");
    require(r.settleSeconds >= 0 && std::isfinite(r.settleSeconds),
            "the settling time must be 0 or more");

    // Takes the first size that is fine enough. With ENBW 1.5, 2048000 Hz and an RBW of 1000 Hz,
    // 2048 gives 1500 Hz and 4096 gives 750 Hz, so 4096 is chosen.
    for (int size = kMinFftSize; size <= kMaxFftSize && fftSize_ == 0; size *= 2) {
        if (r.enbwBins * r.sampleRateHz / size <= r.rbwHz * (1 + kSlack))
            fftSize_ = size;
    }
    require(fftSize_ != 0, "RBW must be at least ENBW x sample rate / 65536");
    binHz_ = r.sampleRateHz / fftSize_;
    rbwHz_ = r.enbwBins * binHz_;

    // Offsets from the centre up to the cropped band edge, short of the Nyquist bin.
    const int half = fftSize_ / 2;
    // At size 4096 a crop of 0.2 gives 1638; a crop of 0 is held to 2047.
    const int edge = std::min(half - 1, static_cast<int>(std::floor((1 - r.crop) * half + kSlack)));
    if (r.dcSpike) {
        dcKeepOutBins_ = static_cast<int>(std::ceil(2 * r.enbwBins - kSlack));
        binsPerHop_ = edge - dcKeepOutBins_;
        require(binsPerHop_ >= 1, "the crop must leave bins above the DC keep-out");
    } else {
        // The run goes from edge bins below the centre to edge - 1 above it, centre included.
        binsPerHop_ = 2 * edge;
        require(binsPerHop_ >= 1, "the crop must leave bins");
    }
    // Continuing the example with a keep-out of 3, the run starts at bin 2052 and its 1635 bins
    // end at 3686, which is half + edge.
    const int firstBin = r.dcSpike ? half + dcKeepOutBins_ + 1 : half - edge;

    startHz_ = r.lowHz;
    outputBins_ = static_cast<int>(std::ceil((r.highHz - r.lowHz) / binHz_ - kSlack));
    // The slack can round a tiny range down to 0 bins; one bin guarantees one hop.
    outputBins_ = std::max(outputBins_, 1);
    // Output bin k is centred on LOW + (k + 0.5) x binHz, and so is the hop's first bin, which
    // lies firstBin - size/2 bins from its centre.
    const double firstCentreHz = r.lowHz + (0.5 - (firstBin - half)) * binHz_;
    // With 500 Hz bins and a run starting 4 bins above the centre, the first centre is 1750 Hz
    // below LOW.
    require(firstCentreHz >= 0, "LOW must lie above the first hop's DC keep-out");
    for (int first = 0; first < outputBins_; first += binsPerHop_) {
        Hop hop;
        hop.centreHz = firstCentreHz + first * binHz_;
        hop.firstBin = firstBin;
        // The last hop takes what is left: 4000 bins at 1635 per hop give 1635, 1635 and 730.
        hop.bins = std::min(binsPerHop_, outputBins_ - first);
        hop.outputBin = first;
        hops_.push_back(hop);
    }

    transformsPerHop_ = r.integration.transformsOf(fftSize_, r.sampleRateHz);
    const double listenSeconds = transformsPerHop_ * static_cast<double>(fftSize_) / r.sampleRateHz;
    // liveView() counts hops_, so this must follow the loop.
    sweepSeconds_ = liveView()
                        ? listenSeconds
                        : static_cast<double>(hops_.size()) * (r.settleSeconds + listenSeconds);
}

}  // namespace velmora::wideband
