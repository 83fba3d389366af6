#include "measure/peak_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

#include "measure_fixture.h"

namespace {

using measuretest::binnedTrace;
using measuretest::kBinHz;
using velmora::Trace;
namespace measure = velmora::measure;

struct Hill {
    double bin;  // the top's place, between bins
    double db;   // its level
};

// Parabolas in dB (12 dB down a bin away) on a floor of -120 dB: the interpolation finds each
// top exactly.
Trace hills(const std::vector<Hill>& tops) {
    return binnedTrace(512, 0, kBinHz, 1.5, 0, [&](int b) {
        double db = -120;
        for (const Hill& h : tops)
            db = std::max(db, h.db - 12 * (b - h.bin) * (b - h.bin));
        return db;
    });
}

TEST(PeakTable, StrongestFirstAtTheirInterpolatedTops) {
    const Trace trace = hills({{100.3, -40}, {300, -20}, {305.6, -35}, {420.8, -60}, {480, -90}});
    struct Case {
        measure::PeakSearch search;
        std::vector<Hill> expected;
    };
    const Case cases[] = {
        {{10, -100, 0}, {{300, -20}, {305.6, -35}, {100.3, -40}, {420.8, -60}, {480, -90}}},
        {{3, -100, 0}, {{300, -20}, {305.6, -35}, {100.3, -40}}},
        {{10, -50, 0}, {{300, -20}, {305.6, -35}, {100.3, -40}}},
        // The peak 5.6 bins from a stronger one is left out, the next kept.
        {{10, -100, 6 * kBinHz}, {{300, -20}, {100.3, -40}, {420.8, -60}, {480, -90}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "count " << c.search.count << ", threshold " << c.search.thresholdDbfs
                     << ", separation " << c.search.minSeparationHz);
        const std::vector<measure::Peak> table = measure::peakTable(trace, c.search);
        ASSERT_EQ(table.size(), c.expected.size());
        for (size_t i = 0; i < table.size(); ++i) {
            EXPECT_NEAR(table[i].hz, c.expected[i].bin * kBinHz, 1e-3);
            EXPECT_NEAR(table[i].dbfs, c.expected[i].db, 1e-4);
            EXPECT_EQ(table[i].bin, std::lround(c.expected[i].bin));
        }
    }
}

// A flat top counts once, at its middle; a slope rising into the trace's edge is no peak.
TEST(PeakTable, FlatTopsOnceAndNoPeakAtTheEdges) {
    const Trace trace = binnedTrace(512, 0, kBinHz, 1.5, 0, [](int b) {
        if (b >= 200 && b <= 203)
            return -30.0;
        return -100.0 + b * 0.01;
    });
    const std::vector<measure::Peak> table = measure::peakTable(trace, {10, -110, 0});
    ASSERT_EQ(table.size(), 1u);
    EXPECT_DOUBLE_EQ(table[0].hz, 201.5 * kBinHz);
    EXPECT_DOUBLE_EQ(table[0].dbfs, -30);
}

TEST(PeakTable, RefusesNoCountOrANegativeSeparation) {
    const Trace trace = hills({{100, -40}});
    EXPECT_THROW(measure::peakTable(trace, {0, -100, 0}), std::invalid_argument);
    EXPECT_THROW(measure::peakTable(trace, {5, -100, -1}), std::invalid_argument);
}

}  // namespace
