#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "raster/bitmap.h"

namespace corvane {

// A part of a picture kept as one span of rows for every band of 16 columns. It grows in a few
// operations, covers at least what was added to it (somewhat more where a band's rows spread),
// and is visited a band row at a time: 16 pixels, one cache line of a bitmap row.
class BandRegion {
  public:
    static constexpr int kBandWidth = 16;

    // An empty region of a picture of this size.
    void reset(int width, int height);

    bool isEmpty() const;
    void clear();
    // The whole picture.
    void fill();
    // Columns left .. right - 1, rows top .. bottom - 1, clipped to the picture.
    void add(int64_t left, int64_t top, int64_t right, int64_t bottom) {
        addToBoth(*this, *this, left, top, right, bottom);
    }
    void add(const raster::Rect& r) { add(r.left, r.top, r.right, r.bottom); }
    // The same to two regions of one picture at once (the chart adds every line it draws to
    // two), inline: it runs for every point of a trace.
    static void addToBoth(BandRegion& a, BandRegion& b, int64_t left, int64_t top, int64_t right,
                          int64_t bottom) {
        left = std::max<int64_t>(left, 0);
        top = std::max<int64_t>(top, 0);
        right = std::min<int64_t>(right, a.width_);
        bottom = std::min<int64_t>(bottom, a.height_);
        if (right <= left || bottom <= top) {
            return;
        }
        const Span span{static_cast<int>(top), static_cast<int>(bottom)};
        const int64_t last = (right - 1) / kBandWidth;
        for (int64_t k = left / kBandWidth; k <= last; ++k) {
            join(a.bands_[static_cast<size_t>(k)], span);
            join(b.bands_[static_cast<size_t>(k)], span);
        }
    }
    // Everything of another region of the same picture.
    void add(const BandRegion& other);
    // The part of another region in the bands that meet columns left .. right - 1.
    void addColumns(const BandRegion& other, int left, int right);
    // Forgets the bands that lie wholly within columns left .. right - 1.
    void clearColumns(int left, int right);
    // What the picture holds after it moved `columns` to the left: each column takes the rows
    // of the column that many to its right; the last ones are empty.
    void shiftLeft(int columns);

    // One rectangle per band that holds rows, left to right.
    template <typename Visit>
    void forEachBand(Visit visit) const {
        for (int k = 0; k < static_cast<int>(bands_.size()); ++k) {
            if (bands_[k].top < bands_[k].bottom) {
                visit(bandRect(k));
            }
        }
    }
    // Rectangles that cover the region, neighbouring bands joined where that adds few pixels.
    std::vector<raster::Rect> rects() const;

  private:
    struct Span {
        int top = 0;
        int bottom = 0;  // empty when not below top
    };
    raster::Rect bandRect(int k) const;
    static void join(Span& span, const Span& other) {
        if (other.top >= other.bottom) {
            return;
        }
        if (span.top >= span.bottom) {
            span = other;
            return;
        }
        span.top = std::min(span.top, other.top);
        span.bottom = std::max(span.bottom, other.bottom);
    }

    int width_ = 0;
    int height_ = 0;
    std::vector<Span> bands_;
};

}  // namespace corvane
