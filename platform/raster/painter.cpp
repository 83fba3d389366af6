#include "raster/painter.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace raster {

namespace {

constexpr uint32_t kInvertMask = 0x00FFFFFFu;

// Applies op along row `across` (horizontal) or column `across`, from .. to inclusive, clipped.
// Coordinates run in 64 bits: pen offsets added to a coordinate near INT_MIN or INT_MAX must
// not overflow before the span is clipped.
template <typename Op>
void span(Bitmap& bitmap, bool horizontal, int64_t across, int64_t from, int64_t to, Op op) {
    const int64_t width = bitmap.width();
    if (across < 0 || across >= (horizontal ? bitmap.height() : width)) {
        return;
    }
    from = std::max<int64_t>(from, 0);
    to = std::min<int64_t>(to, (horizontal ? width : bitmap.height()) - 1);
    const int64_t step = horizontal ? 1 : width;
    uint32_t* p = bitmap.data() + (horizontal ? across * width + from : from * width + across);
    for (int64_t i = from; i <= to; ++i, p += step) {
        op(*p);
    }
}

// Fills columns left .. right - 1 and rows top .. bottom - 1, clipped.
void fillArea(Bitmap& bitmap, int64_t left, int64_t top, int64_t right, int64_t bottom,
              uint32_t value) {
    left = std::max<int64_t>(left, 0);
    top = std::max<int64_t>(top, 0);
    right = std::min<int64_t>(right, bitmap.width());
    bottom = std::min<int64_t>(bottom, bitmap.height());
    if (right <= left || bottom <= top) {
        return;
    }
    for (int64_t y = top; y < bottom; ++y) {
        uint32_t* row = bitmap.row(static_cast<int>(y));
        std::fill(row + left, row + right, value);
    }
}

// The round brush of a wide pen. A pen of width d covers a d x d box whose top-left pixel is
// (x - d / 2, y - d / 2) for the path pixel (x, y); a pixel of that box belongs to the brush
// when its centre lies within d / 2 of the box centre. Each row k of the box holds one span of
// columns first[k] .. last[k] (box-relative); the shape is symmetric, so column k holds the
// same span of rows. Width 1 is a single pixel, 2 and 3 are full squares, 4 and up lose their
// corners.
struct BrushShape {
    std::array<int, kMaxPenWidth> first{};
    std::array<int, kMaxPenWidth> last{};
};

constexpr std::array<BrushShape, kMaxPenWidth + 1> makeBrushShapes() {
    std::array<BrushShape, kMaxPenWidth + 1> shapes{};
    for (int d = 1; d <= kMaxPenWidth; ++d) {
        for (int k = 0; k < d; ++k) {
            const int dy = 2 * k + 1 - d;
            int first = d;
            int last = -1;
            for (int j = 0; j < d; ++j) {
                const int dx = 2 * j + 1 - d;
                if (dx * dx + dy * dy <= d * d) {
                    first = std::min(first, j);
                    last = std::max(last, j);
                }
            }
            shapes[d].first[k] = first;
            shapes[d].last[k] = last;
        }
    }
    return shapes;
}

constexpr std::array<BrushShape, kMaxPenWidth + 1> kBrushShapes = makeBrushShapes();

// A stretch of the one-pixel path that keeps one minor coordinate: for a line that runs mostly
// along x, row `fixed`, columns from .. to; otherwise column `fixed`, rows from .. to.
struct Run {
    bool horizontal = true;
    int64_t fixed = 0;
    int64_t from = 0;
    int64_t to = 0;
};

// Walks the one-pixel path from (x1, y1) up to, but not including, (x2, y2) and hands it over
// in runs. Step i (0 <= i < n, n = max(|dx|, |dy|)) lights the pixel i steps from the start
// along the major axis and, across, at the exact line position rounded to the nearest pixel; a
// position exactly halfway goes to the smaller coordinate (up or left) whichever way the line
// runs. Steps whose major coordinate lies more than `margin` pixels outside the bitmap are
// skipped without being walked, so the work is bounded by the bitmap's size for any input.
template <typename Emit>
void walkLine(const Bitmap& bitmap, int x1, int y1, int x2, int y2, int64_t margin, Emit emit) {
    const int64_t dx = int64_t{x2} - x1;
    const int64_t dy = int64_t{y2} - y1;
    const int64_t adx = std::llabs(dx);
    const int64_t ady = std::llabs(dy);
    const int64_t n = std::max(adx, ady);
    if (n == 0) {
        return;
    }
    const bool horizontal = adx >= ady;
    const int64_t major0 = horizontal ? x1 : y1;
    const int64_t minor0 = horizontal ? y1 : x1;
    const int64_t majorStep = (horizontal ? dx : dy) < 0 ? -1 : 1;
    const int64_t minorStep = (horizontal ? dy : dx) < 0 ? -1 : 1;
    const int64_t majorSize = horizontal ? bitmap.width() : bitmap.height();

    // Steps whose major coordinate lies in -margin .. majorSize - 1 + margin.
    const int64_t low = -margin;
    const int64_t high = majorSize - 1 + margin;
    int64_t first = majorStep > 0 ? low - major0 : major0 - high;
    int64_t last = majorStep > 0 ? high - major0 : major0 - low;
    first = std::max<int64_t>(first, 0);
    last = std::min<int64_t>(last, n - 1);
    if (first > last) {
        return;
    }

    // Minor offset of step i: q(i) = floor((2 i a + c) / 2n) with a = |minor delta|. c = n
    // rounds halves away from the start, c = n - 1 toward it; the choice by direction sends
    // halves to the smaller coordinate. rem = (2 i a + c) mod 2n. The first step's values take
    // 128 bits: 2 i a reaches 2^66 for lines across the whole int range.
    const int64_t a = horizontal ? ady : adx;
    const int64_t c = minorStep > 0 ? n - 1 : n;
    const int64_t twoN = 2 * n;
    const int64_t twoA = 2 * a;
    // Lines within the usual coordinates need only 64 bits: first * twoA + c < 2^30 * 2^32 +
    // 2^33.
    int64_t q = 0;
    int64_t rem = 0;
    if (first < (int64_t{1} << 30) && twoA < (int64_t{1} << 32)) {
        const int64_t start = first * twoA + c;
        q = start / twoN;
        rem = start % twoN;
    } else {
        const unsigned __int128 start =
            static_cast<unsigned __int128>(first) * static_cast<unsigned __int128>(twoA) +
            static_cast<unsigned __int128>(c);
        q = static_cast<int64_t>(start / static_cast<unsigned __int128>(twoN));
        rem = static_cast<int64_t>(start % static_cast<unsigned __int128>(twoN));
    }

    int64_t i = first;
    while (i <= last) {
        // Steps until the minor offset next grows: the smallest k with rem + k * 2a >= 2n.
        int64_t length = last - i + 1;
        if (a > 0) {
            length = std::min(length, (twoN - rem + twoA - 1) / twoA);
        }
        const int64_t begin = major0 + majorStep * i;
        const int64_t end = major0 + majorStep * (i + length - 1);
        emit(Run{horizontal, minor0 + minorStep * q, std::min(begin, end), std::max(begin, end)});
        i += length;
        rem += length * twoA - twoN;
        ++q;
    }
}

// The one-pixel path of walkLine for a line whose ends both lie inside the bitmap (so does all
// of it), stepped pixel by pixel with the same offsets: q(0) = 0 since c < 2n, and q grows by
// one whenever rem reaches 2n. Charts draw thousands of such short lines per trace.
void thinLineInside(Bitmap& bitmap, int x1, int y1, int x2, int y2, uint32_t value) {
    const int64_t dx = int64_t{x2} - x1;
    const int64_t dy = int64_t{y2} - y1;
    const int64_t adx = std::llabs(dx);
    const int64_t ady = std::llabs(dy);
    const int64_t n = std::max(adx, ady);
    const bool horizontal = adx >= ady;
    const ptrdiff_t width = bitmap.width();
    const ptrdiff_t alongX = dx < 0 ? -1 : 1;
    const ptrdiff_t alongY = dy < 0 ? -width : width;
    const ptrdiff_t majorStep = horizontal ? alongX : alongY;
    const ptrdiff_t minorStep = horizontal ? alongY : alongX;
    const int64_t a = horizontal ? ady : adx;
    const int64_t twoN = 2 * n;
    const int64_t twoA = 2 * a;
    int64_t rem = (horizontal ? dy : dx) < 0 ? n : n - 1;
    uint32_t* p = bitmap.row(y1) + x1;
    for (int64_t i = 0; i < n; ++i) {
        *p = value;
        p += majorStep;
        rem += twoA;
        if (rem >= twoN) {
            rem -= twoN;
            p += minorStep;
        }
    }
}

}  // namespace

