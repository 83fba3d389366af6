/*
 * Publishes the finished levels of a narrow span as a trace. showNarrowTrace copies the points out
 * of chain_, has processingOf describe how they were made, converts the finer bins to dBFS with
 * the scale found there, and hands everything to the trace store in one call. The labels follow,
 * Start before End, because the End label is computed from the Start label's text.
 */
#include <algorithm>

#include "acquisition/acquisition.h"
#include "core/capture_plan.h"
#include "core/control_names.h"
#include "core/lo_text.h"
#include "numtext/numtext.h"
#include "oscillator/oscillator.h"

namespace velmora {

namespace {

// The rate the narrow spans' peak readout counts with, whatever the input runs at.
constexpr int kReadoutRate = kCaptureRate;
// The general transform's scale, whatever dBscale is.
constexpr double kGeneralTransformLevelsPerDb = 327.8;

}  // namespace

TraceProcessing Acquisition::processingOf(const CapturePlan& plan, FftAverage average, bool general,
                                          bool imageMerged) const {
    TraceProcessing processing;
    // 48000 Hz over the 1024-sample transform gives bins of 46.875 Hz; the resolution bandwidth
    // below scales with this width.
    processing.binHz = static_cast<double>(st.captureRate()) / 1024;
    processing.binsPerPoint = plan.binsPerPoint;
    processing.imageMerged = imageMerged;
    processing.levelsPerDb = general ? kGeneralTransformLevelsPerDb : settings_.dBscale;
    processing.dbAverageWeight = newestLevelWeight(average);
    const SampleWindow& window = chain_.windowStage;
    // Without a window of the menu's the samples keep what they held: nothing is known of them.
    if (const WindowTable* table = selectWindow(window.WinType, window.WinHahn, window.WinBlackman,
                                                window.WinBlackHarris)) {
        // A window with a noise bandwidth of 1.5 bins, at 46.875 Hz a bin, has an rbwHz of
        // 70.3125.
        const WindowFigures figures = windowFigures(*table);
        processing.enbwBins = figures.enbwBins;
        processing.rbwHz = figures.enbwBins * processing.binHz;
        processing.fullScaleDb = fullScaleCarrierDb(figures.coherentGain);
    }
    return processing;
}

void Acquisition::showNarrowTrace(const SpanInfo& span, int peakPoint, double readoutStartHz) {
    Trace trace;
    trace.kind = TraceKind::Pass;
    std::copy_n(chain_.trace().begin(), Trace::kPoints, trace.levels.begin());
    trace.startHz = oscillator_.lo().value_or(0);
    // A rateFactor of 2 at 48000 Hz makes each point 93.75 Hz wide.
    trace.hertzPerPoint = static_cast<double>(span.rateFactor) * st.captureRate() / 1024;
    trace.span = &span;
    trace.hasPeak = true;
    trace.peakPoint = peakPoint;
    // Counted with the fixed readout rate, so at another capture rate this differs from peakPoint
    // times hertzPerPoint.
    trace.peakOffsetHz = static_cast<double>(peakPoint * span.rateFactor * kReadoutRate) / 1024;
    trace.peakLevel = chain_.trace()[static_cast<size_t>(peakPoint)];
    trace.readoutStartHz = readoutStartHz;
    trace.waterfallLines = span.waterfallLines;
    // capturePlan looks the span up by address, so `span` must be an element of spans(); a copy
    // would make its map lookup throw.
    const CapturePlan& plan = capturePlan(span, settings_.plan);
    // Only "med" acts on the general transform.
    const bool general = span.segments == 1 && settings_.fft2 && !settings_.quadrature();
    const FftAverage average =
        general && settings_.averaging != FftAverage::Med ? FftAverage::None : settings_.averaging;
    trace.processing = processingOf(plan, average, general, plan.landing == Landing::ImageMerged);
    auto bins = std::make_shared<TraceBins>();
    const size_t count = static_cast<size_t>(Trace::kPoints * plan.binsPerPoint);
    bins->dBfs.resize(count);
    // Level 0 lies at -100 dBFS: at 327.8 levels a dB, a level of 3278 becomes -90.
    for (size_t b = 0; b < count; ++b)
        bins->dBfs[b] =
            static_cast<float>(chain_.traceBins[b] / trace.processing.levelsPerDb - 100);
    bins->binHz = trace.processing.binHz;
    // Half a bin below the trace's start, so that the first bin is centred on it.
    bins->startHz = trace.startHz - bins->binHz / 2;
    bins->rbwHz = trace.processing.rbwHz;
    trace.narrowBins = std::move(bins);
    ctx_.traces.publish(trace);
    writeStartLabel();
    writeEndLabel(span.endWidthHz);
}

void Acquisition::writeStartLabel() {
    panel_.setCaptionOf(names::startLabel, panel_.text(names::loBox));
}

// Adds `width` to the number read back from the Start label: 7000000 and 24000 give 7024000.
void Acquisition::writeEndLabel(int width) {
    panel_.setCaptionOf(names::endLabel, numtext::grouped(readStartLabel(panel_) + width));
}

}  // namespace velmora
