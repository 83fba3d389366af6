/*
 * Tests the bitmap's pixel storage and the operations that move or combine blocks of pixels: copy,
 * andCopy, blend and scroll. Bitmaps filled by patterned() go through an operation, and every
 * resulting pixel is compared with a value worked out separately from an untouched original. The
 * block operations share checkBlockOperation, which takes the operation and a rule for one pair of
 * pixels, so clipping is tested alike for each. Extreme offsets and rectangles check that
 * coordinate arithmetic does not overflow, and allOpaque that the high byte survives.
 */
#include "raster/bitmap.h"

#include <gtest/gtest.h>

#include <climits>

#include "picture.h"

namespace raster {
namespace {

using testing::allOpaque;

// Every pixel different, so a pixel taken from the wrong place shows.
Bitmap patterned(int width, int height, uint32_t salt) {
    Bitmap bitmap(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The low byte alone tells the columns apart: for x from 0 to 7, x * 37 + 5 runs 5,
            // 42, 79 up to 227, then 264, which leaves 8 and carries one bit into the row's byte.
            // The salt sets the high byte, so source and destination pixels differ too.
            bitmap.setPixel(x, y, (salt << 16) ^ (static_cast<uint32_t>(y) << 8) ^ (x * 37u + 5));
        }
    }
    return bitmap;
}

TEST(Bitmap, StoresOpaquePixelsAndHandsBackColours) {
    Bitmap bitmap(8, 6);
    EXPECT_EQ(bitmap.pixel(7, 5), 0xFFFFFFu);
    EXPECT_EQ(bitmap.data()[0], 0xFFFFFFFFu);

    // The high byte of a colour is not part of it; stored, red and blue trade places, as a
    // 32-bit RGB picture of the windowing system holds them.
    bitmap.setPixel(2, 3, 0xAB123456);
    // 0xAB is dropped and 0xFF takes its place, while 0x12 and 0x56 swap ends.
    EXPECT_EQ(bitmap.row(3)[2], 0xFF563412u);
    EXPECT_EQ(bitmap.pixel(2, 3), 0x123456u);

    bitmap.fill(0x000000);
    EXPECT_EQ(bitmap.pixel(2, 3), 0u);
    EXPECT_TRUE(allOpaque(bitmap));
}

TEST(Bitmap, OutOfRangeReadsGiveZeroAndWritesAreIgnored) {
    Bitmap bitmap(8, 6, 0x112233);
    const Bitmap before = bitmap;
    for (const auto& [x, y] :
         {std::pair{-1, 0}, {0, -1}, {8, 0}, {0, 6}, {INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}}) {
        EXPECT_EQ(bitmap.pixel(x, y), 0u) << x << "," << y;
        // Black differs from the 0x112233 fill, so a write that landed inside the bitmap would
        // turn a '#' into '.' in the picture compared below.
        bitmap.setPixel(x, y, 0);
    }
    EXPECT_EQ(testing::picture(bitmap, 0x112233), testing::picture(before, 0x112233));
}

TEST(Bitmap, ResizeReplacesContentsAndNonPositiveSizesGiveANullBitmap) {
    Bitmap bitmap(4, 4, 0);
    bitmap.resize(3, 2, 0x00FF00);
    EXPECT_EQ(bitmap.width(), 3);
    EXPECT_EQ(bitmap.height(), 2);
    EXPECT_EQ(bitmap.pixel(2, 1), 0x00FF00u);

    for (const auto& [w, h] : {std::pair{0, 5}, {5, 0}, {-3, 4}, {4, -3}}) {
        const Bitmap empty(w, h);
        EXPECT_TRUE(empty.isNull());
        // Both dimensions must read 0 even when only one was non-positive: 0 by 5 does not keep
        // its height of 5.
        EXPECT_EQ(empty.width(), 0);
        EXPECT_EQ(empty.height(), 0);
    }
}

// dx, dy is where the top left corner of from lands in the destination; the right and bottom edges
// of from are exclusive.
struct BlockCase {
    int dx;
    int dy;
    Rect from;
};

// dst, dx, dy, src, from -> the operation; and what it makes of one pair of pixels.
using BlockOp = void (*)(Bitmap&, int, int, const Bitmap&, const Rect&);
using PixelRule = Color (*)(Color source, Color destination);

// Recomputes the clipping pixel by pixel: each destination pixel is traced back to the source
// pixel that would land on it, and must follow the rule if that one exists and keep its old value
// if not.
void checkBlockOperation(BlockOp op, PixelRule rule) {
    const BlockCase cases[] = {
        {0, 0, {0, 0, 8, 6}},
        {2, 1, {0, 0, 8, 6}},
        {-3, -2, {0, 0, 8, 6}},
        {1, 1, {-2, -3, 4, 3}},
        {5, 4, {6, 4, 20, 20}},
        {0, 0, {3, 2, 3, 5}},  // empty
        {0, 0, {5, 4, 2, 1}},  // inverted
        {INT_MIN, INT_MIN, {0, 0, 8, 6}},
        {INT_MAX, INT_MAX, {0, 0, 8, 6}},
        {0, 0, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}},
        {INT_MIN, INT_MIN, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}},
        {INT_MAX, 0, {INT_MAX - 1, 0, INT_MAX, 6}},
    };
    const Bitmap src = patterned(8, 6, 0x3C);
    // Smaller than the source in both directions, so even the unshifted full copy has to be
    // clipped to the destination.
    const Bitmap original = patterned(7, 5, 0xA5);
    for (const BlockCase& c : cases) {
        Bitmap dst = original;
        op(dst, c.dx, c.dy, src, c.from);
        for (int y = 0; y < dst.height(); ++y) {
            for (int x = 0; x < dst.width(); ++x) {
                // 64 bits, because x - INT_MIN overflows an int. With dx 1 and from.left -2, x = 3
                // maps to source column 0, while x = 1 maps to -2 and stays unchanged: clipping at
                // the source's edge must not shift the rest of the block.
                const int64_t sx = int64_t{x} - c.dx + c.from.left;
                const int64_t sy = int64_t{y} - c.dy + c.from.top;
                const bool covered = sx >= c.from.left && sx < c.from.right && sy >= c.from.top &&
                                     sy < c.from.bottom && sx >= 0 && sx < src.width() && sy >= 0 &&
                                     sy < src.height();
                // Read from original, not dst, since the operation has already overwritten dst.
                const Color expected =
                    covered ? rule(src.pixel(static_cast<int>(sx), static_cast<int>(sy)),
                                   original.pixel(x, y))
                            : original.pixel(x, y);
                ASSERT_EQ(dst.pixel(x, y), expected)
                    << "pixel " << x << "," << y << " of case dx " << c.dx << " dy " << c.dy
                    << " from " << c.from.left << "," << c.from.top << "," << c.from.right << ","
                    << c.from.bottom;
            }
        }
        EXPECT_TRUE(allOpaque(dst));
    }
}

