#include "raster/bitmap.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace raster {

namespace {

// The part of a block operation that lies inside both bitmaps. The arithmetic runs in 64 bits
// so that any int rectangle and offset clip without overflow.
struct Block {
    int srcX = 0;
    int srcY = 0;
    int dstX = 0;
    int dstY = 0;
    int width = 0;
    int height = 0;
};

std::optional<Block> clipBlock(const Bitmap& dst, int dx, int dy, const Bitmap& src,
                               const Rect& from) {
    int64_t left = std::max<int64_t>(from.left, 0);
    int64_t top = std::max<int64_t>(from.top, 0);
    int64_t right = std::min<int64_t>(from.right, src.width());
    int64_t bottom = std::min<int64_t>(from.bottom, src.height());
    int64_t toX = int64_t{dx} + (left - from.left);
    int64_t toY = int64_t{dy} + (top - from.top);
    if (toX < 0) {
        left -= toX;
        toX = 0;
    }
    if (toY < 0) {
        top -= toY;
        toY = 0;
    }
    right = std::min<int64_t>(right, left + (dst.width() - toX));
    bottom = std::min<int64_t>(bottom, top + (dst.height() - toY));
    if (right <= left || bottom <= top) {
        return std::nullopt;
    }
    return Block{static_cast<int>(left),         static_cast<int>(top),
                 static_cast<int>(toX),          static_cast<int>(toY),
                 static_cast<int>(right - left), static_cast<int>(bottom - top)};
}

}  // namespace

Bitmap::Bitmap(int width, int height, Color fill) {
    resize(width, height, fill);
}

Color Bitmap::pixel(int x, int y) const {
    if (!contains(x, y)) {
        return 0;
    }
    return colorOf(row(y)[x]);
}

void Bitmap::setPixel(int x, int y, Color color) {
    if (contains(x, y)) {
        row(y)[x] = storedPixel(color);
    }
}

void Bitmap::fill(Color color) {
    std::fill(pixels_.begin(), pixels_.end(), storedPixel(color));
}

void Bitmap::resize(int width, int height, Color fill) {
    if (width <= 0 || height <= 0) {
        width = 0;
        height = 0;
    }
    width_ = width;
    height_ = height;
    pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), storedPixel(fill));
}

void copy(Bitmap& dst, int dx, int dy, const Bitmap& src, const Rect& from) {
    const auto block = clipBlock(dst, dx, dy, src, from);
    if (!block) {
        return;
    }
    const size_t bytes = static_cast<size_t>(block->width) * sizeof(uint32_t);
    // Rows are visited away from the overlap so that copying within one bitmap stays correct.
    const bool upward = &dst == &src && block->dstY > block->srcY;
    for (int i = 0; i < block->height; ++i) {
        const int y = upward ? block->height - 1 - i : i;
        std::memmove(dst.row(block->dstY + y) + block->dstX, src.row(block->srcY + y) + block->srcX,
                     bytes);
    }
}

void andCopy(Bitmap& dst, int dx, int dy, const Bitmap& src, const Rect& from) {
    const auto block = clipBlock(dst, dx, dy, src, from);
    if (!block) {
        return;
    }
    for (int y = 0; y < block->height; ++y) {
        uint32_t* d = dst.row(block->dstY + y) + block->dstX;
        const uint32_t* s = src.row(block->srcY + y) + block->srcX;
        for (int x = 0; x < block->width; ++x) {
            d[x] = (d[x] & s[x]) | kOpaque;
        }
    }
}

void blend(Bitmap& dst, int dx, int dy, const Bitmap& src, const Rect& from, uint8_t alpha) {
    const auto block = clipBlock(dst, dx, dy, src, from);
    if (!block) {
        return;
    }
    // Byte by byte, so the loop runs in 16-bit vector lanes; the fourth byte of every pixel is
    // 0xFF in both bitmaps and so stays 0xFF.
    const uint16_t a = alpha;
    const uint16_t b = 255 - alpha;
    const size_t bytes = static_cast<size_t>(block->width) * sizeof(uint32_t);
    for (int y = 0; y < block->height; ++y) {
        auto* d = reinterpret_cast<unsigned char*>(dst.row(block->dstY + y) + block->dstX);
        const auto* s =
            reinterpret_cast<const unsigned char*>(src.row(block->srcY + y) + block->srcX);
        for (size_t i = 0; i < bytes; ++i) {
            const uint16_t t = static_cast<uint16_t>(s[i] * a + d[i] * b);  // at most 255 * 255
            d[i] = static_cast<unsigned char>((t + 1 + (t >> 8)) >> 8);     // exact t / 255
        }
    }
}

void scroll(Bitmap& bitmap, int dx, int dy) {
    const int64_t w = bitmap.width();
    const int64_t h = bitmap.height();
    if (int64_t{dx} >= w || int64_t{dx} <= -w || int64_t{dy} >= h || int64_t{dy} <= -h) {
        return;  // nothing of the picture stays inside; every pixel is uncovered and kept
    }
    copy(bitmap, dx, dy, bitmap, bitmap.rect());
}

}  // namespace raster
