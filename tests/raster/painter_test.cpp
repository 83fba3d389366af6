/*
 * Draws lines, rectangles, fills and dotted lines on small bitmaps and compares the result, as
 * rows of text, with expected pictures. One-pixel lines are checked against a separate exact
 * computation, and later tests build on that path: a wide line stamps a brush along it, and an
 * inverted line must change the same pixels that a drawn line covers. Lines leave out their end
 * point; rectangles and dotted lines leave out their end coordinate. Many cases reach INT_MIN or
 * INT_MAX, because clipping must neither overflow nor shift the visible pixels.
 */
#include "raster/painter.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "picture.h"

namespace raster {
namespace {

using testing::allOpaque;
using testing::picture;
using Picture = std::vector<std::string>;

constexpr Color kInk = 0x000000;
constexpr Color kPaper = 0xFFFFFF;

struct Segment {
    int x1;
    int y1;
    int x2;
    int y2;
};

std::ostream& operator<<(std::ostream& out, const Segment& s) {
    return out << "(" << s.x1 << "," << s.y1 << ")-(" << s.x2 << "," << s.y2 << ")";
}

// Draws one segment on fresh paper and returns it as text. The opacity check here covers each test
// that draws through this helper.
Picture drawn(int width, int height, const Segment& s, int penWidth = 1) {
    Bitmap bitmap(width, height, kPaper);
    Painter painter(bitmap);
    painter.setPen({kInk, penWidth});
    painter.line(s.x1, s.y1, s.x2, s.y2);
    EXPECT_TRUE(allOpaque(bitmap));
    return picture(bitmap, kInk);
}

// Rounds the quotient down, where C++ division cuts toward zero: for -2 / 8 the plain quotient is
// 0, but the remainder is not zero and the signs differ, so the result is -1.
__int128 floorDiv(__int128 a, __int128 b) {
    const __int128 q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// The one-pixel line by its definition: one pixel per step along the longer axis, from the
// first point up to but not including the second; across, the ideal line's position rounded
// to the nearest pixel, a position exactly halfway going to the smaller coordinate.
void expectIdealLine(const Segment& s, int width, int height) {
    const Picture actual = drawn(width, height, s);
    // Widened before subtracting, since INT_MAX - INT_MIN is 4294967295 and does not fit an int.
    const int64_t dx = int64_t{s.x2} - s.x1;
    const int64_t dy = int64_t{s.y2} - s.y1;
    // An exact diagonal counts as running along x.
    const bool alongX = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
    Picture expected(height, std::string(width, '.'));
    const int majorSize = alongX ? width : height;
    const int64_t major1 = alongX ? s.x1 : s.y1;
    const int64_t minor1 = alongX ? s.y1 : s.x1;
    const int64_t dMajor = alongX ? dx : dy;
    const int64_t dMinor = alongX ? dy : dx;
    // Walks the bitmap's own columns or rows instead of the line's steps, so a line of four
    // billion steps costs no more than a short one. dMajor is the longer extent, so zero means
    // both points coincide and nothing is expected.
    for (int m = 0; m < majorSize && dMajor != 0; ++m) {
        // The distance from the first point in the direction of travel. A negative step lies
        // before the start, and the step equal to the length is the end point, which is left out.
        const int64_t step = dMajor > 0 ? m - major1 : major1 - m;
        if (step < 0 || step >= (dMajor > 0 ? dMajor : -dMajor)) {
            continue;
        }
        // Nearest to minor1 + step * dMinor / |dMajor|, halves down: ceil(position - 1/2).
        const __int128 twice = 2 * static_cast<__int128>(step) * dMinor;
        // Both factors of the product above can approach 2^32, so twice that product can need more
        // than 64 bits.
        const __int128 den = 2 * static_cast<__int128>(dMajor > 0 ? dMajor : -dMajor);
        // For (0,0)-(4,1) den is 8. At step 2 twice is 4, floorDiv(0, 8) is 0 and v stays 0, so
        // the halfway position goes to the smaller row. At step 3 twice is 6, floorDiv(-2, 8) is
        // -1 and v is 1.
        const __int128 v = minor1 - floorDiv(den / 2 - twice, den);
        const int64_t x = alongX ? m : static_cast<int64_t>(v);
        const int64_t y = alongX ? static_cast<int64_t>(v) : m;
        if (x >= 0 && x < width && y >= 0 && y < height) {
            expected[y][x] = '#';
        }
    }
    EXPECT_EQ(actual, expected) << s;
}

TEST(Line, EveryDirectionFromSeveralStartsMatchesTheIdealLine) {
    // The starts are an inner pixel, two opposite corners and a point outside. The ends run past
    // all four edges of the 8 by 6 bitmap, so the lines cover each direction, zero length, and
    // clipping at either end.
    for (const auto& [x1, y1] : {std::pair{4, 3}, {0, 0}, {7, 5}, {-3, 8}}) {
        for (int y2 = -4; y2 <= 10; ++y2) {
            for (int x2 = -4; x2 <= 12; ++x2) {
                expectIdealLine({x1, y1, x2, y2}, 8, 6);
            }
        }
    }
}

TEST(Line, HugeCoordinatesKeepExactPixelsInside) {
    // Few of these lines' pixels are visible, yet those must be exact: an error in the slope that
    // is tiny per step would grow over billions of steps to whole pixels.
    const Segment cases[] = {
        {INT_MIN, INT_MIN, INT_MAX, INT_MAX},
        {INT_MAX, INT_MAX, INT_MIN, INT_MIN},
        {INT_MIN, INT_MAX, INT_MAX, INT_MIN},
        {INT_MIN, 3, INT_MAX, 4},
        {INT_MAX, 4, INT_MIN, 3},
        {3, INT_MIN, 5, INT_MAX},
        {5, INT_MAX, 2, INT_MIN},
        {-1000000, -999999, 1000000, 1000003},
        {2, 2, INT_MAX, 3},
        {INT_MIN, 2, 6, 5},
        {0, INT_MIN / 2, 7, INT_MAX / 2},
        {INT_MIN, INT_MIN, INT_MIN, INT_MAX},
        {-2147483000, -2147483000 + 2, 2147483000, 2147483000 - 9},
    };
    for (const Segment& s : cases) {
        expectIdealLine(s, 8, 6);
    }
}

TEST(Line, HalfwayPositionsGoToTheSmallerCoordinateBothWays) {
    // The ideal line is at height 0.5 when x is 2, and both directions put that pixel in row 0.
    // The pictures still differ at the ends, because each direction leaves out its own last point.
    EXPECT_EQ(drawn(6, 3, {0, 0, 4, 1}), (Picture{
                                             "###...",
                                             "...#..",
                                             "......",
                                         }));
    EXPECT_EQ(drawn(6, 3, {4, 1, 0, 0}), (Picture{
                                             ".##...",
                                             "...##.",
                                             "......",
                                         }));
}

TEST(Line, PolylineJoinsAtThePenPosition) {
    Bitmap bitmap(6, 5, kPaper);
    Painter painter(bitmap);
    // No pen is set, so this also shows that the default pen draws one pixel wide in kInk. The
    // first segment leaves out the corner (3,0) and the second begins with it, so the corner has
    // no gap, while the final point (3,3) stays undrawn.
    painter.moveTo(0, 0);
    painter.lineTo(3, 0);
    painter.lineTo(3, 3);
    EXPECT_EQ(painter.position().x, 3);
    EXPECT_EQ(painter.position().y, 3);
    EXPECT_EQ(picture(bitmap, kInk), (Picture{
                                         "####..",
                                         "...#..",
                                         "...#..",
                                         "......",
                                         "......",
                                     }));
}

TEST(Line, ZeroLengthDrawsNothingAtAnyWidth) {
    // A path without pixels stamps no brush, so even width 5 leaves no dot.
    for (const int width : {1, 5}) {
        EXPECT_EQ(drawn(6, 5, {2, 2, 2, 2}, width), Picture(5, "......"));
    }
}

struct WideCase {
    Segment segment;
    int width;
    Picture expected;
};

TEST(WideLine, StampsTheRoundBrushOnEachPathPixel) {
    // The brush covers width / 2 pixels left of and above the path pixel, and the rest from that
    // pixel on. Width 2 thus reaches one pixel left and up and none right or down. Widths 2 and 3
    // are full squares; from 4 on the corners are missing. In the width 5 case the path is the
    // single pixel (3,2), so its picture is the brush itself.
    const WideCase cases[] = {
        {{1, 1, 6, 1}, 3, {"#######.", "#######.", "#######.", "........", "........", "........"}},
        {{1, 1, 5, 4}, 3, {"###.....", "#####...", "######..", ".#####..", "...###..", "........"}},
        {{2, 2, 5, 2}, 2, {"........", ".####...", ".####...", "........", "........", "........"}},
        {{3, 2, 4, 2}, 5, {"..###...", ".#####..", ".#####..", ".#####..", "..###...", "........"}},
        {{3, 1, 3, 3}, 6, {"######..", "######..", "######..", "######..", ".####...", "........"}},
        {{6, 5, 2, 5}, 4, {"........", "........", "........", "..#####.", ".#######", ".#######"}},
    };
    for (const WideCase& c : cases) {
        EXPECT_EQ(drawn(8, 6, c.segment, c.width), c.expected) << c.segment << " width " << c.width;
    }
}

TEST(WideLine, WidthsOutsideOneToThirtyAreClamped) {
    // Starts left of the bitmap and ends just past its right edge, so the clamped widths are
    // compared on a clipped line.
    const Segment s{-20, 10, 40, 3};
    EXPECT_EQ(drawn(40, 30, s, 0), drawn(40, 30, s, 1));
    EXPECT_EQ(drawn(40, 30, s, -7), drawn(40, 30, s, 1));
    EXPECT_EQ(drawn(40, 30, s, 31), drawn(40, 30, s, 30));
    EXPECT_EQ(drawn(40, 30, s, INT_MAX), drawn(40, 30, s, 30));
}

TEST(WideLine, FarEndpointsDrawWhatANearbyStartOnThePathDraws) {
    // Each far segment runs through the near start point, so inside the bitmap both agree.
    const std::pair<Segment, Segment> cases[] = {
        {{INT_MIN, 2, 5, 2}, {-100, 2, 5, 2}},
        {{3, INT_MAX, 3, 2}, {3, 1000, 3, 2}},
        {{-1000000, -1000000, 6, 6}, {-50, -50, 6, 6}},
        {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {-60, -60, 60, 60}},
        {{2, 3, INT_MAX, 3}, {2, 3, 80, 3}},
    };
    // The paths are horizontal, vertical or exactly diagonal, so moving an end point along them
    // changes no rounding. Where the end points differ, the near ones lie at least 50 pixels
    // outside, farther than even the width 30 brush reaches, so the place where the path begins or
    // ends cannot show.
    for (const int width : {2, 5, 30}) {
        for (const auto& [far, near] : cases) {
            EXPECT_EQ(drawn(8, 6, far, width), drawn(8, 6, near, width))
                << far << " width " << width;
        }
    }
}

// Draws with a pen and a brush of different colours, so that a picture tells outline from filling.
class RectangleTest : public ::testing::Test {
  protected:
    static constexpr Color kPen = 0x0000FF;
    static constexpr Color kBrush = 0x00FF00;

    // 'p' for pen, 'b' for brush, '.' for untouched.
    Picture draw(const Rect& r, int penWidth = 1) {
        Bitmap bitmap(8, 6, kPaper);
        Painter painter(bitmap);
        painter.setPen({kPen, penWidth});
        painter.setBrush({kBrush});
        painter.rectangle(r);
        EXPECT_TRUE(allOpaque(bitmap));
        // This call only supplies rows of the right size; the loops below replace each character.
        Picture rows = picture(bitmap, kPen);
        for (int y = 0; y < bitmap.height(); ++y) {
            for (int x = 0; x < bitmap.width(); ++x) {
                rows[y][x] = bitmap.pixel(x, y) == kPen     ? 'p'
                             : bitmap.pixel(x, y) == kBrush ? 'b'
                                                            : '.';
            }
        }
        return rows;
    }
};

TEST_F(RectangleTest, OutlinesTheLastColumnAndRowInsideAndFillsTheRest) {
    // Right 6 and bottom 5 are outside the rectangle, so the outline's last column is 5 and its
    // last row is 4.
    EXPECT_EQ(draw({1, 1, 6, 5}), (Picture{
                                      "........",
                                      ".ppppp..",
                                      ".pbbbp..",
                                      ".pbbbp..",
                                      ".ppppp..",
                                      "........",
                                  }));
    // A wide outline also stays inside the rectangle: the two-pixel pen covers columns 0 and 1 on
    // the left, and 6 and 7 on the right.
    EXPECT_EQ(draw({0, 0, 8, 6}, 2), (Picture{
                                         "pppppppp",
                                         "pppppppp",
                                         "ppbbbbpp",
                                         "ppbbbbpp",
                                         "pppppppp",
                                         "pppppppp",
                                     }));
    // Two columns wide, so the left and right outlines meet and no room is left for the brush.
    EXPECT_EQ(draw({2, 1, 4, 4}), (Picture{
                                      "........",
                                      "..pp....",
                                      "..pp....",
                                      "..pp....",
                                      "........",
                                      "........",
                                  }));
}

TEST_F(RectangleTest, OneLargerThanTheBitmapLeavesTheTopRowAndLeftColumnInPenColour) {
    // The right outline would be column 8 and the bottom one row 6, both just outside the bitmap,
    // so the filling runs up to those edges.
    EXPECT_EQ(draw({0, 0, 9, 7}), (Picture{
                                      "pppppppp",
                                      "pbbbbbbb",
                                      "pbbbbbbb",
                                      "pbbbbbbb",
                                      "pbbbbbbb",
                                      "pbbbbbbb",
                                  }));
}

TEST_F(RectangleTest, EmptyInvertedAndFarRectanglesClip) {
    const Picture blank(6, "........");
    // Inverted rectangles are not turned round; they draw nothing, just like empty ones. The last
    // two are proper rectangles that lie wholly beside the bitmap.
    for (const Rect& r : {Rect{2, 2, 2, 5}, Rect{5, 1, 3, 4}, Rect{1, 4, 6, 2},
                          Rect{INT_MAX, INT_MAX, INT_MIN, INT_MIN},
                          Rect{INT_MAX - 1, 0, INT_MAX, 6}, Rect{INT_MIN, INT_MIN, -1, 6}}) {
        EXPECT_EQ(draw(r), blank) << r.left << "," << r.top << "," << r.right << "," << r.bottom;
    }
    for (const int width : {1, 30}) {
        // The outline is far outside even at the widest pen, so the filling alone is visible.
        EXPECT_EQ(draw({INT_MIN, INT_MIN, INT_MAX, INT_MAX}, width), Picture(6, "bbbbbbbb"));
    }
}

TEST(FillRect, FillsTheClippedAreaWithoutOutline) {
    Bitmap bitmap(8, 6, kPaper);
    Painter painter(bitmap);
    painter.fillRect({-3, 2, 3, INT_MAX}, kInk);
    // Left is greater than right and top greater than bottom, so this call must add nothing to the
    // picture.
    painter.fillRect({7, 5, 6, 0}, kInk);
    EXPECT_EQ(picture(bitmap, kInk), (Picture{
                                         "........",
                                         "........",
                                         "###.....",
                                         "###.....",
                                         "###.....",
                                         "###.....",
                                     }));
    EXPECT_TRUE(allOpaque(bitmap));
}

// One case serves both directions: `line` is the row for a dotted row and the column for a dotted
// column, and the expected text runs along it.
struct DotCase {
    int line;
    int from;
    int end;
    const char* expected;  // along the line, 8 pixels
};

TEST(Dotted, RowsAndColumnsSetEverySecondPixelBelowTheEnd) {
    // The dots count from `from`, even when it is outside: from -3 they fall on -3, -1, 1 and so
    // on, hence on odd pixels, while INT_MIN is even and gives 0, 2, 4, 6. An end at or before the
    // start gives nothing.
    const DotCase cases[] = {
        {1, 1, 7, ".#.#.#.."},           {1, 0, 8, "#.#.#.#."},   {1, -3, 8, ".#.#.#.#"},
        {1, -4, 3, "#.#....."},          {1, 5, 100, ".....#.#"}, {1, INT_MIN, INT_MAX, "#.#.#.#."},
        {1, INT_MIN + 1, 6, ".#.#.#.."}, {1, 3, 3, "........"},   {1, 6, 2, "........"},
        {-1, 0, 8, "........"},          {8, 0, 8, "........"},   {INT_MIN, 0, 8, "........"},
    };
    for (const DotCase& c : cases) {
        Bitmap rows(8, 8, kPaper);
        Painter(rows).dottedRow(c.line, c.from, c.end, kInk);
        Bitmap columns(8, 8, kPaper);
        Painter(columns).dottedColumn(c.line, c.from, c.end, kInk);
        Picture expectedRows(8, "........");
        Picture expectedColumns(8, "........");
        for (int i = 0; i < 8; ++i) {
            // `line` is used as an index only where a dot is expected, so a case whose line is
            // outside the bitmap must have a blank pattern.
            if (c.expected[i] == '#') {
                expectedRows[c.line][i] = '#';
                expectedColumns[i][c.line] = '#';
            }
        }
        EXPECT_EQ(picture(rows, kInk), expectedRows) << c.line << " " << c.from << " " << c.end;
        EXPECT_EQ(picture(columns, kInk), expectedColumns)
            << c.line << " " << c.from << " " << c.end;
    }
}

TEST(InvertLine, InvertsExactlyTheLinePixelsAndTwiceRestores) {
    Bitmap original(8, 6);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 8; ++x) {
            // Each pixel gets its own colour, so a misplaced write shows. 0x102030 is 16 times
            // 0x010203, which makes the value 0x010203 * (16 * (x + 1) + y), different for each
            // pixel while y is below 16.
            original.setPixel(x, y, 0x102030u * (x + 1) + 0x010203u * y);
        }
    }
    const Segment cases[] = {{0, 3, 8, 3},
                             {4, 0, 4, 6},
                             {0, 0, 7, 5},
                             {7, 5, 0, 0},
                             {6, 0, 1, 5},
                             {2, 5, 3, 0},
                             {0, 3, 0, 3},
                             {INT_MIN, 0, INT_MAX, 5},
                             {INT_MAX, INT_MIN, 2, 2}};
    for (const Segment& s : cases) {
        // The same segment drawn with a one-pixel pen tells which pixels must be inverted.
        const Picture path = drawn(8, 6, s);
        Bitmap bitmap = original;
        Painter painter(bitmap);
        painter.invertLine(s.x1, s.y1, s.x2, s.y2);
        for (int y = 0; y < 6; ++y) {
            for (int x = 0; x < 8; ++x) {
                const Color before = original.pixel(x, y);
                ASSERT_EQ(bitmap.pixel(x, y), path[y][x] == '#' ? before ^ 0xFFFFFF : before)
                    << s << " at " << x << "," << y;
            }
        }
        EXPECT_TRUE(allOpaque(bitmap));
        painter.invertLine(s.x1, s.y1, s.x2, s.y2);
        for (int y = 0; y < 6; ++y) {
            // Compares the stored 32-bit words, so the high byte must be restored along with the
            // colour.
            EXPECT_EQ(0, std::memcmp(bitmap.row(y), original.row(y), 8 * sizeof(uint32_t))) << s;
        }
    }
}

}  // namespace
}  // namespace raster