TEST(BlockOperations, CopyClipsToBothBitmaps) {
    checkBlockOperation(copy, [](Color s, Color) { return s; });
}

TEST(BlockOperations, AndCopyCombinesPixelValues) {
    checkBlockOperation(andCopy, [](Color s, Color d) { return s & d; });
}

TEST(BlockOperations, BlendAtFullAndZeroAlphaIsACopyAndNothing) {
    // The lambda fixes alpha so that blend fits the BlockOp signature; it can capture nothing, as
    // BlockOp is a plain function pointer.
    checkBlockOperation([](Bitmap& dst, int dx, int dy, const Bitmap& src,
                           const Rect& from) { blend(dst, dx, dy, src, from, 255); },
                        [](Color s, Color) { return s; });
    checkBlockOperation([](Bitmap& dst, int dx, int dy, const Bitmap& src,
                           const Rect& from) { blend(dst, dx, dy, src, from, 0); },
                        [](Color, Color d) { return d; });
}

TEST(BlockOperations, BlendTruncatesEachComponent) {
    Bitmap dst(1, 1, 0x0000FF);
    const Bitmap src(1, 1, 0xFF0000);
    blend(dst, 0, 0, src, src.rect(), 128);
    EXPECT_EQ(dst.pixel(0, 0), 0x80007Fu);  // blue 255 * 128 / 255, red 255 * 127 / 255
}

