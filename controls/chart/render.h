#pragma once

#include <cstdint>
#include <vector>

#include "automation/control.h"
#include "band_region.h"
#include "raster/bitmap.h"
#include "raster/painter.h"
#include "state.h"

namespace corvane {

// A run of samples in frame order: sample (channel c, frame k) at k * channels + c. With a
// repeat above 1 every stored frame stands for that many consecutive frames, which plots a
// block as if each frame had been copied that often.
struct SampleBlock {
    const int16_t* samples = nullptr;
    int channels = 1;
    int64_t frames = 0;  // frames as plotted, repeats included
    int repeat = 1;

    int16_t at(int channel, int64_t frame) const {
        const int64_t stored = repeat == 1 ? frame : frame / repeat;
        return samples[stored * channels + channel];
    }
};

// The chart's drawing surfaces and the operations on them: full redraw, plotting, composition
// into the window and painting. A composition covers only what changed since the last one: the
// view keeps the part of the trace layer that may hold anything but the background and the
// part of the window that may differ from a composition from scratch.
class ChartView {
  public:
    ChartView(ChartState& state, automation::Site& site) : state_(state), site_(site) {}

    bool hasLayers() const { return !screen_.isNull(); }
    // Replaces the layers with new ones of the state's size.
    void createLayers();

    // Rebuilds the layers from the state; with a window update the window shows the overlay.
    void fullRedraw(bool windowUpdate);
    // Adds a block of samples. Event marks are drawn in scroll mode only when scrollMarks is set.
    void plot(const SampleBlock& block, bool scrollMarks);
    // Shows part of the composed picture again.
    void paint(const raster::Rect& invalid);
    // The window's pixels changed outside the view (the site replaced the window, the mouse
    // inverted a part): the next composition restores them.
    void windowChanged(const raster::Rect& rect) { stale_.add(rect); }
    void windowReplaced() { stale_.fill(); }
    // Every clearing and composition covers the whole picture, as a reference for the
    // incremental ones: the pixels are the same either way.
    void setFromScratch(bool fromScratch) { fromScratch_ = fromScratch; }

    const raster::Bitmap& screenLayer() const { return screen_; }
    const raster::Bitmap& traceLayer() const { return trace_; }
    const raster::Bitmap& overlayLayer() const { return overlay_; }

  private:
    struct Trace {
        int sampleChannel = 0;
        int scaleIndex = 0;  // the channel whose range and last row the trace uses
        raster::Pen pen;
        bool digital = false;
        bool allChannels = false;
    };

    void drawTrace(const SampleBlock& block, const Trace& trace, int64_t first, int points,
                   bool marks);
    void drawLegend(raster::Painter& painter, const Trace& trace);
    void drawGrid(raster::Bitmap& layer);
    void clearForPoints(int& points, int64_t& first, int16_t& newPhase, int64_t frames);
    // A line on the trace layer, recorded as drawn (in the regions after flushDrawn()).
    void traceLine(raster::Painter& painter, int x, int y);
    void flushDrawn();
    void traceLine(raster::Painter& painter, int x1, int y1, int x2, int y2) {
        painter.moveTo(x1, y1);
        traceLine(painter, x2, y2);
    }
    // The trace layer back to the background, in the part that holds anything else.
    void clearTraces();
    void compose();

    ChartState& state_;
    automation::Site& site_;
    raster::Bitmap screen_;
    raster::Bitmap trace_;
    raster::Bitmap overlay_;
    raster::Bitmap fade_;
    // The trace layer holds the background outside inked_.
    BandRegion inked_;
    // Outside stale_ the screen layer holds (traces AND overlay) and the window shows it.
    BandRegion stale_;
    std::vector<int> rows_;
    // Rows drawn in one band (band -1: none) that the regions have not taken yet.
    struct PendingBand {
        int64_t band = -1;
        int64_t top = 0;
        int64_t bottom = 0;
    };
    PendingBand pending_;
    bool fromScratch_ = false;
};

}  // namespace corvane
