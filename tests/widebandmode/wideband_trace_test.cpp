/*
 * Feeds one hand-made set of bin levels through widebandTrace twice, as a full pass and as a sweep
 * step, and checks how 2,000 bins fold into 512 display points while the exact bins stay readable
 * beside them.
 */
#include "widebandmode/wideband_trace.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using velmora::Trace;
using velmora::TraceKind;
using velmora::widebandTrace;
using velmora::wideband::HopPlan;
using velmora::wideband::Integration;

// Display units per dB above -100 dBFS: 0 dBFS gives 100 x 327.67 = 32767, the top of a signed
// 16-bit level.
constexpr float kDbScale = 327.67f;

// 2,000 bins of 4,687.5 Hz from 100 MHz (Hann, 512 points at 2.4 MHz).
HopPlan plan() {
    return HopPlan(
        {100e6, 100e6 + 2000 * 4687.5, 10e3, 2.4e6, 0.25, 1.5, Integration::transforms(1), 0.005});
}

TEST(WidebandTrace, PointsKeepTheirHighestBinAndThePeakItsBin) {
    const HopPlan p = plan();
    ASSERT_EQ(p.outputBins(), 2000);
    std::vector<float> levels(2000, -90.0f);
    levels[1001] = -20.0f;  // alone in point 256's bins 1000..1003
    levels[7] = -150.0f;    // below the display's foot
    const Trace trace =
        widebandTrace(levels, p, velmora::wideband::WindowShape::Hann, TraceKind::Pass, kDbScale);
    EXPECT_EQ(trace.levels[256], 26214);  // (-20 + 100) x 327.67, rounded
    // Floor bins at -90 dBFS: 10 x 327.67 = 3276.7, rounded up.
    EXPECT_EQ(trace.levels[255], 3277);
    EXPECT_EQ(trace.levels[1], 3277);  // the bin below the foot does not win its point
    EXPECT_EQ(trace.startHz, 100e6);
    EXPECT_DOUBLE_EQ(trace.hertzPerPoint, 2000 * 4687.5 / 512);
    ASSERT_TRUE(trace.hasPeak);
    EXPECT_EQ(trace.peakPoint, 256);
    // The peak reads at its bin's centre, hence the half bin, not at the point's coarser position.
    EXPECT_DOUBLE_EQ(trace.readoutStartHz + trace.peakOffsetHz, 100e6 + 1001.5 * 4687.5);
    EXPECT_EQ(trace.peakLevel, 26214);
    EXPECT_EQ(trace.waterfallLines, 1);
    ASSERT_TRUE(trace.bins);
    EXPECT_EQ(trace.bins->dBfs, levels);
    EXPECT_EQ(trace.bins->highestBinOf(256, Trace::kPoints), 1001u);
    // A frequency belongs to the bin whose span holds it, so 1001.9 is not rounded to 1002.
    EXPECT_EQ(trace.bins->binAt(100e6 + 1001.9 * 4687.5), 1001u);
    EXPECT_EQ(trace.bins->binAt(99.9e6), std::nullopt);

    // The same levels as a step yield no peak and no waterfall line.
    const Trace step = widebandTrace(levels, p, velmora::wideband::WindowShape::Hann,
                                     TraceKind::SweepStep, kDbScale);
    EXPECT_FALSE(step.hasPeak);
    EXPECT_EQ(step.waterfallLines, 0);
}

}  // namespace
