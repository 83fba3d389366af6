#include "render.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "raster/painter.h"

namespace corvane {

namespace {

// Rows further out than this are far beyond any window; the painter clips them anyway, and
// keeping them in int range avoids overflow in its coordinates.
constexpr int64_t kRowLimit = int64_t{1} << 30;

// Pixel row of a sample value on one channel's range: the centre on the centre row, the top of
// the range on row 0. Plain int32 arithmetic where it cannot overflow (the usual case, and the
// fast one); 64 bits otherwise.
class Scale {
  public:
    Scale(int32_t center, int32_t halfRange, int halfHeight)
        : center_(center), halfRange_(halfRange == 0 ? 1 : halfRange), halfHeight_(halfHeight) {
        narrow_ = (32768 + std::llabs(int64_t{center})) * halfHeight < kRowLimit;
        rangeAsDouble_ = static_cast<double>(halfRange_);
    }

    int row(int16_t v) const {
        if (narrow_) {
            // The quotient in double precision, truncated, is the integer quotient: |a| < 2^30,
            // so a non-integer a / r lies at least 1 / |r| from an integer while its rounding
            // error stays below 2^-23 / |r|. A division in double overlaps with its neighbours
            // far better than one in integers.
            const int32_t c = static_cast<int32_t>(center_);
            const int32_t a = (v - c) * halfHeight_;
            return halfHeight_ - static_cast<int>(static_cast<double>(a) / rangeAsDouble_);
        }
        return wideRow(v);
    }

    int wideRow(int64_t v) const {
        const int64_t y = halfHeight_ - (v - center_) * halfHeight_ / halfRange_;
        return static_cast<int>(std::clamp(y, -kRowLimit, kRowLimit));
    }

