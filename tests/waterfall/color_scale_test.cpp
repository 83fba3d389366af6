/*
 * Checks how a colour table is filled for a given scale and depth, and how a signed 16-bit value
 * becomes an index into that table. The table tests start from zeroed entries, or from a marker
 * value where untouched entries matter, and compare single entries with packed colours. The
 * mapping tests feed the result of levelStep, the number of values per level, into levelOf, and
 * look at the borders between levels and at both ends of the value range.
 */
#include "color_scale.h"

#include <gtest/gtest.h>

#include <array>
#include <tuple>

#include "nimbrel_dispids.h"

namespace nimbrel {
namespace {

// Red sits in the lowest byte and blue in the third, so rgb(0, 0, 255) is 0xFF0000.
raster::Color rgb(int red, int green, int blue) {
    return static_cast<raster::Color>(red | green << 8 | blue << 16);
}

// The table starts zeroed, so entries from the depth upwards read as 0; the single-level test
// relies on that.
ColorTable built(int scale, int depth) {
    ColorTable table{};
    buildColorScale(table, scale, depth);
    return table;
}

struct ScaleRow {
    int level;
    std::array<std::array<int, 3>, 7> colors;  // nbRGB ... nbR as (red, green, blue)
};

TEST(ColorScale, SixtyFourLevelsOfEveryScale) {
    // With 64 levels the first two scales turn at level 32, and each part moves by 255 * i / 32
    // rounded down: level 1 gives 7 and 255 - 7 = 248. The last three use 255 * i / 64, so level 1
    // gives 3 and 252, while the greys move by 4 * i.
    const ScaleRow rows[] = {
        {0,
         {{{255, 0, 0},
           {0, 0, 255},
           {0, 0, 0},
           {255, 255, 255},
           {0, 255, 0},
           {0, 0, 255},
           {0, 0, 255}}}},
        {1,
         {{{248, 7, 0},
           {0, 7, 248},
           {4, 4, 4},
           {251, 251, 251},
           {0, 252, 3},
           {0, 3, 252},
           {3, 0, 252}}}},
        {16,
         {{{128, 127, 0},
           {0, 127, 128},
           {64, 64, 64},
           {191, 191, 191},
           {0, 192, 63},
           {0, 63, 192},
           {63, 0, 192}}}},
        {31,
         {{{8, 247, 0},
           {0, 247, 8},
           {124, 124, 124},
           {131, 131, 131},
           {0, 132, 123},
           {0, 123, 132},
           {123, 0, 132}}}},
        {32,
         {{{0, 255, 0},
           {0, 255, 0},
           {128, 128, 128},
           {127, 127, 127},
           {0, 128, 127},
           {0, 127, 128},
           {127, 0, 128}}}},
        {48,
         {{{0, 128, 127},
           {127, 128, 0},
           {192, 192, 192},
           {63, 63, 63},
           {0, 64, 191},
           {0, 191, 64},
           {191, 0, 64}}}},
        {63,
         {{{0, 8, 247},
           {247, 8, 0},
           {252, 252, 252},
           {3, 3, 3},
           {0, 4, 251},
           {0, 251, 4},
           {251, 0, 4}}}},
    };
    for (int scale = nbRGB; scale <= nbR; ++scale) {
        const ColorTable table = built(scale, 64);
        for (const ScaleRow& row : rows) {
            // The scale number is the index, so the inner rows must stay in the order of the scale
            // constants.
            const auto& [r, g, b] = row.colors[scale];
            EXPECT_EQ(table[row.level], rgb(r, g, b))
                << "scale " << scale << " level " << row.level;
        }
    }
}

TEST(ColorScale, GreyStepsFollowTheDepth) {
    // The step is 256 / depth rounded down. Depth 100 gives 2, so its top level 99 stops at grey
    // 198 and never reaches white.
    for (const auto& [depth, step] : {std::pair{100, 2}, {256, 1}, {64, 4}}) {
        const ColorTable table = built(nbBW, depth);
        for (int i = 0; i < depth; ++i) {
            const int grey = step * i;
            ASSERT_EQ(table[i], rgb(grey, grey, grey)) << "depth " << depth << " level " << i;
        }
    }
    EXPECT_EQ(built(nbBW, 100)[99], rgb(198, 198, 198));
}

TEST(ColorScale, OnlyTheLevelsOfTheDepthAreRewritten) {
    ColorTable table;
    table.fill(0x123456);
    buildColorScale(table, nbBGR, 3);
    EXPECT_EQ(table[0], rgb(0, 0, 255));
    EXPECT_EQ(table[1], rgb(0, 255, 0));  // half = 1: the upper part starts at level 1
    EXPECT_EQ(table[2], rgb(255, 0, 0));
    EXPECT_EQ(table[3], 0x123456u);
    EXPECT_EQ(table[256], 0x123456u);
}

TEST(ColorScale, SingleLevelTakesTheStartOfEachScale) {
    const raster::Color expected[] = {rgb(255, 0, 0),     rgb(0, 0, 255), rgb(0, 0, 0),
                                      rgb(255, 255, 255), rgb(0, 255, 0), rgb(0, 0, 255),
                                      rgb(0, 0, 255)};
    for (int scale = nbRGB; scale <= nbR; ++scale) {
        const ColorTable table = built(scale, 1);
        EXPECT_EQ(table[0], expected[scale]) << "scale " << scale;
        EXPECT_EQ(table[1], 0u);
    }
}

TEST(ColorScale, UnknownScalesBuildRedGreenBlue) {
    for (int scale : {-1, 7, 300})
        EXPECT_EQ(built(scale, 64), built(nbRGB, 64));
}

TEST(LevelMapping, EdgesOfTheLevels) {
    EXPECT_EQ(levelStep(64), 512);
    EXPECT_EQ(levelOf(32767, 512), 63);
    EXPECT_EQ(levelOf(511, 512), 0);
    EXPECT_EQ(levelOf(512, 512), 1);
    EXPECT_EQ(levelOf(-5, 512), 0);
    // Division alone would give -64 here, so negative values need the clamp to level 0.
    EXPECT_EQ(levelOf(-32768, 512), 0);
    EXPECT_EQ(levelStep(3), 10922);
    EXPECT_EQ(levelOf(32767, 10922), 3);
}

// Rounding the step down lets the top value overshoot: depth 194 has the step 32768 / 194 = 168,
// and 32767 / 168 = 195 is two above its highest level 193.
TEST(LevelMapping, TheTopValueNeverReachesEntry256) {
    for (int depth = kMinColorDepth; depth <= kMaxColorDepth; ++depth)
        ASSERT_LT(levelOf(32767, levelStep(depth)), 256) << depth;
    // It may pass the depth by more than one level.
    EXPECT_EQ(levelOf(32767, levelStep(194)), 195);
    EXPECT_EQ(levelOf(32767, levelStep(256)), 255);
}

}  // namespace
}  // namespace nimbrel