TEST(BlockOperations, BlendMatchesTheComponentFormulaForEveryComponentPair) {
    Bitmap src(256, 256);
    Bitmap background(256, 256);
    for (uint32_t y = 0; y < 256; ++y) {
        for (uint32_t x = 0; x < 256; ++x) {
            // The low byte pairs source x with background y, so the 65536 pixels hold every pair
            // of component values. The other two bytes run through all pairs in different orders,
            // so mixed-up components would show.
            src.setPixel(x, y, x | (y << 8) | ((255 - x) << 16));
            background.setPixel(x, y, y | (x << 8) | (((x + y) & 0xFF) << 16));
        }
    }
    for (const uint32_t a : {0u, 1u, 2u, 127u, 128u, 200u, 254u, 255u}) {
        Bitmap dst = background;
        blend(dst, 0, 0, src, src.rect(), static_cast<uint8_t>(a));
        for (int y = 0; y < 256; ++y) {
            for (int x = 0; x < 256; ++x) {
                const Color s = src.pixel(x, y);
                const Color d = background.pixel(x, y);
                Color expected = 0;
                for (int shift = 0; shift < 24; shift += 8) {
                    const uint32_t sc = (s >> shift) & 0xFF;
                    const uint32_t dc = (d >> shift) & 0xFF;
                    // One division after the sum, not one per term: with both components 1 and
                    // alpha 128, (128 + 127) / 255 is 1, whereas dividing each product first would
                    // give 0.
                    expected |= ((sc * a + dc * (255 - a)) / 255) << shift;
                }
                ASSERT_EQ(dst.pixel(x, y), expected) << "alpha " << a << " at " << x << "," << y;
            }
        }
        EXPECT_TRUE(allOpaque(dst));
    }
}

TEST(Scroll, MovesThePictureAndUncoveredPixelsKeepTheirValues) {
    // On 8 by 6 pixels, {-7, 5} leaves a single moved pixel, from (7, 0) to (0, 5), while {8, 0}
    // and {0, 6} push everything out and so must change nothing.
    const std::pair<int, int> shifts[] = {
        {1, 0}, {-1, 0}, {0, 1},       {0, -1},      {3, 2},       {-2, -5},
        {7, 0}, {-7, 5}, {8, 0},       {-8, 3},      {0, 6},       {0, -6},
        {0, 0}, {2, -9}, {INT_MIN, 0}, {0, INT_MIN}, {INT_MAX, 1}, {INT_MIN, INT_MAX},
    };
    const Bitmap original = patterned(8, 6, 0x42);
    for (const auto& [dx, dy] : shifts) {
        Bitmap bitmap = original;
        scroll(bitmap, dx, dy);
        for (int y = 0; y < 6; ++y) {
            for (int x = 0; x < 8; ++x) {
                const int64_t sx = int64_t{x} - dx;
                const int64_t sy = int64_t{y} - dy;
                const bool moved = sx >= 0 && sx < 8 && sy >= 0 && sy < 6;
                // Scrolling reads and writes the same bitmap, so a pixel overwritten before it was
                // moved would differ from the untouched original here.
                const Color expected =
                    moved ? original.pixel(static_cast<int>(sx), static_cast<int>(sy))
                          : original.pixel(x, y);
                ASSERT_EQ(bitmap.pixel(x, y), expected)
                    << "pixel " << x << "," << y << " after scroll " << dx << "," << dy;
            }
        }
        EXPECT_TRUE(allOpaque(bitmap));
    }
}

TEST(Scroll, NullBitmapIsLeftAlone) {
    Bitmap bitmap;
    scroll(bitmap, 1, 1);
    EXPECT_TRUE(bitmap.isNull());
}

}  // namespace
}  // namespace raster
