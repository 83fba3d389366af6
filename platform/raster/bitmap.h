#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace raster {

// A colour 0x00BBGGRR (red in the low byte).
using Color = uint32_t;

// Pixels are stored as 0xFFRRGGBB, the layout of a 32-bit RGB picture in the windowing system's
// own memory, so that a window shows the bitmap as it is, without converting each pixel. Only the
// storage is in that order: a Color is 0x00BBGGRR everywhere else, pixel() hands one back, and
// every operation keeps the high byte at 0xFF.
inline constexpr uint32_t kOpaque = 0xFF000000u;

// The stored pixel of a colour, and back. Red and blue trade places; AND, XOR and a blend work
// on each byte alone and so need no conversion.
inline constexpr uint32_t storedPixel(Color color) {
    return kOpaque | (color & 0xFF) << 16 | (color & 0xFF00) | (color >> 16 & 0xFF);
}
inline constexpr Color colorOf(uint32_t pixel) {
    return (pixel & 0xFF) << 16 | (pixel & 0xFF00) | (pixel >> 16 & 0xFF);
}

struct Point {
    int x = 0;
    int y = 0;
};

// Columns left .. right - 1, rows top .. bottom - 1.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool isEmpty() const { return right <= left || bottom <= top; }
};

class Bitmap {
  public:
    Bitmap() = default;
    Bitmap(int width, int height, Color fill = 0xFFFFFF);

    int width() const { return width_; }
    int height() const { return height_; }
    bool isNull() const { return width_ == 0 || height_ == 0; }
    Rect rect() const { return {0, 0, width_, height_}; }

    // Row-major, stride = width, 0xFFRRGGBB.
    uint32_t* data() { return pixels_.data(); }
    const uint32_t* data() const { return pixels_.data(); }
    uint32_t* row(int y) { return pixels_.data() + static_cast<size_t>(y) * width_; }
    const uint32_t* row(int y) const { return pixels_.data() + static_cast<size_t>(y) * width_; }

    // Out-of-range reads give 0, writes are ignored.
    Color pixel(int x, int y) const;
    void setPixel(int x, int y, Color color);
    void fill(Color color);
    void resize(int width, int height, Color fill = 0xFFFFFF);  // contents are lost

    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint32_t> pixels_;
};

// Block operations. Rectangles are clipped to both bitmaps; src and dst may be the same bitmap
// only for scroll().
void copy(Bitmap& dst, int dx, int dy, const Bitmap& src, const Rect& from);
inline void copy(Bitmap& dst, const Bitmap& src) {
    copy(dst, 0, 0, src, src.rect());
}
// dst = dst AND src, per pixel value.
void andCopy(Bitmap& dst, int dx, int dy, const Bitmap& src, const Rect& from);
inline void andCopy(Bitmap& dst, const Bitmap& src) {
    andCopy(dst, 0, 0, src, src.rect());
}
// Constant-alpha blend of src over dst: each component (s * a + d * (255 - a)) / 255.
void blend(Bitmap& dst, int dx, int dy, const Bitmap& src, const Rect& from, uint8_t alpha);
// Moves the whole picture by dx, dy whole pixels (positive = right / down). The uncovered
// columns and rows keep their former pixels.
void scroll(Bitmap& bitmap, int dx, int dy);

}  // namespace raster
