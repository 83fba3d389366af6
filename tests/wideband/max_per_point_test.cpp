/*
 * Checks the reduction of a row of bin levels to a chosen number of points, where the caller sizes
 * the output and each point takes the highest level of its bins, or repeats a bin when points
 * outnumber bins.
 */
#include "wideband/max_per_point.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

using velmora::wideband::maxPerPoint;

TEST(MaxPerPoint, EachPointKeepsTheHighestBinItCovers) {
    struct Case {
        const char* name;
        std::vector<float> levels;
        size_t points;
        std::vector<float> expected;
    };
    const std::vector<Case> cases = {
        {"as many points as bins", {-9, -3, -7, -1}, 4, {-9, -3, -7, -1}},
        {"two bins a point", {-9, -3, -7, -1, -5, -6}, 3, {-3, -1, -5}},
        // 8 bins on 3 points: bins 0-1, 2-4, 5-7.
        {"uneven shares", {-90, -80, -70, -60, -50, -40, -30, -20}, 3, {-80, -50, -20}},
        // Carriers in the bins either side of both joints: each counts in its own point only.
        {"narrow carriers at the joints",
         {-99, -10, -20, -99, -30, -15, -99, -99},
         3,
         {-10, -20, -15}},
        {"a carrier under one point of many",
         {-99, -99, -99, -99, -99, -99, -99, -5},
         2,
         {-99, -5}},
        {"one point", {-40, -2, -30}, 1, {-2}},
        // 3 bins on 7 points: point p takes bin floor(3p / 7).
        {"more points than bins", {-9, -3, -7}, 7, {-9, -9, -9, -3, -3, -7, -7}},
        {"one bin", {-12}, 4, {-12, -12, -12, -12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fill of 1 is above every level in the table, so a point left unwritten, or a maximum
        // that starts from the old content, fails the comparison.
        std::vector<float> points(c.points, 1.0f);
        maxPerPoint(c.levels, points);
        // Exact equality works because levels are picked, not computed.
        EXPECT_EQ(points, c.expected);
    }
}

TEST(MaxPerPoint, RejectsEmptySpans) {
    // The other span holds one element, so only the empty one can cause the throw.
    std::vector<float> none, one(1);
    EXPECT_THROW(maxPerPoint(none, one), std::invalid_argument);
    EXPECT_THROW(maxPerPoint(one, none), std::invalid_argument);
}

}  // namespace
