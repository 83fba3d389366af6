/*
 * Measures and draws short strings and checks the pixels against the measured size. Drawing takes
 * the top left corner of the box that measureText describes, so the two must agree. Glyph shapes
 * depend on the installed font, so the tests check bounds, colours and proportions instead of
 * fixed pictures, and they need a monospace font on the machine.
 */
#include <gtest/gtest.h>

#include <climits>

#include "picture.h"
#include "raster/painter.h"

namespace raster {
namespace {

constexpr Color kText = 0x0000C0;
constexpr Color kBackground = 0x203040;

TEST(Text, InkStaysInsideTheMeasuredBoxAndTheBackgroundShowsThrough) {
    for (const char* text : {"Hello, world", "gjpqy_|[]()", "RWM@#%&", "-50.00 dB", "\xC2\xB5V"}) {
        const TextSize size = measureText(text);
        ASSERT_GT(size.width, 0) << text;
        ASSERT_GT(size.height, 0) << text;
        constexpr int kMargin = 5;
        // The margin leaves room on all four sides for ink outside the box to be seen; without it
        // the bitmap's edge would clip such ink away.
        Bitmap bitmap(size.width + 2 * kMargin, size.height + 2 * kMargin, kBackground);
        Painter(bitmap).text(kMargin, kMargin, text, kText);
        int inked = 0;
        for (int y = 0; y < bitmap.height(); ++y) {
            for (int x = 0; x < bitmap.width(); ++x) {
                const Color p = bitmap.pixel(x, y);
                // Text is drawn without blended edge pixels, so no third colour may appear.
                ASSERT_TRUE(p == kText || p == kBackground) << text << " at " << x << "," << y;
                const bool inside = x >= kMargin && x < kMargin + size.width && y >= kMargin &&
                                    y < kMargin + size.height;
                if (p == kText) {
                    ASSERT_TRUE(inside) << text << " draws outside its box at " << x << "," << y;
                    ++inked;
                }
            }
        }
        EXPECT_GT(inked, 10) << text;
        EXPECT_TRUE(testing::allOpaque(bitmap));
    }
}

TEST(Text, FontIsMonospacedWithOneHeight) {
    const TextSize one = measureText("i");
    EXPECT_EQ(measureText("iiiiii").width, 6 * one.width);
    EXPECT_EQ(measureText("WWWWWW").width, measureText("iiiiii").width);
    EXPECT_EQ(measureText("WWWWWW").height, one.height);
    EXPECT_EQ(measureText("").width, 0);
    // Empty text has no width but keeps the line height.
    EXPECT_EQ(measureText("").height, one.height);
    // Legible size: a caption line of a chart, neither tiny nor huge.
    EXPECT_GE(one.height, 12);
    EXPECT_LE(one.height, 20);
}

TEST(Text, ClipsAtTheEdgesForAnyPosition) {
    const TextSize size = measureText("Clip");
    // Adding the text's size to INT_MAX does not fit an int, so clipping must not depend on that
    // sum.
    for (const auto& [x, y] : {std::pair{-size.width / 2, -size.height / 2},
                               {10, 5},
                               {INT_MIN, INT_MIN},
                               {INT_MAX, INT_MAX},
                               {INT_MIN, 0},
                               {0, INT_MAX}}) {
        Bitmap bitmap(12, 8, kBackground);
        Painter(bitmap).text(x, y, "Clip", kText);
        EXPECT_TRUE(testing::allOpaque(bitmap));
    }
    // Half of the text shows when it starts half outside.
    Bitmap bitmap(size.width, size.height, kBackground);
    Painter(bitmap).text(-size.width / 2, 0, "Clip", kText);
    int inked = 0;
    for (int y = 0; y < bitmap.height(); ++y) {
        for (int x = 0; x < bitmap.width(); ++x) {
            inked += bitmap.pixel(x, y) == kText ? 1 : 0;
        }
    }
    EXPECT_GT(inked, 0);
}

TEST(Text, MalformedUtf8StillDrawsOneCellPerByte) {
    const TextSize cell = measureText("a");
    // A lead byte without its continuation takes one cell. Below, "a" and the two bytes of an
    // unfinished sequence make three.
    EXPECT_EQ(measureText("\xC3").width, cell.width);
    EXPECT_EQ(measureText("a\xE2\x82").width, 3 * cell.width);
    EXPECT_EQ(measureText("\xE2\x82\xAC").width, cell.width);  // a whole sequence is one cell
}

}  // namespace
}  // namespace raster
