/*
 * Keeps one span of rows per 16-column band, so that each operation is a short walk over a vector.
 * reset sizes that vector and has to come first: without bands, nothing added is kept. Unions go
 * through join, which skips empty spans, and rects turns the bands into rectangles for repainting.
 */
#include "band_region.h"

#include <algorithm>

namespace corvane {

namespace {

// Joining two neighbouring rectangles into their hull pays when it adds at most this many
// pixels: a rectangle less to hand to the window costs about as much as repainting them.
constexpr int64_t kJoinAllowance = 256;

}  // namespace

void BandRegion::reset(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    // Rounds up so that a partial band at the right edge gets a span: a width of 100 gives 7
    // bands, the last covering columns 96 to 99.
    bands_.assign(static_cast<size_t>((width_ + kBandWidth - 1) / kBandWidth), Span{});
}

bool BandRegion::isEmpty() const {
    return std::none_of(bands_.begin(), bands_.end(),
                        [](const Span& s) { return s.top < s.bottom; });
}

void BandRegion::clear() {
    std::fill(bands_.begin(), bands_.end(), Span{});
}

void BandRegion::fill() {
    std::fill(bands_.begin(), bands_.end(), Span{0, height_});
}

void BandRegion::add(const BandRegion& other) {
    for (size_t k = 0; k < bands_.size() && k < other.bands_.size(); ++k) {
        join(bands_[k], other.bands_[k]);
    }
}

void BandRegion::addColumns(const BandRegion& other, int left, int right) {
    left = std::max(left, 0);
    right = std::min(right, width_);
    if (right <= left) {
        return;
    }
    // Reads the other region's bands without a check, so both must have the same width.
    for (int k = left / kBandWidth; k <= (right - 1) / kBandWidth; ++k) {
        join(bands_[k], other.bands_[k]);
    }
}

void BandRegion::clearColumns(int left, int right) {
    left = std::max(left, 0);
    right = std::min(right, width_);
    // Rounds left up and stops at the first band that passes right, as a band cut by either edge
    // still holds rows to keep: columns 10 to 39 clear band 1 only.
    for (int k = (left + kBandWidth - 1) / kBandWidth; k < static_cast<int>(bands_.size()); ++k) {
        const raster::Rect band = bandRect(k);
        if (band.right > right) {
            break;
        }
        bands_[k] = Span{};
    }
}

void BandRegion::shiftLeft(int columns) {
    if (columns <= 0) {
        return;
    }
    const std::vector<Span> old = bands_;
    for (int k = 0; k < static_cast<int>(bands_.size()); ++k) {
        // Band k takes columns 16k + columns .. 16k + 15 + columns, which lie in at most two
        // bands.
        Span span;
        // A shift of 20 gives band 0 the old columns 20 to 35, hence bands 1 and 2. Bands whose
        // source starts at or beyond the width stay empty.
        const int64_t from = int64_t{k} * kBandWidth + columns;
        const int64_t to = std::min<int64_t>(from + kBandWidth, width_) - 1;
        for (int64_t j = from / kBandWidth; from < width_ && j <= to / kBandWidth; ++j) {
            join(span, old[static_cast<size_t>(j)]);
        }
        bands_[k] = span;
    }
}

raster::Rect BandRegion::bandRect(int k) const {
    return {k * kBandWidth, bands_[k].top, std::min((k + 1) * kBandWidth, width_),
            bands_[k].bottom};
}

std::vector<raster::Rect> BandRegion::rects() const {
    std::vector<raster::Rect> out;
    const auto area = [](const raster::Rect& r) { return int64_t{r.width()} * r.height(); };
    forEachBand([&](const raster::Rect& r) {
        if (!out.empty() && out.back().right == r.left) {
            raster::Rect& last = out.back();
            const raster::Rect hull{last.left, std::min(last.top, r.top), r.right,
                                    std::max(last.bottom, r.bottom)};
            // Two 16-wide bands with rows 0 to 9 and 5 to 14 have 320 pixels and a hull of 480;
            // the 160 extra are within the allowance, so they join.
            if (area(hull) <= area(last) + area(r) + kJoinAllowance) {
                last = hull;
                return;
            }
        }
        out.push_back(r);
    });
    return out;
}

}  // namespace corvane
