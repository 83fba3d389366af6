#include "wideband/hop_plan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using velmora::wideband::HopPlan;
using velmora::wideband::HopRequest;
using velmora::wideband::Integration;

constexpr double kHann = 1.5;
constexpr double kBlackmanHarris = 2.0044;

// Every hop contributes bins inside the cropped band and clear of the DC keep-out, at the
// frequency of the output bin it fills, and the hops fill the output bins one after the other,
// from LOW to HIGH, each once.
void expectContiguousCoverage(const HopRequest& r, const HopPlan& plan) {
    const int half = plan.fftSize() / 2;
    const double usableHalfHz = (1 - r.crop) * r.sampleRateHz / 2;
    EXPECT_GE(plan.dcKeepOutBins(), r.dcSpike ? 2 * r.enbwBins : 0);
    int next = 0;
    for (const auto& hop : plan.hops()) {
        SCOPED_TRACE(testing::Message() << "hop at " << hop.centreHz << " Hz");
        EXPECT_EQ(hop.outputBin, next);
        EXPECT_GE(hop.bins, 1);
        if (r.dcSpike) {
            EXPECT_GT(hop.firstBin - half, plan.dcKeepOutBins());
        }
        EXPECT_GE((half - hop.firstBin) * plan.binHz(), r.dcSpike ? -usableHalfHz : 0);
        EXPECT_LE((half - hop.firstBin) * plan.binHz(), usableHalfHz);
        const int last = hop.firstBin + hop.bins - 1;
        EXPECT_LT(last, plan.fftSize());
        EXPECT_LE((last - half) * plan.binHz(), usableHalfHz);
        const double firstHz = hop.centreHz + (hop.firstBin - half) * plan.binHz();
        EXPECT_NEAR(firstHz, plan.startHz() + (hop.outputBin + 0.5) * plan.binHz(), 1e-6);
        EXPECT_GE(hop.centreHz, 0);
        next = hop.outputBin + hop.bins;
    }
    EXPECT_EQ(next, plan.outputBins());
    EXPECT_EQ(plan.startHz(), r.lowHz);
    EXPECT_GE(plan.startHz() + plan.outputBins() * plan.binHz(), r.highHz - 1e-6);
    EXPECT_LT(plan.startHz() + (plan.outputBins() - 1) * plan.binHz(), r.highHz);
}

TEST(HopPlan, PlansRangesWithoutGapsOrOverlaps) {
    struct Case {
        const char* name;
        HopRequest request;
        int fftSize;
        int hops;
        int outputBins;
        int transforms;
        double sweepSeconds;
    };
    // The expected figures are worked out by hand from the rules in hop_plan.h.
    const std::vector<Case> cases = {
        // 512 points (1.5 x 4687.5 Hz <= 10 kHz), 189 bins a hop (192 in the crop less the
        // keep-out of 3), 4267 bins, 23 hops of 5 ms + 10 x 512 / 2.4 MHz.
        {"FM band, RTL-SDR",
         {88e6, 108e6, 10e3, 2.4e6, 0.25, kHann, Integration::transforms(10), 0.005},
         512,
         23,
         4267,
         10,
         23 * (0.005 + 10 * 512 / 2.4e6)},
        // 8192 points (2.0044 x 292.97 Hz <= 1 kHz), 3067 bins a hop, 5,720,747 bins, 1866
        // hops; 0.1 s is 29.3 transforms, so 30.
        {"24 MHz to 1.7 GHz, RTL-SDR",
         {24e6, 1.7e9, 1e3, 2.4e6, 0.25, kBlackmanHarris, Integration::seconds(0.1), 0.05},
         8192,
         1866,
         5720747,
         30,
         1866 * (0.05 + 30 * 8192 / 2.4e6)},
        // 65536 points (2.0044 x 305.18 Hz <= 700 Hz), 24571 bins a hop, 327,680 bins.
        {"2.4 GHz band, HackRF",
         {2.4e9, 2.5e9, 700, 20e6, 0.25, kBlackmanHarris, Integration::seconds(0.005), 0.001},
         65536,
         14,
         327680,
         2,
         14 * (0.001 + 2 * 65536 / 20e6)},
        // 4096 points, 1635 bins a hop, 820 bins: a live view, no settling.
        {"inside one hop, Airspy",
         {100e6, 102e6, 5e3, 10e6, 0.2, kHann, Integration::transforms(5), 0.01},
         4096,
         1,
         820,
         5,
         5 * 4096 / 10e6},
        {"one bin wide",
         {100e6, 100e6 + 4687.5, 10e3, 2.4e6, 0.25, kHann, Integration::transforms(1), 0.005},
         512,
         1,
         1,
         1,
         512 / 2.4e6},
        {"exactly one hop's bins",
         {100e6, 100e6 + 189 * 4687.5, 10e3, 2.4e6, 0.25, kHann, Integration::transforms(1), 0.005},
         512,
         1,
         189,
         1,
         512 / 2.4e6},
        {"one bin more than a hop",
         {100e6, 100e6 + 190 * 4687.5, 10e3, 2.4e6, 0.25, kHann, Integration::transforms(1), 0.005},
         512,
         2,
         190,
         1,
         2 * (0.005 + 512 / 2.4e6)},
        // Without a crop a hop reaches the last bin below the Nyquist bin: 255 - 3 bins.
        {"no crop",
         {50e6, 50e6 + 252 * 4687.5, 10e3, 2.4e6, 0, kHann, Integration::transforms(1), 0.005},
         512,
         1,
         252,
         1,
         512 / 2.4e6},
        // Without a DC spike a hop spans both cropped edges, 192 bins each side of its centre:
        // the FM band takes 12 hops instead of 23.
        {"FM band, no DC spike",
         {88e6, 108e6, 10e3, 2.4e6, 0.25, kHann, Integration::transforms(10), 0.005, false},
         512,
         12,
         4267,
         10,
         12 * (0.005 + 10 * 512 / 2.4e6)},
        {"no DC spike, one hop's bins",
         {50e6, 50e6 + 384 * 4687.5, 10e3, 2.4e6, 0.25, kHann, Integration::transforms(1), 0.005,
          false},
         512,
         1,
         384,
         1,
         512 / 2.4e6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HopPlan plan(c.request);
        EXPECT_EQ(plan.fftSize(), c.fftSize);
        EXPECT_EQ(plan.binHz(), c.request.sampleRateHz / c.fftSize);
        EXPECT_LE(plan.rbwHz(), c.request.rbwHz);
        EXPECT_EQ(static_cast<int>(plan.hops().size()), c.hops);
        EXPECT_EQ(plan.liveView(), c.hops == 1);
        EXPECT_EQ(plan.outputBins(), c.outputBins);
        EXPECT_EQ(plan.transformsPerHop(), c.transforms);
        EXPECT_NEAR(plan.sweepSeconds(), c.sweepSeconds, 1e-9 * c.sweepSeconds);
        expectContiguousCoverage(c.request, plan);
    }
}

// The smallest size whose ENBW x bin spacing is within the RBW, from 256 to 65536.
TEST(HopPlan, ChoosesTheSmallestFftSizeForTheRbw) {
    struct Case {
        double enbwBins;
        double sampleRateHz;
        double rbwHz;
        int fftSize;
    };
    const Case cases[] = {
        {1.5, 2.4e6, 7031.25, 512},          // exactly 1.5 x 2.4 MHz / 512
        {1.5, 2.4e6, 7031.2, 1024},          // just finer
        {1.5, 2.4e6, 1e6, 256},              // far coarser than the smallest size gives
        {2.0, 20e6, 610.3515625, 65536},     // exactly 2 x 20 MHz / 65536
        {kBlackmanHarris, 10e6, 5e3, 4096},  // 2.0044 x 10 MHz / 4096 = 4.89 kHz
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rbwHz);
        const HopPlan plan({100e6, 101e6, c.rbwHz, c.sampleRateHz, 0.25, c.enbwBins,
                            Integration::transforms(1), 0});
        EXPECT_EQ(plan.fftSize(), c.fftSize);
    }
}

