#include "logging/heatmap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "raster/color_scale.h"

namespace velmora::logging {
namespace {

// The level on the waterfall's scale that a cell's colour stands for; -1 for none.
int levelOfColor(raster::Color color) {
    raster::ColorTable table{};
    raster::buildColorScale(table, raster::kScaleBGR, 64);
    const auto it = std::find(table.begin(), table.begin() + 64, color);
    return it == table.begin() + 64 ? -1 : static_cast<int>(it - table.begin());
}

// Whether any pixel of the rectangle is the ink of the labels.
bool hasInk(const raster::Bitmap& picture, int left, int top, int right, int bottom) {
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            if (picture.pixel(x, y) == 0xE0E0E0u)
                return true;
        }
    }
    return false;
}

// Three passes of two hops each, as rtl_power writes them: eight cells a line, the levels
// rising across; the middle pass has no level in its last cell.
TEST(Heatmap, ColumnsFollowTheLevelsAndLinesFollowTheTimes) {
    std::vector<PowerRow> rows;
    for (const char* time : {"10:00:00", "10:00:10", "10:00:20"}) {
        const bool gap = std::string(time) == "10:00:10";
        rows.push_back({"2026-12-16", time, 1000000, 1004000, 1000, 16, {-80, -70, -60, -50}});
        rows.push_back({"2026-12-16",
                        time,
                        1004000,
                        1008000,
                        1000,
                        16,
                        {-40, -30, -20, gap ? std::nan("") : -10}});
    }
    const raster::Bitmap picture = renderHeatmap(rows);
    // Eight cells widened to 32 pixels each, three lines heightened to 22 pixels each.
    ASSERT_EQ(picture.width(), kHeatmapLeft + 256 + kHeatmapRight);
    ASSERT_EQ(picture.height(), kHeatmapTop + 66 + kHeatmapBottom);

    for (int line = 0; line < 3; ++line) {
        const int y = kHeatmapTop + line * 22 + 11;
        int previous = -1;
        for (int cell = 0; cell < 8; ++cell) {
            const raster::Color color = picture.pixel(kHeatmapLeft + cell * 32 + 16, y);
            if (line == 1 && cell == 7) {
                EXPECT_EQ(color, 0x000000u);
                continue;
            }
            const int level = levelOfColor(color);
            EXPECT_GT(level, previous) << "line " << line << " cell " << cell;
            previous = level;
        }
        EXPECT_EQ(levelOfColor(picture.pixel(kHeatmapLeft + 1, y)), 0);
    }
    EXPECT_EQ(levelOfColor(picture.pixel(kHeatmapLeft + 7 * 32 + 1, kHeatmapTop + 1)), 63);

    // The legend under the cells runs through the whole scale, lowest level on the left, with
    // its dB labels below it.
    const int legendY = kHeatmapTop + 66 + kHeatmapLegendGap + kHeatmapLegendHeight / 2;
    int previous = -1;
    for (int x = 0; x < 256; x += 4) {
        const int level = levelOfColor(picture.pixel(kHeatmapLeft + x, legendY));
        EXPECT_GE(level, previous) << "legend pixel " << x;
        previous = level;
    }
    EXPECT_EQ(levelOfColor(picture.pixel(kHeatmapLeft, legendY)), 0);
    EXPECT_EQ(previous, 63);
    const int labelsTop = kHeatmapTop + 66 + kHeatmapLegendGap + kHeatmapLegendHeight + 5;
    EXPECT_TRUE(hasInk(picture, kHeatmapLeft, labelsTop, picture.width(), picture.height()));
}

// Quick passes share their second: each pass, from the range's low end to its high end, is a
// line of its own.
TEST(Heatmap, EachPassIsALineWhateverItsTime) {
    std::vector<PowerRow> rows;
    for (double level : {-40.0, -30.0, -20.0, -10.0}) {
        rows.push_back({"2026-12-16", "10:00:00", 1000000, 1002000, 1000, 16, {level, level}});
        rows.push_back({"2026-12-16", "10:00:00", 1002000, 1004000, 1000, 16, {level, level}});
    }
    EXPECT_EQ(countPasses(rows), 4u);
    const raster::Bitmap picture = renderHeatmap(rows);
    ASSERT_EQ(picture.height(), kHeatmapTop + 64 + kHeatmapBottom);
    const int levels[] = {0, 21, 42, 63};
    for (int line = 0; line < 4; ++line) {
        const int y = kHeatmapTop + line * 16 + 8;
        EXPECT_EQ(levelOfColor(picture.pixel(kHeatmapLeft + 8, y)), levels[line]) << line;
        EXPECT_EQ(levelOfColor(picture.pixel(kHeatmapLeft + 255, y)), levels[line]) << line;
    }
}

