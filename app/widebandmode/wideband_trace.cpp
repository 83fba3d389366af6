/*
 * Packs one set of sweep levels into a Trace that holds them twice: each bin in dBFS in a shared
 * TraceBins, and a fixed number of chart points on the 16-bit display scale. For a Pass the peak
 * is searched in the bins, not the points, so its frequency is as fine as a bin.
 */
#include "widebandmode/wideband_trace.h"

#include <algorithm>
#include <cmath>

#include "wideband/max_per_point.h"

namespace velmora {

namespace {

// Clamps before the narrowing cast: at 10 levels a dB, -30 dB gives 700, and anything below -100
// dB gives 0.
int16_t displayLevel(float dB, float dBscale) {
    const double level = std::round((static_cast<double>(dB) + 100) * dBscale);
    return static_cast<int16_t>(std::clamp(level, 0.0, 32767.0));
}

}  // namespace

Trace widebandTrace(std::span<const float> levels, const wideband::HopPlan& plan,
                    wideband::WindowShape window, TraceKind kind, float dBscale) {
    auto bins = std::make_shared<TraceBins>();
    bins->dBfs.assign(levels.begin(), levels.end());
    bins->startHz = plan.startHz();
    bins->binHz = plan.binHz();
    bins->rbwHz = plan.rbwHz();

    Trace trace;
    trace.kind = kind;
    std::array<float, Trace::kPoints> points{};
    wideband::maxPerPoint(levels, points);
    for (int p = 0; p < Trace::kPoints; ++p)
        trace.levels[static_cast<size_t>(p)] =
            displayLevel(points[static_cast<size_t>(p)], dBscale);
    trace.startHz = plan.startHz();
    // The points share the bins' whole width evenly: with 512 points, 1024 bins of 100 Hz make 200
    // Hz a point.
    trace.hertzPerPoint = static_cast<double>(levels.size()) * plan.binHz() / Trace::kPoints;
    trace.filled = Trace::kPoints;
    if (kind == TraceKind::Pass) {
        // Of equally high bins the first wins.
        const auto peak = std::max_element(levels.begin(), levels.end());
        const auto bin = static_cast<size_t>(peak - levels.begin());
        trace.hasPeak = true;
        // The point that covers the bin, as maxPerPoint reduces them.
        trace.peakPoint = static_cast<int>(((bin + 1) * Trace::kPoints - 1) / levels.size());
        trace.peakLevel = displayLevel(*peak, dBscale);
        trace.readoutStartHz = plan.startHz();
        trace.peakOffsetHz = bins->centreOf(bin) - plan.startHz();
        trace.waterfallLines = 1;
    }
    // Moved only now, because centreOf above still needs bins.
    trace.bins = std::move(bins);
    trace.processing.rbwHz = plan.rbwHz();
    trace.processing.binHz = plan.binHz();
    trace.processing.enbwBins = plan.rbwHz() / plan.binHz();
    trace.processing.fullScaleDb = fullScaleCarrierDb(wideband::coherentGain(window));
    trace.processing.levelsPerDb = dBscale;
    trace.processing.powerAverages = plan.transformsPerHop();
    return trace;
}

}  // namespace velmora
