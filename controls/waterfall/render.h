#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "raster/bitmap.h"
#include "state.h"

namespace nimbrel {

// The waterfall's picture: the layer that every new line scrolls and draws into, the layer
// that painting shows, and the relief profile of the modes that build their relief from the
// top.
class WaterfallPicture {
  public:
    // Entries of the relief profile; a wider picture gets one entry per column.
    static constexpr int kProfileSize = 513;

    WaterfallPicture();

    // The client size; 1 x 1 before the first size, never below 2 after it.
    int width() const { return width_; }
    int height() const { return height_; }
    bool hasLayers() const { return !drawLayer_.isNull(); }

    // Takes a new client size and re-creates the layers; false (nothing done) when the size is
    // empty or unchanged. The new layers still have to be cleared.
    bool resize(int width, int height);

    // Zeroes the profile and fills both layers with the background colour.
    void clear(raster::Color background);

    // Scrolls the draw layer and draws one line of values into it, as the chart type and the
    // direction of the state ask. Nothing happens before the layers exist.
    void addLine(std::span<const int16_t> values, const WaterfallState& state);

    // The show layer keeps its present picture while further lines are drawn, until publish().
    void freezeShown();
    // The show layer takes the draw layer's picture.
    void publish() { shownIsDrawn_ = true; }

    const raster::Bitmap& drawLayer() const {
        settle();
        return drawLayer_;
    }
    const raster::Bitmap& showLayer() const { return shownIsDrawn_ ? drawLayer() : showLayer_; }
    // Copies part of the show layer's picture to dst, as raster::copy does, without putting the
    // draw layer's rows back in order first.
    void copyShown(raster::Bitmap& dst, int dx, int dy, const raster::Rect& from) const;
    std::span<const int16_t> profile() const { return profile_; }

  private:
    using Pixels = std::array<uint32_t, kColorTableSize>;

    void addFlatLine(std::span<const int16_t> values, int direction, const Pixels& pixels,
                     int step);
    // A flat line of a picture that moves down (nbT2B) or up (nbB2T).
    void addFlatRow(std::span<const int16_t> values, int direction, const Pixels& pixels, int step);
    void scrollForRelief(int direction);
    void drawReliefFromTop(std::span<const int16_t> values, const Pixels& pixels, int step,
                           int depth);
    void drawBars(std::span<const int16_t> values, const Pixels& pixels, int step);
    void drawJoinedLevels(std::span<const int16_t> values, const Pixels& pixels, int step);
    void fillColumn0(int firstRow, int lastRow, uint32_t pixel);
    // The draw layer's rows in the picture's order again.
    void settle() const;

    int width_ = 1;
    int height_ = 1;
    // A flat line that moves the picture up or down by a row moves none of its pixels: the draw
    // layer is a ring of rows, picture row 0 at row drawTop_, until anything else settles it.
    // Every line would otherwise move the whole picture in memory.
    mutable raster::Bitmap drawLayer_;
    mutable int drawTop_ = 0;
    // Only holds a picture of its own while frozen; otherwise the show layer is the draw layer,
    // which spares a copy of the whole picture for every line.
    raster::Bitmap showLayer_;
    bool shownIsDrawn_ = true;
    std::vector<int16_t> profile_;
};

// The two lines of the mouse cross-hair at (x, y), each from its first point up to, but not
// including, its second: a row across the picture and a line along the direction in which the
// history moves.
struct CrossHairLines {
    raster::Point rowFrom, rowTo;
    raster::Point trackFrom, trackTo;
};
CrossHairLines crossHairLines(int x, int y, int direction, int width, int height);

}  // namespace nimbrel
