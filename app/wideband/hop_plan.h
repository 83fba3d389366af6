#pragma once

#include <vector>

namespace velmora::wideband {

// How long a hop listens: a number of transforms, or a time that is rounded up to whole
// transforms once the plan knows their size.
class Integration {
  public:
    // count >= 1; seconds > 0 and finite (std::invalid_argument otherwise).
    static Integration transforms(int count);
    static Integration seconds(double seconds);

    // The transforms of `fftSize` points at `sampleRateHz` that this integration asks for, at
    // least one.
    int transformsOf(int fftSize, double sampleRateHz) const;

  private:
    Integration(int count, double seconds) : count_(count), seconds_(seconds) {}

    int count_;       // transforms, or 0 when a time is given
    double seconds_;  // s, or 0 when a count is given
};

// What a sweep of a range asks of the device and the spectrum.
struct HopRequest {
    double lowHz = 0;         // lower edge of the range, Hz
    double highHz = 0;        // upper edge of the range, Hz
    double rbwHz = 0;         // the resolution bandwidth wanted, Hz
    double sampleRateHz = 0;  // the device's rate, complex samples per second
    double crop = 0;          // the fraction of the band cut off, half at each edge, 0 <= crop < 1
    double enbwBins = 0;      // the window's equivalent noise bandwidth, bins (at least 1)
    Integration integration = Integration::transforms(1);
    double settleSeconds = 0;  // s, after each retune
    // Whether the device's captures carry a DC spike to keep out (see HopPlan); a device
    // without one is tuned to the middle of the run a hop contributes.
    bool dcSpike = true;
};

// One tuning of the device and the bins it gives the sweep.
struct Hop {
    double centreHz = 0;  // the frequency the device is tuned to
    int firstBin = 0;     // the first FFT-shifted bin it contributes (size/2 is the centre)
    int bins = 0;         // consecutive bins it contributes
    int outputBin = 0;    // where its first bin lands among the sweep's bins
};

// The plan of a sweep of LOW..HIGH with an SDR at its own rate, made once and read by the
// receiver (where to tune, how many transforms) and the spectrum (which bins go where).
//
// The sweep's output is outputBins() bins of binHz() from LOW up: bin k covers LOW + k x binHz
// up to LOW + (k + 1) x binHz, so the bins cover LOW..HIGH and the last reaches less than one
// bin beyond HIGH. Each hop fills a run of them, the hops one after the other from LOW, with no
// gap and no bin filled twice.
//
// The DC spike at the centre of every capture (the mixer's leakage and offset) is kept out by
// offset tuning: the device is tuned below the run a hop contributes, so that the run starts
// dcKeepOutBins() + 1 bins above the centre and ends at the cropped upper band edge. The other
// way, crop-around-DC, keeps both sides of every centre and leaves a hole there that only a hop
// less than half a band away can fill: hops would overlap in pairs, each contributing two or
// three pieces, and even a narrow range around one centre would take two tunings. Tuned to one
// side, each hop contributes one run, the hops tile the range at one step, and a range within
// one run is a live view: one tuning, nothing missing. The price is the lower half of each
// capture, about twice the hops of a device without a DC spike. A device without one (a
// request with dcSpike false) is tuned to the middle of its run, which spans both cropped
// band edges, and keeps nothing out.
class HopPlan {
  public:
    static constexpr int kMinFftSize = 256;
    static constexpr int kMaxFftSize = 65536;

    // Validates the request (std::invalid_argument naming the rule broken) and plans it.
    explicit HopPlan(const HopRequest& request);

    // The smallest power of two from 256 to 65536 with ENBW x binHz <= RBW.
    int fftSize() const { return fftSize_; }
    double binHz() const { return binHz_; }
    // ENBW x binHz: the resolution the sweep has, at most the one asked for.
    double rbwHz() const { return rbwHz_; }
    // Bins either side of the centre kept out: the window's main lobe, which spreads the DC
    // spike over about twice the ENBW each way, rounded up (3 for Hann, 5 for Blackman-Harris);
    // 0 without a DC spike.
    int dcKeepOutBins() const { return dcKeepOutBins_; }
    // The bins each hop but the last contributes.
    int binsPerHop() const { return binsPerHop_; }
    double startHz() const { return startHz_; }
    int outputBins() const { return outputBins_; }
    const std::vector<Hop>& hops() const { return hops_; }
    // One hop: the device stays tuned and the spectrum is a live view.
    bool liveView() const { return hops_.size() == 1; }
    int transformsPerHop() const { return transformsPerHop_; }
    // The time a sweep takes at the least: hops x (settle + transforms x fftSize / rate); a
    // live view never retunes, so it has no settling.
    double sweepSeconds() const { return sweepSeconds_; }

  private:
    int fftSize_ = 0;
    double binHz_ = 0;          // Hz between bins
    double rbwHz_ = 0;          // Hz
    int dcKeepOutBins_ = 0;     // bins each side of the centre
    int binsPerHop_ = 0;        // bins
    double startHz_ = 0;        // lower edge of output bin 0, Hz
    int outputBins_ = 0;        // bins
    std::vector<Hop> hops_;     // in order of frequency
    int transformsPerHop_ = 0;  // transforms averaged at each hop
    double sweepSeconds_ = 0;   // s
};

}  // namespace velmora::wideband
