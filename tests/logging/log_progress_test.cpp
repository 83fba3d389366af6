#include "logging/log_progress.h"

#include <gtest/gtest.h>

namespace velmora::logging {
namespace {

TEST(LogProgress, TimeLeftCountsDownThroughTheIntervals) {
    const struct {
        const char* what;
        PassProgress progress;
        double left;
    } cases[] = {
        // Five passes of 10 s, 5 minutes apart: half of the first done.
        {"in the first pass", {5, 0, false, 0.5, 0, 5, 300, 10}, 300 + 3 * 300 + 10 - 5},
        {"waiting after it", {5, 1, true, 0, 0, 100, 300, 10}, 300 + 3 * 300 + 10 - 100},
        // Passes longer than the interval follow each other.
        {"passes back to back", {3, 1, false, 0.25, 60, 75, 0, 60}, 45 + 60},
        {"in the last pass", {2, 1, false, 0.5, 10, 15, 300, 10}, 5},
        {"all done", {2, 2, true, 0, 10, 20, 300, 10}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(secondsLeft(c.progress).has_value());
        EXPECT_DOUBLE_EQ(*secondsLeft(c.progress), c.left);
    }
    // Nothing to measure a pass by yet.
    EXPECT_FALSE(secondsLeft({5, 0, false, 0, 0, 0, 300, std::nullopt}).has_value());
}

TEST(LogProgress, LongTimesAreInHours) {
    const std::pair<double, const char*> cases[] = {
        {42.4, "42 s"},         {303, "5 min 03 s"},        {3599.6, "1 h 00 min"},
        {86399, "23 h 59 min"}, {2 * 86400, "48 h 00 min"}, {-3, "0 s"},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(timeText(seconds), text);
}

}  // namespace
}  // namespace velmora::logging