// A long log keeps its picture within kHeatmapMaxLines lines: neighbouring passes share a line,
// each cell showing the highest level of its passes, as the chart keeps a point's highest bin.
TEST(Heatmap, ALongLogMergesPassesByTheirHighestLevel) {
    const size_t passes = 2 * kHeatmapMaxLines + 1;
    std::vector<PowerRow> rows(passes, {"2026-12-16", "10:00:00", 1e6, 1.004e6, 1000, 16, {}});
    for (size_t pass = 0; pass < passes; ++pass)
        rows[pass].levels = {-90, pass == 1 ? -10.0 : -90, -90, pass == passes - 1 ? -10.0 : -90};
    EXPECT_EQ(passesPerHeatmapLine(passes), 3u);
    const raster::Bitmap picture = renderHeatmap(rows);
    const int lines = static_cast<int>((passes + 2) / 3);
    ASSERT_EQ(picture.height(), kHeatmapTop + lines + kHeatmapBottom);
    const int cell = 64;  // four cells widened to 256 pixels
    EXPECT_EQ(levelOfColor(picture.pixel(kHeatmapLeft + cell + 8, kHeatmapTop)), 63);
    EXPECT_EQ(levelOfColor(picture.pixel(kHeatmapLeft + cell + 8, kHeatmapTop + 1)), 0);
    EXPECT_EQ(levelOfColor(picture.pixel(kHeatmapLeft + 3 * cell + 8, kHeatmapTop + lines - 1)),
              63);
    EXPECT_EQ(passesPerHeatmapLine(kHeatmapMaxLines), 1u);
}

// Levels and frequencies so large that a step added to them does not change them still make a
// picture, with its scale.
TEST(Heatmap, HugeNumbersStillMakeAPicture) {
    const std::vector<PowerRow> logs[] = {
        {{"2026-12-16", "10:00:00", 1e6, 1.002e6, 1000, 16, {1e16, 1e16}}},
        {{"2026-12-16", "10:00:00", 1e6, 1.002e6, 1000, 16, {1e16, 1.0000000000000002e16}}},
        {{"2026-12-16", "10:00:00", 1e20, 1.0000000000001e20, 5e6, 16, {-50, -40}}},
        {{"2026-12-16", "10:00:00", 1e6, 1.002e6, 1000, 16, {-1e308, 1e308}}},
    };
    for (const std::vector<PowerRow>& rows : logs) {
        const raster::Bitmap picture = renderHeatmap(rows);
        EXPECT_EQ(picture.height(), kHeatmapTop + 64 + kHeatmapBottom);
        EXPECT_TRUE(hasInk(picture, 0, kHeatmapTop + 64, picture.width(), picture.height()));
    }
}

// A log without a single level, or without rows, is a picture that says so, not a black box.
TEST(Heatmap, ALogWithoutLevelsSaysSo) {
    const PowerRow unmeasured{"2026-12-16",
                              "10:00:00",
                              1000000,
                              1004000,
                              1000,
                              16,
                              {std::nan(""), std::nan(""), std::nan(""), std::nan("")}};
    for (const std::vector<PowerRow>& rows : {std::vector<PowerRow>{}, {unmeasured, unmeasured}}) {
        EXPECT_EQ(hasLevels(rows), false);
        const raster::Bitmap picture = renderHeatmap(rows);
        ASSERT_EQ(picture.width(), kHeatmapLeft + 256 + kHeatmapRight);
        ASSERT_EQ(picture.height(), kHeatmapTop + 64 + kHeatmapBottom);
        EXPECT_TRUE(hasInk(picture, 0, 0, picture.width(), picture.height()));
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x)
                ASSERT_NE(picture.pixel(x, y), 0x000000u) << x << "," << y;
        }
    }
}

}  // namespace
}  // namespace velmora::logging
