/*
 * Checks the running maximum and minimum of successive traces, including traces that are only
 * partly filled. Each case feeds its traces in order to a new TraceHolds and compares the first
 * points of both holds.
 */
#include "display/trace_holds.h"

#include <gtest/gtest.h>

#include <vector>

namespace velmora {
namespace {

// Traces and filled run in parallel and need the same length, as do max and min, because one index
// reads both.
struct HoldCase {
    const char* what;
    std::vector<std::vector<int16_t>> traces;  // the first points of each trace
    std::vector<int> filled;                   // the points each trace has filled
    std::vector<int16_t> max;
    std::vector<int16_t> min;
};

const HoldCase kCases[] = {
    {"one trace is both holds", {{5, 7, 9}}, {512}, {5, 7, 9}, {5, 7, 9}},
    {"each point keeps its extremes",
     {{5, 7, 9}, {6, 1, 9}, {2, 8, 3}},
     {512, 512, 512},
     {6, 8, 9},
     {2, 1, 3}},
    {"a partial trace leaves the points it has not reached",
     {{5, 7, 9}, {1, 1, 1}},
     {512, 1},
     {5, 7, 9},
     {1, 7, 9}},
    {"an unreached point starts at its first level, not at 0",
     {{5, 7, 9}, {4, 30000, 8}},
     {1, 3},
     {5, 30000, 8},
     {4, 30000, 8}},
};

TEST(TraceHolds, FollowTheTracesPointByPoint) {
    for (const HoldCase& c : kCases) {
        SCOPED_TRACE(c.what);
        TraceHolds holds;
        for (size_t t = 0; t < c.traces.size(); ++t) {
            std::vector<int16_t> live(512, 100);
            std::copy(c.traces[t].begin(), c.traces[t].end(), live.begin());
            // The second argument counts filled points from the left. With 1, the trace {1, 1, 1}
            // lowers the minimum of point 0 and leaves points 1 and 2 at 7 and 9.
            holds.update(live, c.filled[t]);
        }
        for (size_t i = 0; i < c.max.size(); ++i) {
            EXPECT_EQ(holds.max()[i], c.max[i]) << "point " << i;
            EXPECT_EQ(holds.min()[i], c.min[i]) << "point " << i;
        }
    }
}

TEST(TraceHolds, RestartForgetsEverything) {
    TraceHolds holds;
    holds.update(std::vector<int16_t>(512, 900), 512);
    holds.restart();
    // After a restart the maximum reads 0, but that 0 is no level: the next trace sets both holds
    // to 300. A kept 900 would show in max, and a 0 taken as a level would show in min.
    EXPECT_EQ(holds.max()[10], 0);
    holds.update(std::vector<int16_t>(512, 300), 512);
    EXPECT_EQ(holds.max()[10], 300);
    EXPECT_EQ(holds.min()[10], 300);
}

}  // namespace
}  // namespace velmora