void Painter::rectangle(const Rect& r) {
    if (r.isEmpty()) {
        return;
    }
    // The outline lies inside the rectangle: a pen of width w takes its outermost w rings.
    const int64_t w = std::clamp(pen_.width, 1, kMaxPenWidth);
    const int64_t left = r.left;
    const int64_t top = r.top;
    const int64_t right = r.right;
    const int64_t bottom = r.bottom;
    const uint32_t penValue = storedPixel(pen_.color);
    const int64_t innerTop = std::min(top + w, bottom);
    const int64_t innerBottom = std::max(bottom - w, innerTop);
    const int64_t innerLeft = std::min(left + w, right);
    const int64_t innerRight = std::max(right - w, innerLeft);
    fillArea(target_, left, top, right, innerTop, penValue);
    fillArea(target_, left, innerBottom, right, bottom, penValue);
    fillArea(target_, left, innerTop, innerLeft, innerBottom, penValue);
    fillArea(target_, innerRight, innerTop, right, innerBottom, penValue);
    fillArea(target_, innerLeft, innerTop, innerRight, innerBottom, storedPixel(brush_.color));
}

void Painter::fillRect(const Rect& r, Color color) {
    fillArea(target_, r.left, r.top, r.right, r.bottom, storedPixel(color));
}

