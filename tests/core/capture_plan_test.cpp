#include "core/capture_plan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using namespace velmora;

// Whether bin `bin` of the trace lies in a slice of one of the first `count` captures.
bool covered(const CapturePlan& plan, int count, int bin) {
    for (int n = 0; n < count; ++n) {
        const int offset = std::abs(bin - plan.centres[static_cast<size_t>(n)]);
        if (offset >= kQuadratureInnerBin && offset <= kQuadratureOuterBin)
            return true;
    }
    return false;
}

// The captures of each span; the in-phase sweeps take one step per 24 kHz and a first capture,
// the narrow spans one capture per segment and one more for images.
TEST(QuadraturePlanTest, EachSpanIsCoveredWithFewerCapturesThanInPhase) {
    struct Case {
        const SpanInfo* span;
        int captures;
        int inPhaseCaptures;
    };
    const std::vector<Case> cases = {
        {&spans()[0], 2, 2},         {&spans()[1], 2, 3},         {&spans()[2], 4, 5},
        {&wideSpans()[0], 380, 513}, {&wideSpans()[1], 190, 257}, {&wideSpans()[2], 96, 129},
        {&wideSpans()[3], 48, 65},   {&wideSpans()[4], 24, 33},   {&wideSpans()[5], 12, 17},
        {&wideSpans()[6], 6, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.span->option);
        const CapturePlan& plan = quadraturePlan(*c.span);
        EXPECT_EQ(plan.captures(), c.captures);
        if (c.span->isWide()) {
            EXPECT_LE(plan.captures(), 0.75 * (c.inPhaseCaptures - 1));
        }
        // Every bin of the trace is in a slice, and a point counted as filled after a capture
        // has all its bins in slices of the captures so far.
        for (int bin = 0; bin < kTracePoints * plan.binsPerPoint; ++bin)
            ASSERT_TRUE(covered(plan, plan.captures(), bin)) << bin;
        EXPECT_EQ(plan.pointsFilled.back(), kTracePoints);
        for (int n = 0; n < plan.captures(); ++n) {
            const int filled = plan.pointsFilled[static_cast<size_t>(n)];
            if (n > 0) {
                EXPECT_GE(filled, plan.pointsFilled[static_cast<size_t>(n - 1)]);
            }
            if (filled > 0) {
                ASSERT_TRUE(covered(plan, n + 1, filled * plan.binsPerPoint - 1)) << n;
            }
            // The LO box holds whole hertz.
            EXPECT_EQ(plan.loOffsetHz(n), std::round(plan.loOffsetHz(n))) << n;
        }
    }
}

TEST(QuadraturePlanTest, TheOffsetsOfTheStatesFollowThePlan) {
    const CapturePlan& plan24 = quadraturePlan(spans()[0]);
    // Each narrow state loads the LO of the next capture; the last the first.
    EXPECT_EQ(quadratureLoOffsetOf(10), plan24.loOffsetHz(1));
    EXPECT_EQ(quadratureLoOffsetOf(11), plan24.loOffsetHz(0));
    const CapturePlan& plan96 = quadraturePlan(spans()[2]);
    EXPECT_EQ(quadratureLoOffsetOf(42), plan96.loOffsetHz(3));
    EXPECT_EQ(quadratureLoOffsetOf(43), plan96.loOffsetHz(0));
    EXPECT_EQ(quadratureLoOffsetOf(44), 0);
    // A wide span's selection loads its first capture; its cycles load the rest themselves.
    EXPECT_EQ(quadratureLoOffsetOf(100), 21750);
    EXPECT_EQ(quadratureLoOffsetOf(101), 0);
    // The 3.07 MHz trace begins a step below its start.
    EXPECT_EQ(quadratureLoOffsetOf(400), 21750 - 24000);
    EXPECT_EQ(quadratureLoOffsetOf(5), 0);
}

// In phase, each narrow state loads the LO of the capture the next state handles; at 48000 Hz
// the captures step by 24 kHz less a bin, at another rate by 22007 Hz, and only the 48 KHz span
// takes its first capture below the LO, and only for images.
TEST(CapturePlanTest, InPhaseStatesLoadTheNextCapturesLo) {
    struct Case {
        int state;
        bool removeImage;
        bool rate48000;
        double hertz;
    };
    const Case cases[] = {
        {10, true, true, 23954},   {10, false, true, 0},      {11, true, true, 0},
        {10, true, false, 0},      {20, false, true, 23954},  {21, true, true, 47907},
        {22, true, true, 0},       {20, true, false, 0},      {21, false, false, 22007},
        {22, true, false, -22007}, {22, false, false, 0},     {40, true, true, 23954},
        {41, false, true, 47907},  {42, false, true, 71860},  {43, true, true, 95813},
        {44, true, true, 0},       {40, false, false, 0},     {41, true, false, 22007},
        {42, false, false, 44014}, {43, false, false, 66021}, {44, false, false, -22007},
        {100, true, true, 0},      {101, false, false, 0},    {5, true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "state " << c.state << " image removed "
                                          << c.removeImage << " at 48000 " << c.rate48000);
        const DdsOffset offset =
            ddsOffsetOf(c.state, {CaptureMode::InPhase, c.removeImage, c.rate48000});
        EXPECT_EQ(offset.hertz, c.hertz);
        // A folded LO turns the offsets at 48000 Hz only.
        if (c.hertz != 0) {
            EXPECT_EQ(offset.followsFold, c.rate48000);
        }
    }
}

// The in-phase captures of a narrow span fill the trace segment by segment, each after the
// capture that follows its own; a sweep's first capture fills nothing and each step its points.
TEST(CapturePlanTest, InPhaseCapturesFillTheTraceInOrder) {
    struct Case {
        const SpanInfo* span;
        bool removeImage;
        std::vector<int> pointsFilled;
    };
    const std::vector<Case> cases = {
        {&spans()[0], false, {512}},
        {&spans()[0], true, {0, 512}},
        {&spans()[1], false, {0, 256, 512}},
        {&spans()[2], true, {0, 128, 256, 384, 512}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.span->option);
        const CapturePlan& plan = capturePlan(*c.span, {CaptureMode::InPhase, c.removeImage, true});
        EXPECT_EQ(plan.pointsFilled, c.pointsFilled);
        EXPECT_EQ(plan.captures(), static_cast<int>(c.pointsFilled.size()));
        EXPECT_EQ(plan.landing, c.removeImage ? Landing::ImageMerged : Landing::Reduced);
    }
    const CapturePlan& sweep = capturePlan(wideSpans()[2], {CaptureMode::InPhase, true, true});
    ASSERT_EQ(sweep.captures(), 129);
    EXPECT_EQ(sweep.pointsFilled[0], 0);
    EXPECT_EQ(sweep.pointsFilled[1], 4);
    EXPECT_EQ(sweep.pointsFilled.back(), 512);
    // The 3.07 MHz sweep takes its second and third captures at one LO.
    EXPECT_EQ(sweep.loOffsetHz(1), 24000);
    EXPECT_EQ(sweep.loOffsetHz(2), 24000);
    EXPECT_EQ(sweep.loOffsetHz(3), 48000);
}

}  // namespace