  private:
    int64_t center_;
    int64_t halfRange_;
    int halfHeight_;
    bool narrow_ = false;
    double rangeAsDouble_ = 1;
};

}  // namespace

void ChartView::createLayers() {
    const int w = state_.width;
    const int h = state_.height;
    screen_.resize(w, h, kBackColor);
    trace_.resize(w, h, kBackColor);
    overlay_.resize(w, h, 0xFFFFFF);
    fade_.resize(w, h, kBackColor);
    inked_.reset(w, h);
    stale_.reset(w, h);
    stale_.fill();
}

void ChartView::drawGrid(raster::Bitmap& layer) {
    const ChartState& s = state_;
    const int w = s.width;
    const int h = s.halfHeight;
    const int height = s.height;
    raster::Painter painter(layer);

    if (s.solidBaseLine) {
        painter.setPen(s.pens.grid);
        painter.line(1, h, w - 1, h);
    } else {
        painter.dottedRow(h, 1, w - 1, s.pGrid);
    }

    // A negative spacing is in hundredths of a pixel; each row or column is drawn once, however
    // many multiples of a small spacing fall on it.
    const int64_t gy = s.gridSpacingY;
    if (gy > 0) {
        for (int64_t d = gy; d < h; d += gy) {
            painter.dottedRow(static_cast<int>(h + d), 1, w - 1, s.pGrid);
            painter.dottedRow(static_cast<int>(h - d), 1, w - 1, s.pGrid);
        }
    } else if (gy < 0) {
        int lastBelow = -1;
        int lastAbove = -1;
        for (int64_t a = -gy; a < int64_t{h} * 100; a -= gy) {
            const int below = static_cast<int>(h + static_cast<double>(a) * 0.01);
            const int above = static_cast<int>(h - static_cast<double>(a) * 0.01);
            if (below != lastBelow || above != lastAbove) {
                painter.dottedRow(below, 1, w - 1, s.pGrid);
                painter.dottedRow(above, 1, w - 1, s.pGrid);
                lastBelow = below;
                lastAbove = above;
            }
        }
    }

    const int64_t gx = s.gridSpacingX;
    if (gx > 0) {
        for (int64_t x = gx; x < w; x += gx) {
            painter.dottedColumn(static_cast<int>(x), 1, height - 1, s.pGrid);
        }
    } else if (gx < 0) {
        int lastColumn = -1;
        for (int64_t a = -gx; a < int64_t{w} * 100; a -= gx) {
            const int column = static_cast<int>(static_cast<double>(a) * 0.01);
            if (column != lastColumn) {
                painter.dottedColumn(column, 1, height - 1, s.pGrid);
                lastColumn = column;
            }
        }
    }
}

void ChartView::fullRedraw(bool windowUpdate) {
    ChartState& s = state_;
    const int w = s.width;
    const int h = s.height;
    if (windowUpdate) {
        raster::Painter window(site_.window());
        window.setPen(s.pens.grid);
        window.setBrush(s.pens.backBrush);
        window.rectangle({0, 0, w, h});
    }
    s.noPrevPoint = true;
    s.phase = 1;
    if (hasLayers()) {
        {
            raster::Painter screen(screen_);
            screen.setPen(s.pens.grid);
            screen.setBrush(s.pens.backBrush);
            screen.rectangle({0, 0, w, h});
            drawGrid(screen_);
        }
        {
            // The outline in the grid colour shows on the top row and the left column.
            raster::Painter trace(trace_);
            trace.setPen(s.pens.grid);
            trace.setBrush(s.pens.backBrush);
            trace.rectangle({0, 0, w + 1, h + 1});
            inked_.clear();
            inked_.add(0, 0, w, 1);
            inked_.add(0, 0, 1, h);
        }
        stale_.fill();
        {
            raster::Painter overlay(overlay_);
            overlay.setPen(s.pens.grid);
            overlay.setBrush(s.pens.whiteBrush);
            overlay.rectangle({0, 0, w + 1, h + 1});
            drawGrid(overlay_);
            if (!s.chartText.empty()) {
                try {
                    overlay.text(s.captionX, s.captionY, s.chartText, s.pText);
                } catch (const std::runtime_error&) {
                    // Without a font the chart goes on without its text.
                }
            }
            if (s.auxX > 0 || s.auxY > 0) {
                overlay.setPen(s.pens.aux);
                overlay.line(0, s.auxY, w - 1, s.auxY);
                overlay.line(s.auxX, 0, s.auxX, h);
            }
        }
        if (windowUpdate) {
            raster::copy(site_.window(), overlay_);
        }
    }
    s.scopePos = 0;
    if (windowUpdate) {
        site_.invalidate(site_.window().rect());
    }
}

void ChartView::clearForPoints(int& points, int64_t& first, int16_t& newPhase, int64_t frames) {
    ChartState& s = state_;
    const int w = s.width;
    const int h = s.height;
    raster::Painter painter(trace_);
    painter.setPen(s.pens.back);
    painter.setBrush(s.pens.backBrush);
    const int p = s.scopePos;
    if (points < w) {
        if (s.scrollMode) {
            raster::scroll(trace_, -points, 0);
            painter.rectangle({w - points, 0, w + 1, h + 1});
            // A column changed where it or the one it took held anything but the background.
            stale_.add(inked_);
            inked_.shiftLeft(points);
            stale_.add(inked_);
        } else if (p + points < w) {
            painter.rectangle({p, 0, p + points, h + 1});
            stale_.addColumns(inked_, p, p + points);
            inked_.clearColumns(p, p + points);
        } else {
            painter.rectangle({p, 0, w, h + 1});
            painter.rectangle({0, 0, p + points - w, h + 1});
            stale_.addColumns(inked_, p, w);
            stale_.addColumns(inked_, 0, p + points - w);
            inked_.clearColumns(p, w);
            inked_.clearColumns(0, p + points - w);
        }
        first = 0;
        return;
    }
    s.noPrevPoint = true;
    newPhase = 1;
    s.phase = 1;
    if (s.scrollMode || !s.sumWaveforms) {
        clearTraces();
    } else if (s.persist > 0) {
        // The blend keeps the background where both layers hold it.
        raster::Painter fade(fade_);
        fade.setPen(s.pens.back);
        fade.setBrush(s.pens.backBrush);
        fade.rectangle({0, 0, w + 1, h + 1});
        raster::blend(trace_, 0, 0, fade_, {0, 0, w, h}, static_cast<uint8_t>(s.persist & 0xFF));
        stale_.add(inked_);
    }
    points = w;
    // The last w points of the block. With a decimation phase still pending the block may hold
    // fewer than stepCount * w frames; the points then start at the block's first frame.
    first = std::max<int64_t>(frames - int64_t{s.stepCount} * w, 0);
}

void ChartView::clearTraces() {
    if (fromScratch_) {
        inked_.fill();
    }
    const uint32_t background = raster::storedPixel(kBackColor);
    inked_.forEachBand([&](const raster::Rect& r) {
        for (int y = r.top; y < r.bottom; ++y) {
            uint32_t* row = trace_.row(y) + r.left;
            if (r.width() == BandRegion::kBandWidth) {
                std::fill_n(row, BandRegion::kBandWidth, background);
            } else {
                std::fill_n(row, r.width(), background);
            }
        }
    });
    stale_.add(inked_);
    inked_.clear();
}

void ChartView::traceLine(raster::Painter& painter, int x, int y) {
    const raster::Point from = painter.position();
    painter.lineTo(x, y);
    // The painter stamps a d x d brush, top-left (x - d / 2, y - d / 2), on the path's pixels,
    // which lie within the box of the two ends.
    const int64_t d = std::clamp(painter.pen().width, 1, raster::kMaxPenWidth);
    const int64_t left = std::min(from.x, x) - d / 2;
    const int64_t top = std::min(from.y, y) - d / 2;
    const int64_t right = std::max(from.x, x) - d / 2 + d;
    const int64_t bottom = std::max(from.y, y) - d / 2 + d;
    // Consecutive lines within one band (a trace's points are a column apart) gather their rows
    // before the regions take them.
    constexpr int kBand = BandRegion::kBandWidth;
    const int64_t band = left >= 0 ? left / kBand : -1;
    if (band >= 0 && right <= trace_.width() && band == (right - 1) / kBand) {
        if (band == pending_.band) {
            pending_.top = std::min(pending_.top, top);
            pending_.bottom = std::max(pending_.bottom, bottom);
            return;
        }
        flushDrawn();
        pending_ = {band, top, bottom};
        return;
    }
    BandRegion::addToBoth(inked_, stale_, left, top, right, bottom);
}

void ChartView::flushDrawn() {
    if (pending_.band < 0) {
        return;
    }
    constexpr int kBand = BandRegion::kBandWidth;
    BandRegion::addToBoth(inked_, stale_, pending_.band * kBand, pending_.top,
                          (pending_.band + 1) * kBand, pending_.bottom);
    pending_.band = -1;
}

void ChartView::plot(const SampleBlock& block, bool scrollMarks) {
    ChartState& s = state_;
    if (!hasLayers()) {
        return;
    }
    const int64_t pending = s.phase + block.frames - 1;
    const int64_t due = pending / s.stepCount;
    if (due < 1) {
        s.phase = static_cast<int16_t>(s.phase + block.frames);
        return;
    }
    int16_t newPhase = static_cast<int16_t>(pending % s.stepCount + 1);
    int points = static_cast<int>(std::min<int64_t>(due, s.width));
    int64_t first = 0;
    const int startPos = s.scopePos;
    clearForPoints(points, first, newPhase, block.frames);

    const bool marks = s.markWdqEvent && (scrollMarks || !s.scrollMode);
    if (s.channel >= 0 && s.channel < block.channels) {
        Trace trace{s.channel, 0, s.pens.trace[0], s.digitalMask != 0, false};
        drawTrace(block, trace, first, points, marks);
    } else {
        const int channels = std::min(block.channels, kChannels);
        for (int c = 0; c < channels; ++c) {
            if ((s.channelMask & (1 << c)) == 0) {
                continue;
            }
            raster::Pen pen = s.pens.trace[c];
            if (s.doubleActiveTrace) {
                pen = c == s.activeChannel ? s.pens.wideTrace[c] : s.pens.dimTrace[c];
            }
            drawTrace(block, Trace{c, c, pen, false, true}, first, points, marks);
        }
    }

    if (!s.scrollMode) {
        s.scopePos = (startPos + points) % s.width;
        if (s.showEraseBar) {
            raster::Painter painter(trace_);
            painter.setPen(s.pens.erase);
            traceLine(painter, s.scopePos, 0, s.scopePos, s.height);
        }
    }
    flushDrawn();
    s.phase = newPhase;
    s.noPrevPoint = false;
    if (!s.dragging) {
        compose();
    }
}

void ChartView::drawTrace(const SampleBlock& block, const Trace& trace, int64_t first, int points,
                          bool marks) {
    ChartState& s = state_;
    const int w = s.width;
    const int h = s.height;
    const int k = trace.scaleIndex;
    const Scale scale(s.center[k], s.halfRange[k], s.halfHeight);
    const int highRow = s.halfHeight / 3;
    const int lowRow = h - s.halfHeight / 3;
    const uint16_t digitalMask = static_cast<uint16_t>(s.digitalMask);
    const auto rowOf = [&](int64_t frame) {
        const int16_t v = block.at(trace.sampleChannel, frame);
        if (trace.digital) {
            return (static_cast<uint16_t>(v) & digitalMask) != 0 ? highRow : lowRow;
        }
        return scale.row(v);
    };

    raster::Painter painter(trace_);
    painter.setPen(trace.pen);
    int32_t& last = s.lastY[k];
    const int64_t step = s.stepCount;
    const int p = s.scopePos;
    int x = 0;
    if (s.scrollMode) {
        x = w - points - 1;
        painter.moveTo(x, s.noPrevPoint ? rowOf(first) : last);
    } else {
        // A sweep that starts at column 0 is not joined to the previous sweep.
        x = p;
        painter.moveTo(x, s.noPrevPoint || p == 0 ? rowOf(first) : last);
    }

    // The rows first, in a loop of their own: their divisions then overlap rather than wait
    // for each other between the lines.
    rows_.resize(static_cast<size_t>(points));
    for (int m = 0; m < points; ++m) {
        rows_[m] = rowOf(first + m * step);
    }
    for (int m = 0; m < points; ++m) {
        const int64_t frame = first + m * step;
        const int y = rows_[m];
        if (s.scrollMode) {
            x = w - points + m;
            traceLine(painter, x, y);
        } else {
            traceLine(painter, x, y);
            if (trace.digital) {
                traceLine(painter, x + 1, y);
            }
            if (++x == w) {
                painter.moveTo(0, y);
                x = 0;
            }
        }
        last = y;
        if (marks) {
            // The frames up to the next plotted one are visited too; a mark stands at the
            // column of the last point (the one after it in scope mode).
            const int64_t end = std::min(m + 1 < points ? frame + step : frame + 1, block.frames);
            for (int64_t f = frame; f < end; ++f) {
                const int16_t v = block.at(trace.sampleChannel, f);
                if ((v & 2) != 0) {
                    traceLine(painter, x, (v & 1) != 0 ? 0 : h);
                    traceLine(painter, x, last);
                }
            }
        }
    }

    if (s.showLegend && !trace.digital) {
        drawLegend(painter, trace);
    }
}

void ChartView::drawLegend(raster::Painter& painter, const Trace& trace) {
    const ChartState& s = state_;
    const int k = trace.scaleIndex;
    if (s.baseLineLegend) {
        const Scale scale(s.center[k], s.halfRange[k], s.halfHeight);
        const int yb = scale.wideRow(s.baseLine[k]);
        traceLine(painter, 0, yb - 1, 2, yb - 1);
        traceLine(painter, 0, yb, 4, yb);
        traceLine(painter, 0, yb + 1, 2, yb + 1);
        return;
    }
    const int top = trace.allChannels ? 4 * k : 0;
    for (int r = top; r < top + 3; ++r) {
        traceLine(painter, 0, r, 4, r);
    }
}

// The AND of traces and overlay into the screen layer and the copy to the window in one pass
// over the stale part, which shares one size with the layers: the composition runs after every
// block, and its memory passes are its whole cost. A window of another size (a client below 2
// pixels) takes a clipped copy of the whole picture.
void ChartView::compose() {
    raster::Bitmap& window = site_.window();
    const bool sameSize = window.width() == screen_.width() && window.height() == screen_.height();
    if (!sameSize || fromScratch_) {
        const size_t count = static_cast<size_t>(screen_.width()) * screen_.height();
        const uint32_t* traces = trace_.data();
        const uint32_t* overlay = overlay_.data();
        uint32_t* screen = screen_.data();
        for (size_t i = 0; i < count; ++i) {
            screen[i] = (traces[i] & overlay[i]) | raster::kOpaque;
        }
        raster::copy(window, screen_);
        stale_.clear();
        site_.invalidate(window.rect());
        return;
    }
    stale_.forEachBand([&](const raster::Rect& r) {
        for (int y = r.top; y < r.bottom; ++y) {
            const uint32_t* traces = trace_.row(y);
            const uint32_t* overlay = overlay_.row(y);
            uint32_t* screen = screen_.row(y);
            uint32_t* shown = window.row(y);
            for (int x = r.left; x < r.right; ++x) {
                shown[x] = screen[x] = (traces[x] & overlay[x]) | raster::kOpaque;
            }
        }
    });
    for (const raster::Rect& r : stale_.rects()) {
        site_.invalidate(r);
    }
    stale_.clear();
}

void ChartView::paint(const raster::Rect& invalid) {
    if (hasLayers()) {
        raster::copy(site_.window(), invalid.left, invalid.top, screen_, invalid);
    }
}

}  // namespace corvane
