#include "core/quadrature_plan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using namespace velmora;

// Whether bin `bin` of the trace lies in a slice of one of the first `count` captures.
bool covered(const QuadraturePlan& plan, int count, int bin) {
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
        const QuadraturePlan& plan = quadraturePlan(*c.span);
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
    const QuadraturePlan& plan24 = quadraturePlan(spans()[0]);
    // Each narrow state loads the LO of the next capture; the last the first.
    EXPECT_EQ(quadratureLoOffsetOf(10), plan24.loOffsetHz(1));
    EXPECT_EQ(quadratureLoOffsetOf(11), plan24.loOffsetHz(0));
    const QuadraturePlan& plan96 = quadraturePlan(spans()[2]);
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

}  // namespace