TEST(HopPlan, RejectsRequestsNamingTheRuleBroken) {
    const HopRequest valid{88e6, 108e6, 10e3, 2.4e6, 0.25, kHann, Integration::transforms(1), 0};
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* rule;
        HopRequest request;
    };
    const auto with = [&valid](auto change) {
        HopRequest r = valid;
        change(r);
        return r;
    };
    const std::vector<Case> cases = {
        {"LOW must be a frequency of 0 Hz or more", with([](HopRequest& r) { r.lowHz = -1; })},
        {"HIGH must be above LOW", with([](HopRequest& r) { r.highHz = r.lowHz; })},
        {"HIGH must be above LOW", with([nan](HopRequest& r) { r.highHz = nan; })},
        {"the sample rate must be positive", with([](HopRequest& r) { r.sampleRateHz = 0; })},
        {"RBW must be positive", with([](HopRequest& r) { r.rbwHz = 0; })},
        {"RBW must be at least ENBW x sample rate / 65536", with([](HopRequest& r) {
             r.sampleRateHz = 20e6;
             r.enbwBins = 2;
             r.rbwHz = 610.35;
         })},
        {"the crop must be at least 0 and below 1", with([](HopRequest& r) { r.crop = 1; })},
        {"the crop must be at least 0 and below 1", with([](HopRequest& r) { r.crop = -0.1; })},
        // 512 points: 2 bins in the crop, 3 kept out around DC.
        {"the crop must leave bins above the DC keep-out",
         with([](HopRequest& r) { r.crop = 0.99; })},
        {"the window's ENBW must be at least 1 bin", with([](HopRequest& r) { r.enbwBins = 0.5; })},
        {"the settling time must be 0 or more", with([](HopRequest& r) { r.settleSeconds = -1; })},
        // The first hop is tuned 3.5 bins (16.4 kHz) below LOW.
        {"LOW must lie above the first hop's DC keep-out",
         with([](HopRequest& r) { r.lowHz = 1e3; })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        try {
            HopPlan plan(c.request);
            ADD_FAILURE() << "no error";
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()), std::string("HopPlan: ") + c.rule);
        }
    }
    EXPECT_THROW(Integration::transforms(0), std::invalid_argument);
    EXPECT_THROW(Integration::seconds(0), std::invalid_argument);
    EXPECT_THROW(Integration::seconds(std::numeric_limits<double>::infinity()),
                 std::invalid_argument);
}

}  // namespace
