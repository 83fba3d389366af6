#pragma once

#include <complex>
#include <functional>
#include <span>
#include <vector>

#include "receiver/wideband_receiver.h"
#include "wideband/hop_plan.h"
#include "wideband/spectrum_estimator.h"

namespace velmora::wideband {

// What a sweep of a range asks for, apart from the receiver.
struct SweepRequest {
    double lowHz = 0;
    double highHz = 0;
    double rbwHz = 0;
    WindowShape window = WindowShape::Hann;
    // Cut off beyond what the receiver's filters pass flat, as a fraction of the rate.
    double crop = 0;
    Integration integration = Integration::transforms(1);
    // Whether the receiver's DC spike is kept out; off for a device that has none although it
    // says it has (a setting of the user's).
    bool keepOutDc = true;
};

// The plan of `request` on `receiver`: its rate, its settling, its DC spike, and a crop of at
// least what its filters do not pass flat. std::invalid_argument naming the rule broken, also
// for a range the receiver does not tune to.
HopPlan planSweep(const receiver::WidebandReceiver& receiver, const SweepRequest& request);

// The samples of one hop as they are read, for a recording: the hop's index in the plan, the
// frequency tuned, and the consecutive samples read there (a hop's blocks in order).
using HopSamples =
    std::function<void(int hop, double centreHz, std::span<const std::complex<float>> samples)>;

// A sweep of a hop plan on a wideband receiver, one block at a time, so that its caller stays
// responsive between blocks: tune -> read -> window, transform, |X|^2 -> average -> the hop's
// bins into the sweep's levels.
//
// levels() holds every output bin of the plan in dBFS: the bins of the hops done in this
// sweep, and those of the sweep before for the rest (kSilenceDb before the first).
class WidebandSweep {
  public:
    // What a call of next() did.
    enum class Step { Reading, HopDone, SweepDone };

    // `receiver` must outlive the sweep.
    WidebandSweep(receiver::WidebandReceiver& receiver, HopPlan plan, WindowShape window);

    const HopPlan& plan() const { return plan_; }
    WindowShape window() const { return window_; }
    // Reads the next block of the hop under way, tuning first when it begins; after the hop's
    // last block its bins are in levels(). WidebandError from the receiver: the sweep starts
    // its hop over at the next call.
    Step next();
    // The next call begins the sweep again at its first hop, retuning.
    void restart();

    std::span<const float> levels() const { return levels_; }
    // The hop under way, or just done after HopDone or SweepDone.
    int hopIndex() const { return hop_; }
    // The levels of the hop just done, its bins only.
    std::span<const float> hopLevels() const;
    // Completed sweeps since the sweep was made.
    long long sweeps() const { return sweeps_; }

    void setHopSamples(HopSamples sink) { hopSamples_ = std::move(sink); }

  private:
    // Forgets what was read of the hop under way; it is tuned and read afresh.
    void dropHop();

    receiver::WidebandReceiver& receiver_;
    HopPlan plan_;
    WindowShape window_;
    SpectrumEstimator estimator_;
    int blockTransforms_;                       // transforms read at a time
    std::vector<std::complex<float>> samples_;  // one block of samples
    std::vector<float> spectrum_;               // the averaged levels of a whole transform
    std::vector<float> levels_;                 // dBFS, one a plan's output bin
    HopSamples hopSamples_;
    int hop_ = 0;           // the hop under way
    int transforms_ = 0;    // read at this hop so far
    bool tuned_ = false;    // whether the receiver is at hop_'s frequency
    bool hopDone_ = false;  // whether the last next() ended hop_
    long long sweeps_ = 0;
};

}  // namespace velmora::wideband
