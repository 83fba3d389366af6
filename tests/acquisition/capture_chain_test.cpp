#include "acquisition/capture_chain.h"

#include <gtest/gtest.h>

#include <array>

#include "core/control_names.h"

namespace {

using velmora::CaptureChain;
using velmora::CapturePlan;
using velmora::Segment;
using velmora::SegmentSlot;

// Each bin keeps the smaller of itself and the upper capture's mirrored bin, within 0 and
// dBscale x 100.
TEST(MergeImageTest, KeepsTheSmallerOfABinAndItsMirrorWithinTheScale) {
    struct Case {
        int16_t lower, mirrored, expected;
    };
    const float dBscale = 300;  // a top of 30000
    for (const Case& c :
         {Case{500, 300, 300}, Case{300, 500, 300}, Case{32000, 32500, 30000}, Case{-5, 100, 0}}) {
        Segment lower{}, upper{};
        lower[7] = c.lower;
        upper[511 - 7] = c.mirrored;
        velmora::mergeImage(lower, upper, dBscale);
        EXPECT_EQ(lower[7], c.expected) << c.lower << " " << c.mirrored;
    }
}

// The 48 KHz span with the image kept: two bins a point, and the two points after the joint
// take the level of the first clean point.
TEST(ReduceSegmentTest, PointsTakeTheLargestOfTheirBinsAndTheJointIsFixed) {
    const CapturePlan& plan =
        velmora::capturePlan(velmora::span(velmora::names::span48k), velmora::PlanChoice{});
    ASSERT_EQ(plan.binsPerPoint, 2);
    ASSERT_EQ(plan.jointPoints, 2);
    Segment seg{};
    for (int i = 0; i < 512; ++i)
        seg[i] = static_cast<int16_t>(i % 2 == 0 ? 1000 + i : 10 + i);
    std::array<int16_t, 512> points{};
    velmora::reduceSegment(seg, plan, 1, points);
    velmora::fixJoint(plan, 1, points);
    EXPECT_EQ(points[0], 1000);
    EXPECT_EQ(points[255], 1000 + 510);
    velmora::reduceSegment(seg, plan, 2, points);
    velmora::fixJoint(plan, 2, points);
    EXPECT_EQ(points[259], 1000 + 6);
    EXPECT_EQ(points[258], 1000 + 4);
    EXPECT_EQ(points[257], points[258]);
    EXPECT_EQ(points[256], points[258]);
}

// A sweep step's points leave out the bins below `firstBin`.
TEST(ReduceStepTest, EachPointTakesTheLargestBinFromTheFirstBinOn) {
    Segment levels{};
    levels[0] = 9000;
    levels[5] = 700;
    levels[300] = 800;
    std::array<int16_t, 2> points{};
    velmora::reduceStep(levels, 256, 1, points);
    EXPECT_EQ(points[0], 700);
    EXPECT_EQ(points[1], 800);
    velmora::reduceStep(levels, 256, 0, points);
    EXPECT_EQ(points[0], 9000);
}

TEST(FirstPeakTest, FirstOfTheHighestAmongTheFilledPoints) {
    const std::array<int16_t, 5> points{1, 5, 5, 3, 9};
    EXPECT_EQ(velmora::firstPeak(points, 4), 1);
    EXPECT_EQ(velmora::firstPeak(points, 5), 4);
    EXPECT_EQ(velmora::firstPeak(points, 0), 0);
}

// A window the menu does not know leaves the samples as they were; the I and Q samples are the
// even and odd ones of the buffer.
TEST(CaptureChainTest, WindowTakesTheIAndQSamplesOrLeavesThemAlone) {
    CaptureChain chain;
    chain.windowStage.fillTables();
    std::array<int16_t, 2048> frames{};
    for (int n = 0; n < 1024; ++n) {
        frames[2 * n] = 1000;
        frames[2 * n + 1] = -1000;
    }
    chain.take(frames);
    chain.Isamp.fill(7);
    chain.windowStage.WinType = "none";
    chain.window();
    EXPECT_EQ(chain.Isamp[512], 7);
    chain.windowStage.WinType = "Hahn";
    chain.window();
    EXPECT_EQ(chain.Isamp[512], 1000);
    EXPECT_EQ(chain.Isamp[0], 0);
    chain.quadratureLevels(0, velmora::FftAverage::None, 327.67f, false);
    EXPECT_EQ(chain.Qsamp[512], -1000);
}

// A tracked peak starts again with each capture that tracks it; one that does not keeps it.
TEST(CaptureChainTest, TrackedPeakStartsAgainWithEachTrackingCapture) {
    CaptureChain chain;
    for (int n = 0; n < 1024; ++n)
        chain.Isamp[n] = static_cast<int16_t>(n % 16 < 8 ? 8000 : -8000);  // bin 64
    chain.levels(SegmentSlot::Spec, velmora::FftAverage::None, 327.67f, false, true);
    EXPECT_EQ(chain.peak.PeakIdx, 64);
    chain.Isamp.fill(0);
    chain.levels(SegmentSlot::SegB, velmora::FftAverage::None, 327.67f, false, false);
    EXPECT_EQ(chain.peak.PeakIdx, 64);
    chain.levels(SegmentSlot::Spec, velmora::FftAverage::None, 327.67f, false, true);
    EXPECT_EQ(chain.peak.PeakIdx, 0);
    EXPECT_EQ(chain.segment(SegmentSlot::Spec)[64], 0);
}

}  // namespace
