#pragma once

#include <cstdint>

#include "automation/control.h"
#include "raster/bitmap.h"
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
// into the window and painting.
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
    void compose();

    ChartState& state_;
    automation::Site& site_;
    raster::Bitmap screen_;
    raster::Bitmap trace_;
    raster::Bitmap overlay_;
    raster::Bitmap fade_;
};

}  // namespace corvane
