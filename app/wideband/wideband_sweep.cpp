/*
 * Turns a requested range into a checked hop plan and carries the plan out one block of samples
 * per call. planSweep fills the hop request from the receiver's own figures and refuses
 * frequencies it does not tune to. WidebandSweep::next tunes, reads a block, feeds the estimator
 * and, once a hop has all its transforms, copies its bins into levels_. The position is kept
 * between calls in hop_, transforms_, tuned_ and hopDone_, and transforms_ has to agree with what
 * the estimator holds.
 */
#include "wideband/wideband_sweep.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "numtext/numtext.h"

namespace velmora::wideband {

namespace {

// A block is about this long, so that a caller between blocks answers its user at once even
// when a hop listens for seconds.
constexpr double kBlockSeconds = 0.01;

}  // namespace

HopPlan planSweep(const receiver::WidebandReceiver& receiver, const SweepRequest& request) {
    const std::vector<receiver::FrequencyRange> ranges = receiver.frequencyRanges();
    const auto tunes = [&ranges] {
        std::string text;
        for (const receiver::FrequencyRange& range : ranges)
            text += (text.empty() ? "" : ", ") + numtext::grouped(range.lowHz) + " to " +
                    numtext::grouped(range.highHz) + " Hz";
        return text;
    };
    for (const double hz : {request.lowHz, request.highHz}) {
        if (!receiver::tunable(ranges, hz))
            throw std::invalid_argument("the receiver does not tune to " +
                                        numtext::grouped(std::round(hz)) + " Hz (it tunes " +
                                        tunes() + ")");
    }
    HopRequest hops;
    hops.lowHz = request.lowHz;
    hops.highHz = request.highHz;
    hops.rbwHz = request.rbwHz;
    hops.sampleRateHz = receiver.sampleRateHz();
    // The larger crop wins: with a usable fraction of 0.8 and a requested crop of 0.1, the plan
    // cuts 0.2 of the rate.
    hops.crop = std::max(request.crop, 1 - receiver.usableFraction());
    hops.enbwBins = equivalentNoiseBandwidth(request.window);
    hops.integration = request.integration;
    hops.settleSeconds = receiver.settleSeconds();
    hops.dcSpike = request.keepOutDc && receiver.hasDcSpike();
    HopPlan plan(hops);
    // A hop is tuned beside the bins it shows: at the bottom of the receiver's range the first
    // one would lie below it.
    for (const Hop& hop : plan.hops()) {
        if (receiver::tunable(ranges, hop.centreHz))
            continue;
        const double showsFromHz = plan.startHz() + hop.outputBin * plan.binHz();
        // The first hop can be moved into the range by starting the sweep higher.
        const std::string hint = hop.outputBin == 0
                                     ? "; a range that starts " +
                                           numtext::grouped(std::ceil(showsFromHz - hop.centreHz)) +
                                           " Hz higher can be swept"
                                     : "";
        throw std::invalid_argument(
            "the receiver does not tune to " + numtext::grouped(std::round(hop.centreHz)) +
            " Hz, where a hop showing from " + numtext::grouped(std::round(showsFromHz)) +
            " Hz is tuned (it tunes " + tunes() + hint + ")");
    }
    return plan;
}

// plan is moved from, so the later initialisers size their buffers from plan_, which is declared
// ahead of them.
WidebandSweep::WidebandSweep(receiver::WidebandReceiver& receiver, HopPlan plan, WindowShape window)
    : receiver_(receiver),
      plan_(std::move(plan)),
      window_(window),
      estimator_(plan_.fftSize(), window),
      spectrum_(static_cast<size_t>(plan_.fftSize())),
      levels_(static_cast<size_t>(plan_.outputBins()), SpectrumEstimator::kSilenceDb) {
    // At 2,400,000 samples/s and 8192 points this is 2.93, cut to 2 transforms a block; at 65536
    // points it is 0.37, raised to 1.
    const double perBlock = kBlockSeconds * receiver.sampleRateHz() / plan_.fftSize();
    blockTransforms_ = std::clamp(static_cast<int>(perBlock), 1, plan_.transformsPerHop());
}

void WidebandSweep::restart() {
    // With hopDone_ left set, next() would step on from hop 0 and begin at the second hop.
    hop_ = 0;
    hopDone_ = false;
    dropHop();
}

void WidebandSweep::dropHop() {
    transforms_ = 0;
    // average() is called for its side effect of clearing the sums; it throws when nothing was
    // accumulated, hence the test.
    tuned_ = false;
    // What was accumulated of an interrupted hop belongs to nothing now.
    if (estimator_.transforms() > 0)
        estimator_.average(spectrum_);
}

WidebandSweep::Step WidebandSweep::next() {
    // The step to the next hop waits until now so that hopIndex() and hopLevels() still mean the
    // finished hop between calls.
    if (hopDone_) {
        hopDone_ = false;
        hop_ = (hop_ + 1) % static_cast<int>(plan_.hops().size());
        tuned_ = tuned_ && plan_.liveView();
    }
    const Hop& hop = plan_.hops()[static_cast<size_t>(hop_)];
    try {
        if (!tuned_) {
            receiver_.tune(hop.centreHz);
            tuned_ = true;
        }
        // The last block may be shorter: 5 transforms in blocks of 2 are read as 2, 2 and 1.
        const int count = std::min(blockTransforms_, plan_.transformsPerHop() - transforms_);
        samples_.resize(static_cast<size_t>(count) * static_cast<size_t>(plan_.fftSize()));
        receiver_.read(samples_);
    } catch (const receiver::WidebandError&) {
        // hop_ stays, so the next call retunes and repeats this hop; a sink has by then already
        // received its earlier blocks.
        dropHop();
        throw;
    }
    if (hopSamples_)
        hopSamples_(hop_, hop.centreHz, samples_);
    estimator_.accumulate(samples_);
    transforms_ += static_cast<int>(samples_.size()) / plan_.fftSize();
    if (transforms_ < plan_.transformsPerHop())
        return Step::Reading;

    estimator_.average(spectrum_);
    // With firstBin 100, bins 600 and outputBin 1200, spectrum_ 100 to 699 lands in levels_ 1200
    // to 1799.
    std::copy_n(spectrum_.begin() + hop.firstBin, hop.bins, levels_.begin() + hop.outputBin);
    transforms_ = 0;
    hopDone_ = true;
    if (hop_ + 1 < static_cast<int>(plan_.hops().size()))
        return Step::HopDone;
    ++sweeps_;
    return Step::SweepDone;
}

std::span<const float> WidebandSweep::hopLevels() const {
    const Hop& hop = plan_.hops()[static_cast<size_t>(hop_)];
    return std::span(levels_).subspan(static_cast<size_t>(hop.outputBin),
                                      static_cast<size_t>(hop.bins));
}

}  // namespace velmora::wideband
