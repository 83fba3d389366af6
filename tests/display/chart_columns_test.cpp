// The trace over a display of another width, and the frequency axis's ticks.
#include "display/chart_columns.h"

#include <gtest/gtest.h>

#include "display/frequency_axis.h"

namespace velmora {
namespace {

// Runs plain one-channel points through spreadOverColumns and copies the result into a vector. The
// size comes from elementCount(), so a result with too many or too few columns fails the
// comparison as well.
std::vector<int16_t> spread(const std::vector<int16_t>& points, int width) {
    const automation::SafeArray out =
        spreadOverColumns(automation::SafeArray::ofI2(points.data(), points.size()), width);
    return {out.i2(), out.i2() + out.elementCount()};
}

// With n points over w columns, the expected values follow column * n / w rounded down. Four
// points over 6 columns give the indexes 0, 0, 1, 2, 2, 3, so the uneven widths are spread out
// rather than gathered at one end.
TEST(ChartColumns, EachPointCoversTheColumnsItSpans) {
    const std::vector<int16_t> points{1, 2, 3, 4};
    EXPECT_EQ(spread(points, 4), points);
    EXPECT_EQ(spread(points, 8), (std::vector<int16_t>{1, 1, 2, 2, 3, 3, 4, 4}));
    EXPECT_EQ(spread(points, 6), (std::vector<int16_t>{1, 1, 2, 3, 3, 4}));
    // Narrower: a column shows the highest of its points, so no peak is lost.
    EXPECT_EQ(spread({1, 9, 3, 4}, 2), (std::vector<int16_t>{9, 4}));
    // Five points do not divide evenly by 2: column 0 takes points 0 and 1, column 1 takes points
    // 2 to 4. The 9 at index 2 therefore shows in column 1 alone.
    EXPECT_EQ(spread({1, 2, 9, 4, 5}, 2), (std::vector<int16_t>{2, 9}));
}

// The channel is the first dimension and varies fastest in memory, so a column has to repeat a
// whole pair. Spreading the six values as one flat list would give 1, 1, 10, 10 and mix the
// channels.
TEST(ChartColumns, InterleavedChannelsSpreadTogether) {
    // Two channels, three points: (1,10) (2,20) (3,30).
    automation::SafeArray traces(automation::VarType::I2, {{2, 0}, {3, 0}});
    const int16_t values[] = {1, 10, 2, 20, 3, 30};
    std::copy(std::begin(values), std::end(values), traces.i2());
    const automation::SafeArray out = spreadOverColumns(traces, 6);
    ASSERT_EQ(out.bounds().front().count, 2);
    ASSERT_EQ(out.bounds().back().count, 6);
    // 2 channels x 6 columns make the 12 values read here; the asserts above keep the read within
    // the array.
    EXPECT_EQ(std::vector<int16_t>(out.i2(), out.i2() + 12),
              (std::vector<int16_t>{1, 10, 1, 10, 2, 20, 2, 20, 3, 30, 3, 30}));
}

TEST(ChartColumns, PointUnderAColumn) {
    struct Case {
        int column, width, points, point;
    };
    // The point is column * points / width rounded down, such as 1023 * 512 / 1024 = 511. Columns
    // outside the chart go to the nearest end: -4 reads point 0 and 5000 reads point 511.
    for (const Case& c : {Case{0, 512, 512, 0}, Case{511, 512, 512, 511},
                          Case{1023, 1024, 512, 511}, Case{1, 1024, 512, 0}, Case{2, 1024, 512, 1},
                          Case{-4, 1320, 512, 0}, Case{5000, 1320, 512, 511}}) {
        EXPECT_EQ(pointOfColumn(c.column, c.width, c.points), c.point)
            << c.column << " of " << c.width;
    }
}

// Labels as wide as a fixed font of 7 pixels a character.
std::vector<AxisTick> ticks(double startHz, double endHz, int width) {
    return frequencyTicks(startHz, endHz, width, [](const std::string& text) {
        return static_cast<int>(text.size()) * 7;
    });
}

TEST(FrequencyAxis, RoundLabelsInTheUnitOfTheFrequencies) {
    struct Case {
        double startHz, endHz;
        int width;
        const char* first;
        const char* second;
    };
    // The expected step is a round one whose labels fit. 24 kHz over 512 pixels puts 5 kHz at
    // about 107 pixels, while 2 kHz would give 43, less than the 63 pixels of "7.000 MHz". Over
    // 1320 pixels 2 kHz gets 110 and fits. A start between steps, such as 7005782, has its first
    // tick at the next multiple, 7.006 MHz.
    for (const Case& c : {
             Case{7000000, 7024000, 512, "7.000 MHz", "7.005 MHz"},
             Case{7000000, 7024000, 1320, "7.000 MHz", "7.002 MHz"},
             Case{7005782, 7029782, 1320, "7.006 MHz", "7.008 MHz"},
             Case{100000000, 112200000, 512, "100 MHz", "102 MHz"},
             Case{500, 24500, 512, "5 kHz", "10 kHz"},
             Case{0, 900, 512, "0 Hz", "100 Hz"},
         }) {
        const std::vector<AxisTick> t = ticks(c.startHz, c.endHz, c.width);
        // Must stop the test here, as both t[0] and t[1] are read below.
        ASSERT_GE(t.size(), 2u) << c.first;
        EXPECT_EQ(t[0].label, c.first);
        EXPECT_EQ(t[1].label, c.second);
    }
}

TEST(FrequencyAxis, TicksSitAtTheirFrequenciesAndLabelsDoNotCrowd) {
    for (const int width : {512, 1024, 1320, 3840}) {
        for (const double span : {24000.0, 48000.0, 96000.0, 192000.0, 1.53e6, 12.2e6}) {
            const double start = 7012345;
            const std::vector<AxisTick> t = ticks(start, start + span, width);
            ASSERT_GE(t.size(), 3u) << span << " over " << width;
            for (size_t i = 1; i < t.size(); ++i) {
                // The distance between neighbouring ticks is compared with the width of the
                // right-hand label.
                EXPECT_GE(t[i].x - t[i - 1].x, static_cast<int>(t[i].label.size()) * 7)
                    << t[i].label;
            }
            EXPECT_GE(t.front().x, 0);
            EXPECT_LE(t.back().x, width);
        }
    }
    // A span of zero hertz or a chart of zero width has no scale to place ticks on, so the list is
    // empty.
    EXPECT_TRUE(ticks(7000000, 7000000, 512).empty());
    EXPECT_TRUE(ticks(7000000, 7024000, 0).empty());
}

}  // namespace
}  // namespace velmora