void Painter::lineTo(int x, int y) {
    const Point from = position_;
    position_ = {x, y};
    const int d = std::clamp(pen_.width, 1, kMaxPenWidth);
    const uint32_t value = storedPixel(pen_.color);
    if (d == 1 && target_.contains(from.x, from.y) && target_.contains(x, y)) {
        thinLineInside(target_, from.x, from.y, x, y, value);
        return;
    }
    // The line is the round brush stamped on every pixel of the one-pixel path. The brush
    // stamped along a run covers, in each row (or column) k of the brush, one span from the
    // first stamp's start to the last stamp's end; a one-pixel pen gives the run itself.
    const BrushShape& shape = kBrushShapes[d];
    const int64_t half = d / 2;
    walkLine(target_, from.x, from.y, x, y, half, [&](const Run& run) {
        for (int k = 0; k < d; ++k) {
            span(target_, run.horizontal, run.fixed - half + k, run.from - half + shape.first[k],
                 run.to - half + shape.last[k], [value](uint32_t& p) { p = value; });
        }
    });
}

void Painter::invertLine(int x1, int y1, int x2, int y2) {
    walkLine(target_, x1, y1, x2, y2, 0, [&](const Run& run) {
        span(target_, run.horizontal, run.fixed, run.from, run.to,
             [](uint32_t& p) { p ^= kInvertMask; });
    });
}

void Painter::dottedRow(int y, int x0, int xEnd, Color color) {
    if (y < 0 || y >= target_.height()) {
        return;
    }
    int64_t x = x0;
    if (x < 0) {
        x += (-x + 1) / 2 * 2;  // first dot at or right of column 0
    }
    const int64_t end = std::min<int64_t>(xEnd, target_.width());
    uint32_t* row = target_.row(y);
    for (; x < end; x += 2) {
        row[x] = storedPixel(color);
    }
}

void Painter::dottedColumn(int x, int y0, int yEnd, Color color) {
    if (x < 0 || x >= target_.width()) {
        return;
    }
    int64_t y = y0;
    if (y < 0) {
        y += (-y + 1) / 2 * 2;
    }
    const int64_t end = std::min<int64_t>(yEnd, target_.height());
    for (; y < end; y += 2) {
        target_.row(static_cast<int>(y))[x] = storedPixel(color);
    }
}

}  // namespace raster
