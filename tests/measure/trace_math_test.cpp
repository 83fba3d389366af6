/*
 * Checks measure::difference, which subtracts a reference trace from a live one, point by point,
 * around a zero level. Both tests start from constant traces made by flat() and alter single
 * fields. The first pins the arithmetic, the clamping and the fields carried into the result; the
 * second, the exceptions for arguments that do not fit together.
 */
#include "measure/trace_math.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using velmora::Trace;
namespace measure = velmora::measure;

Trace flat(int16_t level) {
    Trace trace;
    trace.startHz = 7e6;
    trace.hertzPerPoint = 46.875;
    trace.levels.fill(level);
    trace.hasPeak = true;
    return trace;
}

// Each point the zero level plus live less reference, within the display's range; the points
// the two share filled, the live trace's frequencies, no peak.
TEST(TraceDifference, LiveLessReferenceAboutTheZeroLevel) {
    Trace live = flat(20000);
    // 16384 + 32767 - 18000 is 31151, still in range; the live 0 at the next point gives -1616,
    // which has to clamp to 0.
    live.levels[3] = 32767;
    live.levels[4] = 0;
    Trace reference = flat(18000);
    reference.filled = 400;
    const Trace diff = measure::difference(live, reference);
    EXPECT_EQ(diff.levels[0], measure::kDifferenceZeroLevel + 2000);
    EXPECT_EQ(diff.levels[3], 31151);
    EXPECT_EQ(diff.levels[4], 0);  // -18000 below the zero level's 16384
    EXPECT_EQ(diff.filled, 400);
    EXPECT_EQ(diff.levels[400], 0);
    EXPECT_FALSE(diff.hasPeak);
    EXPECT_EQ(diff.startHz, 7e6);
    EXPECT_EQ(measure::difference(live, live, 1000).levels[100], 1000);
}

TEST(TraceDifference, RefusesTracesOfOtherFrequenciesOrScales) {
    const Trace live = flat(100);
    Trace other = flat(100);
    other.startHz = 7.1e6;
    EXPECT_THROW(measure::difference(live, other), std::invalid_argument);
    // A fresh flat() undoes the previous change, so only one field differs at each throw.
    other = flat(100);
    other.hertzPerPoint = 93.75;
    EXPECT_THROW(measure::difference(live, other), std::invalid_argument);
    other = flat(100);
    other.processing.levelsPerDb = 327.8;
    EXPECT_THROW(measure::difference(live, other), std::invalid_argument);
    EXPECT_THROW(measure::difference(live, live, -1), std::invalid_argument);
}

}  // namespace
