#include "wideband/wideband_sweep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "sim/wideband_device.h"

namespace {

using velmora::wideband::Integration;
using velmora::wideband::planSweep;
using velmora::wideband::SweepRequest;
using velmora::wideband::WidebandSweep;
using velmora::wideband::WindowShape;

// A full-scale carrier on a bin's centre reads -0.53 dB with Blackman-Harris, as on the 48 kHz
// path; off the centre it loses up to 0.83 dB more.
constexpr double kBlackmanHarrisGainDb = -0.53;

// The simulated dongle, counting its tunes and failing its reads from a given one on.
class CountingDevice : public sim::WidebandDevice {
  public:
    using sim::WidebandDevice::WidebandDevice;
    void tune(double hz) override {
        ++tunes;
        sim::WidebandDevice::tune(hz);
    }
    void read(std::span<std::complex<float>> samples) override {
        if (++reads >= failFromRead)
            throw receiver::WidebandError("it stopped delivering samples");
        sim::WidebandDevice::read(samples);
    }
    int tunes = 0;
    int reads = 0;
    int failFromRead = 1 << 30;
};

sim::Scene quietScene() {
    sim::Scene scene;
    scene.noiseDbfs = -90;
    scene.dcOffsetDbfs = -90;
    return scene;
}

void runSweep(WidebandSweep& sweep) {
    while (sweep.next() != WidebandSweep::Step::SweepDone) {
    }
}

// The level of the highest bin within `bins` bins of `hz`, and that bin's centre.
struct Found {
    float level;
    double hz;
};
Found highestNear(const WidebandSweep& sweep, double hz, int bins) {
    const auto& plan = sweep.plan();
    const int at = static_cast<int>(std::floor((hz - plan.startHz()) / plan.binHz()));
    Found found{-1e9f, 0};
    for (int k = std::max(at - bins, 0); k <= std::min(at + bins, plan.outputBins() - 1); ++k) {
        if (sweep.levels()[static_cast<size_t>(k)] > found.level)
            found = {sweep.levels()[static_cast<size_t>(k)],
                     plan.startHz() + (k + 0.5) * plan.binHz()};
    }
    return found;
}

TEST(WidebandSweep, FindsCarriersAcrossTheRangeAtTheirLevels) {
    // The FM band at a 10 kHz RBW: 4096-point transforms would be finer than asked, so 1024.
    const SweepRequest request{
        88e6, 108e6, 10e3, WindowShape::BlackmanHarris, 0, Integration::transforms(4)};
    sim::Scene scene = quietScene();
    CountingDevice device(scene, false);
    const auto plan = planSweep(device, request);
    ASSERT_GT(plan.hops().size(), 2u);
    // Carriers at random places, one on the boundary between the first two hops' bins and
    // one on the last bin of the range.
    const auto& second = plan.hops()[1];
    const double boundaryHz = plan.startHz() + second.outputBin * plan.binHz();
    const std::vector<double> carriers = {88.3e6, 93.123456e6, boundaryHz, 101.7e6, 107.99e6};
    for (size_t k = 0; k < carriers.size(); ++k)
        scene.signals.push_back({carriers[k], -30.0 - 5.0 * static_cast<double>(k)});
    CountingDevice withCarriers(scene, false);
    WidebandSweep sweep(withCarriers, planSweep(withCarriers, request), request.window);
    runSweep(sweep);
    EXPECT_EQ(withCarriers.tunes, static_cast<int>(plan.hops().size()));
    for (size_t k = 0; k < carriers.size(); ++k) {
        SCOPED_TRACE(testing::Message() << "carrier at " << carriers[k] << " Hz");
        const Found found = highestNear(sweep, carriers[k], 3);
        EXPECT_LE(std::abs(found.hz - carriers[k]), plan.rbwHz());
        EXPECT_NEAR(found.level, scene.signals[k].levelDbfs + kBlackmanHarrisGainDb - 0.42, 0.5);
    }
}

TEST(WidebandSweep, KeepsTheDcSpikeOutAndIsFlatAcrossAHop) {
    // No carriers but a strong DC offset: nothing reads above the noise.
    sim::Scene scene = quietScene();
    scene.dcOffsetDbfs = -20;
    CountingDevice device(scene, false);
    const SweepRequest request{430e6, 440e6, 5e3, WindowShape::Hann, 0, Integration::transforms(8)};
    WidebandSweep sweep(device, planSweep(device, request), request.window);
    runSweep(sweep);
    EXPECT_LT(*std::max_element(sweep.levels().begin(), sweep.levels().end()), -80);

    // A carrier moved across one hop's bins reads the same at every place.
    const auto& hop = sweep.plan().hops()[2];
    const double binHz = sweep.plan().binHz();
    std::vector<float> readings;
    for (int k = 0; k < hop.bins; k += hop.bins / 8) {
        const double hz = sweep.plan().startHz() + (hop.outputBin + k + 0.5) * binHz;
        sim::Scene one = quietScene();
        one.signals.push_back({hz, -40});
        CountingDevice carrier(one, false);
        WidebandSweep at(carrier, planSweep(carrier, request), request.window);
        runSweep(at);
        readings.push_back(highestNear(at, hz, 1).level);
    }
    const auto [low, high] = std::minmax_element(readings.begin(), readings.end());
    EXPECT_LT(*high - *low, 1.0);
}

TEST(WidebandSweep, ALiveViewTunesOnceAndTracesAgainAndAgain) {
    sim::Scene scene = quietScene();
    scene.signals.push_back({100.2e6, -50});
    CountingDevice device(scene, false);
    const SweepRequest request{
        100e6, 100.5e6, 5e3, WindowShape::Hann, 0, Integration::seconds(0.04)};
    WidebandSweep sweep(device, planSweep(device, request), request.window);
    ASSERT_TRUE(sweep.plan().liveView());
    for (int n = 0; n < 3; ++n)
        runSweep(sweep);
    EXPECT_EQ(sweep.sweeps(), 3);
    EXPECT_EQ(device.tunes, 1);
    EXPECT_GT(highestNear(sweep, 100.2e6, 2).level, -55);
    sweep.restart();
    runSweep(sweep);
    EXPECT_EQ(device.tunes, 2);
}

TEST(WidebandSweep, ADeviceThatFailsEndsTheHopAndKeepsTheHopsDone) {
    sim::Scene scene = quietScene();
    scene.signals.push_back({88.2e6, -30});
    CountingDevice device(scene, false);
    const SweepRequest request{88e6, 92e6, 10e3, WindowShape::Hann, 0, Integration::transforms(1)};
    WidebandSweep sweep(device, planSweep(device, request), request.window);
    device.failFromRead = 3;
    EXPECT_EQ(sweep.next(), WidebandSweep::Step::HopDone);
    EXPECT_EQ(sweep.next(), WidebandSweep::Step::HopDone);
    EXPECT_THROW(sweep.next(), receiver::WidebandError);
    EXPECT_EQ(sweep.hopIndex(), 2);
    EXPECT_GT(highestNear(sweep, 88.2e6, 2).level, -35);
    // Once the device is back, the hop is tuned and read afresh.
    device.failFromRead = 1 << 30;
    const int tunes = device.tunes;
    sweep.next();
    EXPECT_EQ(device.tunes, tunes + 1);
}

TEST(WidebandSweep, RejectsARangeTheReceiverDoesNotTuneTo) {
    CountingDevice device(quietScene(), false);
    const struct {
        SweepRequest request;
        const char* message;
    } cases[] = {
        {{10e6, 30e6, 10e3},
         "the receiver does not tune to 10,000,000 Hz (it tunes 24,000,000 to 1,766,000,000 Hz)"},
        // The first hop is tuned 4 bins of 4,688 Hz below the range: below the tuner's range.
        {{24e6, 30e6, 10e3},
         "the receiver does not tune to 23,983,594 Hz, where a hop showing from 24,000,000 Hz is "
         "tuned (it tunes 24,000,000 to 1,766,000,000 Hz; a range that starts 16,407 Hz higher "
         "can be swept)"},
    };
    for (const auto& c : cases) {
        try {
            planSweep(device, c.request);
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
    EXPECT_NO_THROW(planSweep(device, {24e6 + 16407, 30e6, 10e3}));
}

}  // namespace
