#include "render.h"

#include <algorithm>

namespace nimbrel {

namespace {

uint32_t* pixelAt(raster::Bitmap& layer, int x, int y) {
    return layer.row(y) + x;
}

}  // namespace

WaterfallPicture::WaterfallPicture() : profile_(kProfileSize, 0) {}

bool WaterfallPicture::resize(int width, int height) {
    if (width <= 0 || height <= 0)
        return false;
    if (hasLayers() && width == width_ && height == height_)
        return false;
    width_ = std::max(width, 2);
    height_ = std::max(height, 2);
    drawLayer_.resize(width_, height_);
    drawTop_ = 0;
    showLayer_.resize(width_, height_);
    shownIsDrawn_ = true;
    profile_.assign(std::max(kProfileSize, width_), 0);
    return true;
}

void WaterfallPicture::clear(raster::Color background) {
    std::fill(profile_.begin(), profile_.end(), 0);
    if (!hasLayers())
        return;
    drawLayer_.fill(background);
    drawTop_ = 0;
    shownIsDrawn_ = true;
}

void WaterfallPicture::freezeShown() {
    if (!shownIsDrawn_ || !hasLayers())
        return;
    raster::copy(showLayer_, drawLayer());
    shownIsDrawn_ = false;
}

void WaterfallPicture::addLine(std::span<const int16_t> values, const WaterfallState& state) {
    if (!hasLayers())
        return;
    Pixels pixels;
    const ColorTable& table = state.colorTable();
    for (int k = 0; k < kColorTableSize; ++k)
        pixels[k] = raster::storedPixel(table[k]);
    const int depth = state.colorDepth();
    const int step = levelStep(depth);
    const int direction = state.chartDirection();

    if (state.chartType() == nb2D && (direction == nbT2B || direction == nbB2T)) {
        addFlatRow(values, direction, pixels, step);
        return;
    }
    settle();
    if (state.chartType() == nb2D) {
        addFlatLine(values, direction, pixels, step);
        return;
    }
    scrollForRelief(direction);
    if (state.chartType() != nb3D) {
        drawJoinedLevels(values, pixels, step);
    } else if (direction == nbT2B || direction == nbNSlope) {
        if (direction == nbNSlope)
            fillColumn0(0, depth - 1, pixels[0]);
        drawReliefFromTop(values, pixels, step, depth);
    } else {
        if (direction == nbSlope)
            fillColumn0(height_ - depth + 1, height_ - 1, pixels[0]);
        drawBars(values, pixels, step);
    }
}

void WaterfallPicture::addFlatLine(std::span<const int16_t> values, int direction,
                                   const Pixels& pixels, int step) {
    const int n = static_cast<int>(values.size());
    int row = 0;
    switch (direction) {
        case nbSlope:
            raster::scroll(drawLayer_, 1, -1);
            row = height_ - 1;
            break;
        case nbR2L: {
            raster::scroll(drawLayer_, -1, 0);
            const int count = std::min(height_, n);
            for (int i = 0; i < count; ++i)
                *pixelAt(drawLayer_, width_ - 1, i) = pixels[levelOf(values[i], step)];
            return;
        }
        case nbNSlope:
            raster::scroll(drawLayer_, 1, 1);
            break;
        default:
            return;
    }
    uint32_t* line = drawLayer_.row(row);
    const int count = std::min(width_, n);
    for (int i = 0; i < count; ++i)
        line[i] = pixels[levelOf(values[i], step)];
}

void WaterfallPicture::addFlatRow(std::span<const int16_t> values, int direction,
                                  const Pixels& pixels, int step) {
    // The row that leaves the picture takes the new line. Where the line is narrower than the
    // picture its row keeps the pixels of the row the move uncovers, as a scroll would leave
    // them: the new top row those of the old top row, the new bottom row those of the old one.
    const int leaving = direction == nbT2B ? (drawTop_ + height_ - 1) % height_ : drawTop_;
    const int kept = direction == nbT2B ? drawTop_ : (drawTop_ + height_ - 1) % height_;
    drawTop_ = direction == nbT2B ? leaving : (drawTop_ + 1) % height_;
    uint32_t* line = drawLayer_.row(leaving);
    const int count = std::min(width_, static_cast<int>(values.size()));
    std::copy(drawLayer_.row(kept) + count, drawLayer_.row(kept) + width_, line + count);
    for (int i = 0; i < count; ++i)
        line[i] = pixels[levelOf(values[i], step)];
}

void WaterfallPicture::settle() const {
    if (drawTop_ == 0)
        return;
    uint32_t* pixels = drawLayer_.data();
    const size_t rowLength = static_cast<size_t>(width_);
    std::rotate(pixels, pixels + drawTop_ * rowLength, pixels + height_ * rowLength);
    drawTop_ = 0;
}

void WaterfallPicture::copyShown(raster::Bitmap& dst, int dx, int dy,
                                 const raster::Rect& from) const {
    if (!shownIsDrawn_ || drawTop_ == 0) {
        raster::copy(dst, dx, dy, shownIsDrawn_ ? drawLayer_ : showLayer_, from);
        return;
    }
    // Picture rows from `split` on lie at the top of the layer, the ones above it from drawTop_.
    const int top = std::max(from.top, 0);
    const int bottom = std::min(from.bottom, height_);
    const int split = height_ - drawTop_;
    if (top < std::min(bottom, split)) {
        raster::copy(dst, dx, dy + (top - from.top), drawLayer_,
                     {from.left, top + drawTop_, from.right, std::min(bottom, split) + drawTop_});
    }
    const int lower = std::max(top, split);
    if (lower < bottom) {
        raster::copy(dst, dx, dy + (lower - from.top), drawLayer_,
                     {from.left, lower - split, from.right, bottom - split});
    }
}

void WaterfallPicture::scrollForRelief(int direction) {
    switch (direction) {
        case nbB2T:
            raster::scroll(drawLayer_, 0, -1);
            break;
        case nbT2B:
            // The relief moves down with the picture, so every column's top sinks by one.
            raster::scroll(drawLayer_, 0, 1);
            for (int16_t& top : profile_)
                top = static_cast<int16_t>(std::max(top - 1, 0));
            break;
        case nbNSlope:
            raster::scroll(drawLayer_, 1, 1);
            for (size_t k = profile_.size() - 1; k > 0; --k)
                profile_[k] = static_cast<int16_t>(std::max(profile_[k - 1] - 1, 0));
            profile_[0] = 0;
            break;
        case 5:
            raster::scroll(drawLayer_, 1, -2);
            break;
        default:
            raster::scroll(drawLayer_, 1, -1);
            break;
    }
}

void WaterfallPicture::drawReliefFromTop(std::span<const int16_t> values, const Pixels& pixels,
                                         int step, int depth) {
    // The relief stands on row depth and rises toward row 0; a column only shows the part of
    // the new line that rises above what the earlier lines drew there.
    const int count = std::min(width_, static_cast<int>(values.size()));
    for (int i = 0; i < count; ++i) {
        const int level = levelOf(values[i], step);
        const int top = profile_[i];
        if (level <= top)
            continue;
        // Levels above the depth (the top values when 32768 is not a multiple of it) lie above
        // row 0 and are clipped.
        const int first = std::max(top + 1, depth - height_ + 1);
        const int last = std::min(level, depth);
        for (int k = first; k <= last; ++k)
            *pixelAt(drawLayer_, i, depth - k) = pixels[k];
        profile_[i] = static_cast<int16_t>(level);
    }
}

void WaterfallPicture::drawBars(std::span<const int16_t> values, const Pixels& pixels, int step) {
    // Level k lies on row height - k, so level 0 falls just below the picture.
    const int count = std::min(width_, static_cast<int>(values.size()));
    for (int i = 0; i < count; ++i) {
        const int level = std::min(levelOf(values[i], step), height_);
        for (int k = 1; k <= level; ++k)
            *pixelAt(drawLayer_, i, height_ - k) = pixels[k];
    }
}

void WaterfallPicture::drawJoinedLevels(std::span<const int16_t> values, const Pixels& pixels,
                                        int step) {
    const int count = std::min(width_, static_cast<int>(values.size()));
    if (count == 0)
        return;
    // The first column starts from its own level, so the line begins with a dot rather than a
    // rise from the bottom.
    int previous = levelOf(values[0], step);
    for (int i = 0; i < count; ++i) {
        // A rise colours the levels from the previous one up to just below the new one; a fall
        // or a level kept colours from the new level up to the previous one. Below that the
        // column takes the background.
        const int level = levelOf(values[i], step);
        const bool rises = level > previous;
        const int top = std::min(rises ? level - 1 : previous, height_);
        const int firstColoured = rises ? previous : level;
        for (int k = 1; k <= top; ++k)
            *pixelAt(drawLayer_, i, height_ - k) = k >= firstColoured ? pixels[k] : pixels[0];
        previous = level;
    }
}

void WaterfallPicture::fillColumn0(int firstRow, int lastRow, uint32_t pixel) {
    const int from = std::max(firstRow, 0);
    const int to = std::min(lastRow, height_ - 1);
    for (int y = from; y <= to; ++y)
        *pixelAt(drawLayer_, 0, y) = pixel;
}

CrossHairLines crossHairLines(int x, int y, int direction, int width, int height) {
    CrossHairLines lines;
    lines.rowFrom = {0, y};
    lines.rowTo = {width, y};
    if (direction == nbSlope) {
        lines.trackFrom = {x + y, 0};
        lines.trackTo = {x + y - height, height};
    } else if (direction == nbNSlope) {
        lines.trackFrom = {x - y, 0};
        lines.trackTo = {x - y + height, height};
    } else {
        lines.trackFrom = {x, 0};
        lines.trackTo = {x, height};
    }
    return lines;
}

}  // namespace nimbrel
